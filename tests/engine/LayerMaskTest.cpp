// The layer table: the built-in names, the packaged folder's table read
// once, -1 for unknown names; invalid layers are refused with a log line.
#include "engine/LayerMask.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/EngineFixture.h"
#include "engine/Application.h"
#include "engine/GameObject.h"

namespace {

class LayerMaskTest : public testing_support::EngineTest {
 protected:
  void TearDown() override {
    engine::LayerMask::Reload();
    EngineTest::TearDown();
  }
};

TEST_F(LayerMaskTest, BuiltInNamesStandWithoutATable) {
  engine::LayerMask::Reload();
  EXPECT_EQ(engine::LayerMask::NameToLayer("Default"), 0);
  EXPECT_EQ(engine::LayerMask::NameToLayer("UI"), 5);
  EXPECT_EQ(engine::LayerMask::NameToLayer("Nope"), -1);
  EXPECT_EQ(engine::LayerMask::NameToLayer(""), -1);
  EXPECT_EQ(engine::LayerMask::LayerToName(32), "");
}

TEST_F(LayerMaskTest, ThePackagedTableIsReadOnce) {
  const auto file = std::filesystem::path(engine::Application::StreamingAssetsPath()) / "Resources" / "LayerNames.json";
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << R"(["Default", "", "", "", "", "UI", "", "", "Building", "Ground"])";
  engine::LayerMask::Reload();
  EXPECT_EQ(engine::LayerMask::NameToLayer("Ground"), 9);
  EXPECT_EQ(engine::LayerMask::LayerToName(8), "Building");
  EXPECT_EQ(engine::LayerMask::NameToLayer("Water"), -1);  // the table replaces the built-in names
  std::ofstream(file) << R"(["Other"])";
  EXPECT_EQ(engine::LayerMask::NameToLayer("Ground"), 9);  // cached
}

TEST_F(LayerMaskTest, AnInvalidLayerIsLoggedAndNotSet) {
  auto* go = engine::GameObject::Create("go");
  go->SetLayer(8);
  testing_support::LogCapture logs;
  go->SetLayer(-1);
  go->SetLayer(32);
  EXPECT_EQ(go->layer(), 8);
  EXPECT_EQ(logs.Count(engine::LogType::Error), 2u);
}

}  // namespace
