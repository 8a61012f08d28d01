// The kingdom tiles and labels on a camera sweep: tiles made, reused and
// pooled first in, first out; their fog, fog plane and state mask from the
// kingdom queries and the world data; the minimap blend; the neighbours'
// names and flags.
#include "worldmap/world/WorldTerrainManager.h"

#include <gtest/gtest.h>

#include "assets/SpriteSetterHelper.h"
#include "engine/Shader.h"
#include "worldmap/core/MapDefine.h"
#include "worldmap/world/MapLod.h"
#include "worldmap/world/WorldDataHelper.h"
#include "worldmap/world/WorldMapFixture.h"

namespace {

using namespace map_testing;
using engine::Vector3;

class WorldTerrainTest : public MapFilesTest {
 protected:
  void Build(int32_t width) {
    WriteAll(WorldMap(width));
    scene = MakeWorldScene();
  }
  void TearDown() override {
    SpriteSetterHelper::onSetSpriteName = nullptr;
    MapFilesTest::TearDown();
  }
  WorldTerrain* Tile(int32_t cx, int32_t cz) const {
    return scene.terrain->GetTerrain(WorldTerrainManager::TileId(cx, cz));
  }
  static bool Active(const engine::Ref<engine::GameObject>& go) { return go->activeSelf(); }
  WorldScene scene;
};

TEST_F(WorldTerrainTest, TilesFollowTheCameraAndWrapTheirIds) {
  Build(1200);
  CountedFunction kingdomId = Counted([](const LuaFunction::Arguments& args) {
    return std::any(IntArg(args, 0) / 1200 + 10);
  });
  scene.controller->RegisterGetKingdomIdFromOffset(kingdomId.f);
  scene.SetCamera(600, 600, 5.0f);
  Step();
  ASSERT_EQ(scene.terrain->LiveCount(), 1u);
  WorldTerrain* first = Tile(0, 0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->transform()->LocalPosition(), Vector3(0, 0, 0));
  EXPECT_EQ(first->transform()->Parent(), scene.terrain->transform());
  const int asked = *kingdomId.calls;
  EXPECT_EQ(asked, 2);  // kingdom and fog, then state

  // Within the same tile rectangle nothing is touched.
  scene.SetCamera(700, 500, 5.0f);
  Step();
  EXPECT_EQ(*kingdomId.calls, asked);

  // Local x −1: tile −1 joins, with the wrapped id.
  scene.SetCamera(-1, 600, 5.0f);
  Step();
  EXPECT_EQ(scene.terrain->LiveCount(), 2u);
  EXPECT_EQ(WorldTerrainManager::TileId(-1, 0), 9999);
  EXPECT_EQ(WorldTerrainManager::TileId(-1, -1), 9999 + 10000 * 9999);
  WorldTerrain* left = Tile(-1, 0);
  ASSERT_NE(left, nullptr);
  EXPECT_EQ(left->Offset(), (std::array<int32_t, 2>{-1200, 0}));
  EXPECT_EQ(left->transform()->LocalPosition(), Vector3(-1200, 0, 0));
  EXPECT_EQ(Tile(0, 0), first);  // kept, not initialised again
  EXPECT_EQ(*kingdomId.calls, asked + 2);
}

TEST_F(WorldTerrainTest, PooledTilesAreReusedFirstInFirstOut) {
  Build(64);
  scene.SetCamera(0, 0, 5.0f);  // four tiles, (-1, -1) to (0, 0)
  Step();
  ASSERT_EQ(scene.terrain->LiveCount(), 4u);
  const std::vector<WorldTerrain*> made = {Tile(-1, -1), Tile(0, -1), Tile(-1, 0), Tile(0, 0)};
  scene.SetCamera(672, 32, 5.0f);  // one tile far away; the four go to the pool
  Step();
  EXPECT_EQ(scene.terrain->PooledCount(), 4u);
  for (WorldTerrain* t : made) EXPECT_FALSE(t->gameObject()->activeSelf());
  scene.SetCamera(1280, 0, 5.0f);  // four again, from the pool in the order they went in
  Step();
  EXPECT_EQ(Tile(19, -1), made[0]);
  EXPECT_EQ(Tile(20, -1), made[1]);
  EXPECT_EQ(Tile(19, 0), made[2]);
  EXPECT_EQ(Tile(20, 0), made[3]);
  EXPECT_EQ(made[0]->Offset(), (std::array<int32_t, 2>{19 * 64, -64}));
  EXPECT_TRUE(made[0]->gameObject()->activeSelf());
  EXPECT_EQ(scene.terrain->PooledCount(), 1u);
}

TEST_F(WorldTerrainTest, FogPlaneFogRendererAndStateMaskFollowTheKingdom) {
  Build(64);
  int32_t status = 3;
  int32_t state = 0;
  scene.controller->RegisterGetKingdomFogStatusFromId(
      Counted([&status](const LuaFunction::Arguments&) { return std::any(status); }).f);
  scene.controller->RegisterGetKingdomState(Counted([&state](const LuaFunction::Arguments&) { return std::any(state); }).f);
  WorldDataHelper::Data.KingdomId = 1;  // the tile at (0, 0) is the own kingdom by default
  scene.SetCamera(32, 32, 5.0f);
  Step();
  WorldTerrain* tile = Tile(0, 0);
  ASSERT_NE(tile, nullptr);
  // Status 3 with two widths: shown, not rescaled.
  EXPECT_TRUE(Active(tile->SimpleFog));
  EXPECT_EQ(tile->SimpleFog->transform()->LocalScale(), Vector3(1, 1, 1));
  // The own kingdom's fog waits for the fog data.
  EXPECT_FALSE(tile->FogRenderer->gameObject()->activeSelf());
  EXPECT_FALSE(Active(tile->StateMask));

  WorldDataHelper::SetFogData(8, 2, nullptr);  // everything fogged; onFogInit
  EXPECT_TRUE(tile->FogRenderer->gameObject()->activeSelf());
  status = 2;
  scene.controller->RefreshFogStatus();
  EXPECT_EQ(tile->SimpleFog->transform()->LocalScale(), Vector3(200, 0, 200));
  status = 0;
  WorldDataHelper::SetKingdomId(2);  // onKingdomChange
  EXPECT_FALSE(Active(tile->SimpleFog));
  EXPECT_FALSE(tile->FogVisible());
  state = 1;
  scene.controller->RefreshKingdomState();
  EXPECT_TRUE(Active(tile->StateMask));

  // The shared fog material comes back when the tile is pooled.
  auto* other = engine::Material::Create("instance", nullptr);
  tile->FogRenderer->SetSharedMaterial(other);
  scene.SetCamera(672, 32, 5.0f);
  Step();
  EXPECT_EQ(tile->FogRenderer->sharedMaterial(), scene.fogMaterial);
}

TEST_F(WorldTerrainTest, ResourceDecorationAndMinimapBlendFollowTheController) {
  Build(64);
  auto* minimap = engine::GameObject::Create("Minimap");
  minimap->transform()->SetParent(scene.tilePrefab->transform(), false);
  minimap->AddComponent<MapLodObject>()->range = {MapLodType::Lod_1, MapLodType::Lod_2};
  scene.tilePrefab->GetComponent<WorldTerrain>()->Minimap = engine::Ref<engine::Transform>(minimap->transform());
  engine::Shader::SetGlobalFloat("_MiniMapLerp", -1.0f);
  scene.SetCamera(32, 32, 5.0f);
  Step();
  EXPECT_EQ(scene.terrain->MinimapRange(), (std::array<int32_t, 2>{10, 40}));
  EXPECT_EQ(engine::Shader::GetGlobalFloat("_MiniMapLerp"), -1.0f);  // outside the range: kept
  scene.camera->SetOrthographicSize(25.0f);
  Step();
  EXPECT_FLOAT_EQ(engine::Shader::GetGlobalFloat("_MiniMapLerp"), 0.5f);

  EXPECT_FALSE(Tile(0, 0)->Resource->gameObject()->activeSelf());
  scene.controller->ShowResource(true);
  EXPECT_TRUE(Tile(0, 0)->Resource->gameObject()->activeSelf());
  scene.SetCamera(160, 32, 25.0f);  // tiles made later show it too
  Step();
  const MapRefreshArea& area = scene.terrain->Area();
  EXPECT_EQ(scene.terrain->LiveCount(), 9u);
  for (int32_t cz = area.Top; cz <= area.Bottom; ++cz) {
    for (int32_t cx = area.Left; cx <= area.Right; ++cx) EXPECT_TRUE(Tile(cx, cz)->Resource->gameObject()->activeSelf());
  }
}

TEST_F(WorldTerrainTest, LabelsFillWhenTheScriptsRegisterAndWhenTheCameraCrossesATile) {
  Build(64);
  std::vector<std::string> sprites;
  SpriteSetterHelper::onSetSpriteName = [&sprites](ISpriteSetter*, const std::string& name) { sprites.push_back(name); };
  auto info = [](const LuaFunction::Arguments& args) {
    const int32_t x = IntArg(args, 0), z = IntArg(args, 1);
    const std::string flag = x < 0 ? "" : "flag_" + std::to_string(x) + "_" + std::to_string(z);
    return std::any(std::pair<std::string, std::string>("K" + std::to_string(x) + "," + std::to_string(z), flag));
  };
  // Registered before the map is built: nothing to fill yet.
  scene.controller->RegisterGetKingdomInfo(Counted(info).f);
  scene.SetCamera(32, 32, 5.0f);
  Step();
  // The first frame over tile (0, 0) does not fill them.
  for (TextEx* name : scene.names) EXPECT_EQ(name->text(), "");
  scene.SetCamera(96, 32, 5.0f);
  Step();
  EXPECT_EQ(scene.names[0]->text(), "K0,0");
  EXPECT_EQ(scene.names[1]->text(), "K2,0");
  EXPECT_EQ(scene.names[2]->text(), "K1,1");
  EXPECT_EQ(scene.names[3]->text(), "K1,-1");
  EXPECT_EQ(sprites, (std::vector<std::string>{"flag_0_0", "flag_2_0", "flag_1_1", "flag_1_-1"}));
  EXPECT_EQ(scene.mask->transform()->LocalPosition(), Vector3(64, 0, 0));
  // A flag-less neighbour hides its flag.
  scene.SetCamera(32, 32, 5.0f);
  Step();
  EXPECT_EQ(scene.names[0]->text(), "K-1,0");
  EXPECT_FALSE(scene.flags[0]->gameObject()->activeSelf());
  EXPECT_TRUE(scene.flags[1]->gameObject()->activeSelf());
}

TEST_F(WorldTerrainTest, LabelsStayEmptyUntilTheScriptsRegisterThenFillAtOnce) {
  Build(64);
  scene.SetCamera(96, 32, 5.0f);
  Step(2);
  for (TextEx* name : scene.names) EXPECT_EQ(name->text(), "");
  scene.controller->RegisterGetKingdomInfo(
      Counted([](const LuaFunction::Arguments&) { return std::any(std::pair<std::string, std::string>("N", "")); }).f);
  for (TextEx* name : scene.names) EXPECT_EQ(name->text(), "N");
}

}  // namespace
