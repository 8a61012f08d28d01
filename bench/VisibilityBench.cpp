// Visibility, instancing and mesh batching, each beside its plain reference:
//  - BM_VisibleControllerRatio: the manager's late frame with 10,000
//    registered controllers against a frustum test of all 10,000 boxes
//    (goal: at most a twentieth of it);
//  - BM_InstancingRatio/0 and /1: a late frame of 10,000 dynamic instances,
//    plain blocks (0) and job blocks (1), against a plain loop computing the
//    same TRS matrices;
//  - BM_BatchRebuildRatio: the rebuild of 100 marks of 1,000 vertices against
//    a plain loop transforming the same vertices into one buffer.
// Each ratio benchmark times both sides in turns and reports "ratio" =
// ours / reference (medians).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "BenchSupport.h"
#include "TurnRatio.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/Shader.h"
#include "engine/Transform.h"
#include "engine/render/MeshFilter.h"
#include "render/quality/InstancingBatch.h"
#include "render/quality/InstancingDataJob.h"
#include "render/quality/InstancingManager.h"
#include "render/quality/VisibleController.h"
#include "render/quality/VisibleControllerMgr.h"
#include "render/scene/BatchManager.h"
#include "render/scene/BatchMark.h"

namespace {

using namespace Lumora::GameFramework;

// Every ratio benchmark here reports under these two counter names. The factor 1e6 takes seconds
// to the microseconds that the _us suffix promises, so names and factor have to change together.
void RunRatio(benchmark::State& state, const std::function<void()>& ours, const std::function<void()>& reference) {
  bench_support::TurnRatio(state, ours, reference, "ours_us", "reference_us", 1e6);
}

// The scene is built once and only the two callables are timed. The folder is declared before the
// engine that takes its path, so it is destroyed after the engine.
void BM_VisibleControllerRatio(benchmark::State& state) {
  bench_support::TempFolder folder("visibility");
  bench_support::BenchEngine engine(folder.Path(), "{}");
  auto* cameraObject = engine::GameObject::Create("Main Camera");
  cameraObject->SetTag("MainCamera");
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  VisibleControllerMgr* mgr = VisibleControllerMgr::Instance();
  std::vector<VisibleController*> controllers;
  for (int i = 0; i < 10000; ++i) {
    auto* go = engine::GameObject::Create("c");
    // A flat grid of 100 by 100 positions one unit apart, with x shifted by -50: controller 4321
    // stands at x = 21 - 50 = -29 and z = 43.
    go->transform()->SetPosition(engine::Vector3(static_cast<float>(i % 100) - 50.0f, 0, static_cast<float>(i / 100)));
    auto* c = go->AddComponent<VisibleController>();
    c->localBounds = engine::Bounds(engine::Vector3(), engine::Vector3(1, 1, 1));
    controllers.push_back(c);
    mgr->Add(c);
  }
  engine.Tick();
  int seen = 0;
  RunRatio(
      state, [&] { mgr->Tick(); },
      [&] {
        // The planes are fetched once per pass and shared by all 10,000 tests, so the reference
        // pays for the box tests and not for repeated plane fetches.
        const auto planes = camera->frustumPlanes();
        for (VisibleController* c : controllers) {
          // The hits are summed into seen, which goes to DoNotOptimize after the loop; with no
          // used result the compiler could drop the tests.
          seen += engine::Camera::TestPlanesAABB(planes.data(), 6, c->GetWorldBounds()) ? 1 : 0;
        }
        benchmark::DoNotOptimize(seen);
      });
}
BENCHMARK(BM_VisibleControllerRatio)->Unit(benchmark::kMillisecond);

// T is the block type of the batch. Objects, mesh, material and reference loop are the same for
// each T, so the ratios can be compared with each other.
template <typename T>
void InstancingRatio(benchmark::State& state) {
  bench_support::TempFolder folder("instancing");
  bench_support::BenchEngine engine(folder.Path(), "{}");
  auto* mesh = new engine::Mesh("quad");
  auto* material = engine::Material::Create(engine::Shader::Find("Unlit/Texture"));
  IInstancingBatch* batch = nullptr;
  InstancingManager::Instance()->GetBatch<InstancingBatch<T>>(1, batch);
  batch->Init(mesh, material, true);
  // The batch is given raw pointers while this vector still grows. Growth moves the unique_ptrs
  // but not the objects they own, so those pointers stay valid; a vector of plain objects would
  // break them.
  std::vector<std::unique_ptr<InstancingObject>> objects;
  for (int i = 0; i < 10000; ++i) {
    objects.push_back(std::make_unique<InstancingObject>());
    objects.back()->position = engine::Vector3(static_cast<float>(i % 100), 0, static_cast<float>(i / 100));
    objects.back()->rotation = engine::Quaternion::Euler(0, static_cast<float>(i % 360), 0);
    batch->AddObject(objects.back().get());
  }
  // Allocated before the timing, so the reference loop only computes and stores.
  std::vector<engine::Matrix4x4> matrices(objects.size());
  RunRatio(
      state,
      [&] {
        // BeginFrame is part of the timed callable, so its cost counts on our side of the ratio.
        engine::Graphics::BeginFrame();
        batch->Draw();
      },
      [&] {
        for (size_t i = 0; i < objects.size(); ++i) {
          const InstancingObject& o = *objects[i];
          matrices[i] = engine::Matrix4x4::TRS(o.position, o.rotation, o.scale);
        }
        benchmark::DoNotOptimize(matrices.data());
      });
  // Runs while the objects and the engine are still alive, since both are destroyed when this
  // function returns.
  InstancingManager::Instance()->Clear();
}

void BM_InstancingRatio(benchmark::State& state) {
  // The block type is a template argument, so the run-time argument has to be turned into one of
  // two instantiations: 0 gives InstancingData, anything else InstancingDataJob.
  if (state.range(0) == 0) {
    InstancingRatio<InstancingData>(state);
  } else {
    InstancingRatio<InstancingDataJob>(state);
  }
}
BENCHMARK(BM_InstancingRatio)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_BatchRebuildRatio(benchmark::State& state) {
  bench_support::TempFolder folder("batching");
  bench_support::BenchEngine engine(folder.Path(), "{}");
  auto* material = engine::Material::Create(engine::Shader::Find("Unlit/Texture"));
  auto* mesh = new engine::Mesh("rock");
  std::vector<engine::Vector3> vertices(1000);
  std::vector<int> triangles;
  for (int i = 0; i < 1000; ++i) vertices[static_cast<size_t>(i)] = engine::Vector3(static_cast<float>(i % 10), static_cast<float>(i / 10), 0);
  // The last start is i = 996, which gives 333 triangles with 998 as the highest index, inside the
  // 1,000 vertices.
  for (int i = 0; i + 2 < 1000; i += 3) triangles.insert(triangles.end(), {i, i + 1, i + 2});
  mesh->SetVertices(vertices);
  mesh->SetTriangles(triangles);
  auto* managerObject = engine::GameObject::Create("scene");
  auto* manager = managerObject->AddComponent<BatchManager>();
  std::vector<BatchMark*> marks;
  std::vector<engine::Transform*> transforms;
  // All 100 objects share one mesh and one material, and the lookup below goes by that material,
  // so both sides work on the same 100,000 vertices.
  for (int i = 0; i < 100; ++i) {
    auto* go = engine::GameObject::Create("rock");
    go->transform()->SetPosition(engine::Vector3(static_cast<float>(i), 0, 0));
    go->AddComponent<engine::MeshFilter>()->SetSharedMesh(mesh);
    go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
    marks.push_back(go->AddComponent<BatchMark>());
    transforms.push_back(go->transform());
  }
  engine.Tick();
  BatchManager::Data* data = manager->FindData(material, 0);
  // Holds one entry for each vertex of each object. The reference writes it through n without a
  // bounds check, so a change to either count above must be made here too.
  std::vector<engine::Vector3> buffer(100 * 1000);
  RunRatio(
      state, [&] { data->Refresh(material->InstanceId(), 0, *manager); },
      [&] {
        size_t n = 0;
        for (engine::Transform* t : transforms) {
          // The matrix is taken once per object and reused for its 1,000 vertices.
          const engine::Matrix4x4& m = t->LocalToWorldMatrix();
          for (const engine::Vector3& v : mesh->vertices()) buffer[n++] = m.MultiplyPoint3x4(v);
        }
        benchmark::DoNotOptimize(buffer.data());
      });
  state.counters["objects"] = static_cast<double>(data->combined().size());
}
BENCHMARK(BM_BatchRebuildRatio)->Unit(benchmark::kMillisecond);

}  // namespace
