// A map written with cobalt-pack's writer and loaded, with an item manager
// on a scene object; records printed one a line for comparisons.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/GameConfig.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "worldmap/MapFixture.h"
#include "worldmap/core/MapItemChunk.h"
#include "worldmap/core/MapItemConfig.h"
#include "worldmap/core/MapItemLayer.h"
#include "worldmap/core/MapItemManager.h"
#include "worldmap/core/MapSetting.h"

namespace map_testing {

// Template codes: the units digit is the item type.
inline constexpr int32_t kTreeCode = 19, kWaterCode = 22, kMountainCode = 34, kAppliqueCode = 13, kBuildingCode = 17,
                         kSurfaceCode = 21, kNoTypeCode = 10;

inline std::string Print(const MapItemData& d) {
  std::ostringstream out;
  out << int(d.key) << ' ' << int(d.x) << ' ' << int(d.z) << ' ' << int(d.dx) << ' ' << int(d.dz) << ' ' << d.scale
      << ' ' << d.hideScale;
  return out.str();
}

inline std::string Print(const MapItemChunk& chunk) {
  std::ostringstream out;
  for (const auto& list : chunk.Items()) {
    out << "[" << ToString(list.type) << "]\n";
    for (const MapItemData& d : list.items) out << Print(d) << "\n";
  }
  return out.str();
}

class MapItemTest : public MapFilesTest {
 protected:
  void SetUp() override {
    MapFilesTest::SetUp();
    GameConfig::SupportInstancing = true;
  }
  void TearDown() override {
    // The manager's layers hide their chunks into the configuration: it goes first.
    if (engine::GameObject* go = m_go.Get()) engine::Object::DestroyImmediate(go);
    config.reset();
    setting.reset();
    MapFilesTest::TearDown();
  }

  void Load(const mf::MapDescription& m) {
    if (engine::GameObject* go = m_go.Get()) engine::Object::DestroyImmediate(go);
    WriteAll(m);
    config.reset();
    setting = std::make_unique<MapSetting>(MapType::World);
    setting->Load();
    config = std::make_unique<MapItemConfig>(*setting);
    config->Load();
  }

  // Settings are applied before Init, as a scene would set them.
  MapItemManager& MakeManager(bool fade = true, bool instancing = true) {
    m_go = engine::GameObject::Create("map");
    manager = m_go->AddComponent<MapItemManager>();
    manager->EnableFade = fade;
    manager->EnableInstancing = instancing;
    manager->Init(*config);
    return *manager;
  }

  MapItemLayer& Layer(MapItemLayerType type) {
    return static_cast<MapItemLayer&>(*manager->Layers()[static_cast<size_t>(type)]);
  }
  MapItemChunk& Chunk(MapItemLayerType type, int32_t id) {
    MapItemChunk* chunk = nullptr;
    EXPECT_TRUE(config->FindItemChunk(type, id, chunk)) << id;
    return *chunk;
  }

  std::unique_ptr<MapSetting> setting;
  std::unique_ptr<MapItemConfig> config;
  MapItemManager* manager = nullptr;

 private:
  engine::Ref<engine::GameObject> m_go;
};

}  // namespace map_testing
