// The garden's streaming and tree tick on a 256 × 256 garden in chunks of
// 16 (every chunk with 16 items, 16 trees and 4 water tiles), each against
// the engine's tick of the same scene standing still: a camera pan of one
// cell a frame over sixteen frames (the view update in every late frame, a
// chunk row in and one out), and ten frames of the tree tick (one expiry scan) over
// 5,000 state records against ten frames with the item manager switched
// off. "ratio" = ours / reference.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "BenchSupport.h"
#include "TurnRatio.h"
#include "core/GameConfig.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Shader.h"
#include "engine/Texture2D.h"
#include "engine/render/MeshFilter.h"
#include "garden/GardenConfig.h"
#include "garden/GardenFog.h"
#include "garden/GardenItemManager.h"
#include "garden/GardenMapController.h"
#include "garden/GardenMask.h"
#include "tools/CobaltPack.h"
#include "tools/GardenPack.h"
#include "worldmap/core/MapHelper.h"

namespace {

using namespace Lumora::GameFramework;
namespace gf = cobaltpack::gardenfile;
namespace fs = std::filesystem;
constexpr int32_t kWidth = 256;
constexpr int32_t kChunk = 16;

class StreamWorld {
 public:
  StreamWorld() : m_cwd(fs::current_path()) {
    fs::current_path(m_folder.Path());
    gf::GardenDescription g;
    g.mapWidth = kWidth;
    g.chunkWidth = kChunk;
    g.treeFogSize = 3;
    g.items = {{9, "tree305"}, {6, "rock"}, {2, "pond"}};
    const int32_t line = kWidth / kChunk;
    for (int32_t id = 0; id < line * line; ++id) {
      gf::Chunk c{id, {}, {}, {}};
      for (uint8_t i = 0; i < 16; ++i) c.items.push_back({2, i, static_cast<uint8_t>(i / 2), 0, 0, 0});
      for (uint8_t i = 0; i < 4; ++i) c.waters.push_back({3, i, 15, 1, 1, 0});
      g.chunks.push_back(c);
    }
    for (int32_t cz = 0; cz < line; ++cz) {
      for (int32_t cx = 0; cx < line; ++cx) {
        for (int32_t i = 0; i < 16; ++i) g.AddTree(cx * kChunk + i, cz * kChunk + 10, 10, 10, 1, 1);
      }
    }
    const gf::GardenFiles files = gf::WriteGarden(g);
    for (const char* name : {"item", "terrain"}) {
      const fs::path path = MapHelper::GetConfigPath(MapType::Garden, name, ".bytes");
      fs::create_directories(path.parent_path());
      cobaltpack::WriteFile(path, name[0] == 'i' ? files.item : files.terrain);
    }
    m_engine = std::make_unique<bench_support::BenchEngine>(m_folder.Path(), "{}");
    GameConfig::SupportInstancing = false;
    auto* root = engine::GameObject::Create("Garden");
    cameraRoot = engine::GameObject::Create("CameraRoot")->transform();
    auto* camera = engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
    camera->transform()->SetParent(cameraRoot, false);
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(6.0f);
    auto* managers = engine::GameObject::Create("Managers");
    items = managers->AddComponent<GardenItemManager>();
    auto* fog = managers->AddComponent<GardenFog>();
    auto* maskObject = engine::GameObject::Create("Mask");
    auto* renderer = maskObject->AddComponent<engine::MeshRenderer>();
    auto* texture = engine::Texture2D::Create(kWidth, kWidth, engine::TextureFormat::RGB24, "mask");
    for (size_t i = 0; i < texture->GetPixelData().size(); i += 3) texture->GetPixelData()[i] = 1;
    auto* material = engine::Material::Create("mask", engine::Shader::Create("Garden/Mask"));
    material->SetTexture("_MaskTex", texture);
    renderer->SetSharedMaterial(material);
    auto* mask = maskObject->AddComponent<GardenMask>();
    mask->TargetRenderer = engine::Ref<engine::MeshRenderer>(renderer);
    controller = root->AddComponent<GardenMapController>();
    controller->config.MainCamera = engine::Ref<engine::Camera>(camera);
    controller->config.CameraRoot = engine::Ref<engine::Transform>(cameraRoot);
    controller->config.ItemManager = engine::Ref<GardenItemManager>(items);
    controller->config.Mask = engine::Ref<GardenMask>(mask);
    controller->config.Fog = engine::Ref<GardenFog>(fog);
    cameraRoot->SetLocalPosition({32, 0, 128});
    m_engine->Tick();
    controller->FillFullTree();
    controller->RefreshNoneFogTreeLoad();
    m_engine->Tick();
  }
  ~StreamWorld() {
    m_engine.reset();
    GameConfig::SupportInstancing = true;
    fs::current_path(m_cwd);
  }

  void Tick() { m_engine->Tick(); }
  // One cell east a frame, back to the west side at the east end.
  void Pan() {
    engine::Vector3 p = cameraRoot->LocalPosition();
    p.x = p.x >= kWidth - 32 ? 32.0f : p.x + 1.0f;
    cameraRoot->SetLocalPosition(p);
    m_engine->Tick();
  }

  GardenMapController* controller = nullptr;
  GardenItemManager* items = nullptr;
  engine::Transform* cameraRoot = nullptr;

 private:
  bench_support::TempFolder m_folder{"garden-items"};
  fs::path m_cwd;
  std::unique_ptr<bench_support::BenchEngine> m_engine;
};

void BM_GardenCameraPanRatio(benchmark::State& state) {
  StreamWorld w;
  // Sixteen frames a turn: one chunk row in and one out among them.
  bench_support::TurnRatio(
      state,
      [&] {
        for (int i = 0; i < kChunk; ++i) w.Pan();
      },
      [&] {
        for (int i = 0; i < kChunk; ++i) w.Tick();
      },
      "garden_us", "still_us", 1e6);
  state.counters["objects"] = static_cast<double>(w.items->Items().size());
}
BENCHMARK(BM_GardenCameraPanRatio)->Unit(benchmark::kMicrosecond);

void BM_GardenTreeTickRatio(benchmark::State& state) {
  StreamWorld w;
  // 5,000 records, none due: every scan walks them all.
  for (int32_t i = 0; i < 5000; ++i) w.items->SetTreeShake(i % kWidth, 200 + i / kWidth, true, nullptr);
  const auto frames = [&](bool enabled) {
    w.items->SetEnabled(enabled);
    for (int i = 0; i < 10; ++i) w.Tick();
  };
  bench_support::TurnRatio(
      state, [&] { frames(true); }, [&] { frames(false); }, "garden_us", "off_us", 1e6);
  w.items->SetEnabled(true);
  state.counters["records"] = static_cast<double>(w.items->TreeStatusCount());
}
BENCHMARK(BM_GardenTreeTickRatio)->Unit(benchmark::kMicrosecond);

}  // namespace
