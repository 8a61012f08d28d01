// Vertex-texture crowds: one frame of the GPU animation manager with 2,000
// instanced animated models of 3 materials (the animators advance and write
// their clip rows into the batch slots, then two batches draw once per
// material) against a flat loop that advances the same clocks, writes the
// same rows into the same kind of arrays and fills the same matrices and
// blocks before the same draws. BM_GPUAnimRatio times both in turns and
// reports "ratio" = manager / flat and the recorded "draws".
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <vector>

#include "BenchSupport.h"
#include "TurnRatio.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/Shader.h"
#include "engine/render/MeshFilter.h"
#include "fx/gpuanim/GPUAnimator.h"
#include "fx/gpuanim/GPUAnimatorMgr.h"
#include "fx/gpuanim/MultiMatInstanceRegister.h"

namespace {

using namespace Lumora::GameFramework;

constexpr int kModels = 2000;
constexpr int kBatch = InstanceBatch::MAX_SIZE_PER_BATCH;
constexpr float kDt = 1.0f / 30.0f;

engine::Json Config() {
  engine::Json regions = engine::Json::array();
  regions.push_back({{"meshName", "body"}, {"animName", "idle"}, {"configType", 0}, {"baseXPos", 0.25},
                     {"animTextureArrayIdx", 1}, {"vertPosRange", {-1, 1}}});
  return {{"texConfigs", regions},
          {"clipConfigs",
           {{{"animName", "idle"}, {"frameCount", 30}, {"speed", 1}, {"duration", 1.0}, {"animTexYOffset", 0.0},
             {"animTexYLength", 0.5}, {"loop", true}}}}};
}

class Crowd {
 public:
  Crowd() : m_folder("gpuanim"), m_engine(m_folder.Path(), "{}") {
    mesh = new engine::Mesh("soldier");
    asset = engine::Asset::Create<engine::DataAsset>("soldier_anim", Config());
    std::vector<engine::Ref<engine::Material>> materials;
    for (int m = 0; m < 3; ++m) materials.emplace_back(engine::Material::Create("soldier", nullptr));
    for (int i = 0; i < kModels; ++i) {
      auto* root = engine::GameObject::Create("Soldier");
      root->SetActive(false);
      root->transform()->SetPosition(engine::Vector3(static_cast<float>(i % 50), 0, static_cast<float>(i / 50)));
      auto* body = engine::GameObject::Create("body", root->transform());
      body->AddComponent<engine::MeshFilter>()->SetSharedMesh(mesh);
      auto* renderer = body->AddComponent<engine::MeshRenderer>();
      body->AddComponent<MultiMatInstanceRegister>()->mat_queue = materials;
      auto* animator = root->AddComponent<GPUAnimator>();
      animator->mConfigFromAsset = asset;
      animator->vertAnimMat = materials[0];
      animator->mMRs = {renderer};
      root->SetActive(true);
      animator->Play("idle", 0, FadeTimeType::Time);
      animator->GlobalSpeed = 0.5f + 0.0005f * static_cast<float>(i);
      // The flat loop's copy of the same clock and renderer.
      flat.push_back({0.0f, animator->GlobalSpeed, body->transform()});
    }
    for (const auto& batch : MultiMatInstanceMgr::batchQueue()) {
      FlatBatch b;
      b.count = batch->count;
      b.materials = batch->sharedMaterials;
      b.offsets.fill(0.25f);
      b.indices.fill(1.0f);
      b.ranges.fill(engine::Vector4(-1, 1, 0, 0));
      flatBatches.push_back(std::move(b));
    }
    mgr = GPUAnimatorMgr::instance();
    Manager();  // warm
    Flat();
  }
  ~Crowd() { engine::Object::DestroyImmediate(mesh); }

  size_t Manager() {
    engine::Graphics::BeginFrame();
    mgr->Tick(kDt);
    return engine::Graphics::InstancedDraws().size();
  }

  size_t Flat() {
    engine::Graphics::BeginFrame();
    size_t next = 0;
    for (FlatBatch& b : flatBatches) {
      for (int slot = 0; slot < b.count; ++slot, ++next) {
        FlatModel& f = flat[next];
        f.time += f.speed * kDt;
        f.time -= std::floor(f.time);
        b.rows[static_cast<size_t>(slot)] = f.time * 0.5f;
        b.matrices[static_cast<size_t>(slot)] = f.body->LocalToWorldMatrix();
      }
      b.block.SetFloatArray(kAnimY, b.rows.data(), b.rows.size());
      b.block.SetFloatArray(kOffsetX, b.offsets.data(), b.offsets.size());
      b.block.SetFloatArray(kPreOffsetX, b.offsets.data(), b.offsets.size());
      b.block.SetFloatArray(kTexArrayIdx, b.indices.data(), b.indices.size());
      b.block.SetVectorArray(kPosRange, b.ranges.data(), b.ranges.size());
      for (const auto& material : b.materials) {
        engine::Graphics::DrawMeshInstanced(mesh, 0, material.Get(), b.matrices.data(), b.count, &b.block);
      }
    }
    return engine::Graphics::InstancedDraws().size();
  }

  engine::Mesh* mesh = nullptr;

 private:
  struct FlatModel {
    float time = 0.0f;
    float speed = 1.0f;
    engine::Transform* body = nullptr;
  };
  struct FlatBatch {
    int count = 0;
    std::vector<engine::Ref<engine::Material>> materials;
    std::array<float, kBatch> rows{};
    std::array<float, kBatch> offsets{};
    std::array<float, kBatch> indices{};
    std::array<engine::Vector4, kBatch> ranges{};
    std::array<engine::Matrix4x4, kBatch> matrices{};
    engine::MaterialPropertyBlock block;
  };
  const int kAnimY = engine::Shader::PropertyToID("_AnimY");
  const int kOffsetX = engine::Shader::PropertyToID("_OffsetX");
  const int kPreOffsetX = engine::Shader::PropertyToID("_PreOffsetX");
  const int kTexArrayIdx = engine::Shader::PropertyToID("_TexArrayIdx");
  const int kPosRange = engine::Shader::PropertyToID("_PosRange");
  bench_support::TempFolder m_folder;
  bench_support::BenchEngine m_engine;
  engine::DataAsset* asset = nullptr;
  GPUAnimatorMgr* mgr = nullptr;
  std::vector<FlatModel> flat;
  std::vector<FlatBatch> flatBatches;
};

void BM_GPUAnimRatio(benchmark::State& state) {
  Crowd crowd;
  bench_support::TurnRatio(
      state, [&] { return crowd.Manager(); }, [&] { return crowd.Flat(); }, "manager_ms", "flat_ms", 1e3);
  state.counters["draws"] = static_cast<double>(crowd.Manager());
  state.counters["batches"] = static_cast<double>(MultiMatInstanceMgr::batchQueue().size());
}
BENCHMARK(BM_GPUAnimRatio)->Unit(benchmark::kMillisecond);

}  // namespace
