// The garden's tile rules, water pieces and mini-game views through their
// exports, driven by tests/facade/scripts/GardenScenes.lua.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/CoreFixture.h"
#include "engine/GameObject.h"
#include "engine/Sprite.h"
#include "engine/SpriteRenderer.h"
#include "engine/Texture2D.h"
#include "engine/render/MeshFilter.h"
#include "facade/LuaHelperFixture.h"
#include "garden/GardenBuildingWater.h"
#include "garden/TextureCoordConfig.h"
#include "garden/TileConfig.h"
#include "garden/scenes/KnifeHitLevelConfig.h"
#include "garden/scenes/SnowCleanDebugger.h"

namespace {

using namespace Lumora::GameFramework;

// Runs named cases from one Lua script against tile rules, water pieces and mini-game objects
// built in C++. Each test publishes its objects as Lua globals with Set, calls a case with Run,
// then compares the strings in recorded and the native state the script changed. Objects must be
// published before the Run that uses them.
class GardenScenesLuaTest : public helper_testing::ScriptHost<testing_support::CoreTest> {
 protected:
  // The script is opened before the globals are set on its state. The sprite's name is what the
  // first test expects to read back, and the rule holding it is the only one in tiles.
  void SetUp() override {
    ScriptHost::SetUp();
    OpenScript("GardenScenes");
    look = engine::Sprite::Create(engine::Texture2D::Create(2, 2), {0, 0, 2, 2}, {0.5f, 0.5f});
    look->SetName("look");
    tiles = TileConfig::Create("tiles");
    tiles->AddRule(look);
    renderer = engine::GameObject::Create("tile")->AddComponent<engine::SpriteRenderer>();
    Set("tiles", tiles);
    Set("renderer", renderer);
  }
  engine::Sprite* look = nullptr;
  TileConfig* tiles = nullptr;
  engine::SpriteRenderer* renderer = nullptr;
};

TEST_F(GardenScenesLuaTest, ForeachTileCallsBackWithARuleThatDressesARenderer) {
  Run("ForeachTileHandsRulesBack");
  // Fatal on purpose: the next checks index recorded[0] and recorded[1].
  ASSERT_EQ(recorded.size(), 2u);
  // Each entry reads x,y=mask, where the mask is the sum of its direction flags printed as a plain
  // integer. Building the text from the enumerators keeps the check right if their values change.
  EXPECT_EQ(recorded[0], "0,0=" + std::to_string(TileRule::North_East | TileRule::East) + " 0,1=" +
                             std::to_string(TileRule::North | TileRule::West) + " 1,1=" +
                             std::to_string(TileRule::South | TileRule::South_West));
  EXPECT_EQ(recorded[1], "look");
  // Compares pointers, so the renderer must hold the very sprite stored in the rule, not another
  // one with the same name.
  EXPECT_EQ(renderer->sprite(), look);
}

TEST_F(GardenScenesLuaTest, RulesLayoutAndWaterPieces) {
  auto* coords = TextureCoordConfig::Create("coords");
  // The entry's key is the name the script records for the piece, and its vector is what must
  // arrive in the renderer's _Offset property.
  coords->data = {{"water_00_mask", engine::Vector4(1, 2, 3, 4)}};
  auto* go = engine::GameObject::Create("piece");
  go->AddComponent<engine::MeshRenderer>();
  auto* piece = go->AddComponent<GardenBuildingWater>();
  piece->config = coords;
  Set("piece", piece);
  Run("RulesAndLayout");
  // The first string is a three by three picture of a rule, a newline after each row, with the
  // tile itself as the crossed box in the middle.
  EXPECT_EQ(recorded, (std::vector<std::string>{"☐➋☐\n➍☒☐\n☐☐☐\n", "true", "water_00_mask", "water_00_mask"}));
  EXPECT_EQ(piece->render->propertyBlock().GetVector("_Offset"), engine::Vector4(1, 2, 3, 4));
}

TEST_F(GardenScenesLuaTest, MiniGameViewsAndLevels) {
  auto* debugger = engine::GameObject::Create("debug")->AddComponent<SnowCleanDebugger>();
  Set("debugger", debugger);
  // Parsed from JSON rather than filled in by hand, so the test covers loading as well as the
  // binding. In the recorded 3:2:90 the 3 matches BallType and the 2 the number of KnifeAngles.
  KnifeHitLevelConfig* level = KnifeHitLevelConfig::FromJson(
      "level", engine::Json::parse(R"({"RotationList": [{"time": 1, "z": 90}], "KnifeAngles": [0, 90], "BallType": 3})"));
  Set("level", level);
  Run("MiniGames");
  EXPECT_EQ(debugger->SnowState(), (std::vector<bool>{true, true, false, true}));
  EXPECT_EQ(recorded, (std::vector<std::string>{"3:2:90"}));
}

}  // namespace
