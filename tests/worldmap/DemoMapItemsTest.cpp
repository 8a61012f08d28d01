// The demo's world map decorated from the packed demo content: its map
// files, and its item templates loaded from the packed bundles, along a
// short camera path; trees and water are drawn instanced, the other items
// become pooled scene objects. Skipped when the build has no packed demo.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "common/PackedDemo.h"
#include "common/TempDir.h"
#include "core/CoreFixture.h"
#include "core/GameConfig.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/Log.h"
#include "worldmap/core/MapHelper.h"
#include "worldmap/core/MapItemConfig.h"
#include "worldmap/core/MapItemManager.h"
#include "worldmap/core/MapSetting.h"

namespace {

using namespace Lumora::GameFramework;
namespace fs = std::filesystem;

class DemoMapItemsTest : public testing_support::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    if (!testing_support::MountPackedDemo()) GTEST_SKIP() << "no packed demo";
    testing_support::StartContentModules();
    const fs::path demo = testing_support::PackedDemoDir();
    // The map files from the configuration folder, as a map without asset-bundle mode reads them.
    m_cwd = fs::current_path();
    for (const auto& file : fs::directory_iterator(demo / "maps")) {
      const std::string name = file.path().filename().string();
      const std::string prefix = "map_world_config_";
      if (!name.starts_with(prefix)) continue;  // the demo garden's files
      const std::string shortName = name.substr(prefix.size(), name.find('_', prefix.size()) - prefix.size());
      const fs::path target = m_dir.Path() / MapHelper::GetConfigPath(MapType::World, shortName, ".bytes");
      fs::create_directories(target.parent_path());
      fs::copy_file(file.path(), target);
    }
    fs::current_path(m_dir.Path());
    m_listener = engine::Logger::AddListener([this](const engine::LogEntry& e) {
      if (e.type >= engine::LogType::Error) errors.push_back(e.message);
    });
  }
  void TearDown() override {
    if (m_listener) engine::Logger::RemoveListener(m_listener);
    if (!m_cwd.empty()) fs::current_path(m_cwd);
    CoreTest::TearDown();
  }

  std::vector<std::string> errors;

 private:
  testing_support::TempDir m_dir;
  fs::path m_cwd;
  int m_listener = 0;
};

TEST_F(DemoMapItemsTest, TheDemoMapIsDrawnAlongACameraPath) {
  GameConfig::SupportInstancing = true;
  MapSetting setting(MapType::World);
  setting.Load();
  MapItemConfig config(setting);
  config.Load();
  ASSERT_EQ(setting.width, 64);
  auto* go = engine::GameObject::Create("WorldMap");
  auto* manager = go->AddComponent<MapItemManager>();
  for (int i = 0; i < 4; ++i) {
    manager->WaterMaterials.emplace_back(engine::Material::Create("water_ring" + std::to_string(i), nullptr));
  }
  manager->Init(config);

  std::set<std::string> treeMaterials;
  std::set<std::string> waterMaterials;
  int trees = 0;
  for (const engine::Vector3& camera : {engine::Vector3(8, 0, 8), engine::Vector3(12, 0, 10), engine::Vector3(30, 0, 30)}) {
    for (int frame = 0; frame < 5; ++frame) {
      Step();
      manager->Refresh(camera);
      for (const engine::InstancedDraw& draw : engine::Graphics::InstancedDraws()) {
        if (draw.material.shaderName == "Map/InstancingTree") {
          treeMaterials.insert(draw.material.name);
          trees = std::max(trees, draw.count);
        } else {
          waterMaterials.insert(draw.material.name);
        }
      }
    }
  }
  EXPECT_EQ(treeMaterials, std::set<std::string>{"tree"});
  // Chunk 0's tree items, attachments, forest and bred trees in one batch.
  EXPECT_GE(trees, 4);
  // The water item at (8, 8) and the building's water simple, both outside the rings.
  EXPECT_EQ(waterMaterials, std::set<std::string>{"water_ring3"});
  EXPECT_FALSE(manager->Items(MapItemType::Building)->empty()) << "the building is a scene object";
  EXPECT_TRUE(errors.empty()) << errors.front();
  engine::Object::DestroyImmediate(go);
}

}  // namespace
