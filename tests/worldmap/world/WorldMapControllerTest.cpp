// The world map controller over a written world: the zoom update with its
// level handlers, view offset and scales; the floating-origin fix; the
// kingdom queries with their defaults; a world without a setting file.
#include "worldmap/world/WorldMapController.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/ParticleSystem.h"
#include "engine/TrailRenderer.h"
#include "fx/vfx/TrailResets.h"
#include "worldmap/core/MapDefine.h"
#include "worldmap/core/MapSetting.h"
#include "worldmap/world/MapLod.h"
#include "worldmap/world/WorldDataHelper.h"
#include "worldmap/world/WorldMapFixture.h"

namespace {

using namespace map_testing;
using engine::Vector3;

// Tests run in a fixed order: Build writes the map files and makes the scene, then handlers and
// the camera are set, then Step runs a frame. The controller reads the files and starts in the
// first Step, so anything placed between Build and Step is already there for its first zoom
// update.
class WorldMapControllerTest : public MapFilesTest {
 protected:
  void Build(int32_t width) {
    WriteAll(WorldMap(width));
    scene = MakeWorldScene();
  }
  WorldScene scene;
};

TEST_F(WorldMapControllerTest, ZoomGivesLevelsOffsetAndScalesAndCallsTheLevelHandlers) {
  Build(64);
  std::vector<std::string> calls;
  // Every handler writes into the same list, so a comparison checks the order of the calls as well
  // as their number.
  auto enterLeave = [&calls](MapLodType lod, bool enter) {
    calls.push_back((enter ? "enter " : "leave ") + std::to_string(static_cast<int>(lod)));
  };
  for (int lod = 0; lod < 4; ++lod) scene.controller->RegisterLodEnterLeave(lod, enterLeave);
  // A second handler for a level is ignored.
  scene.controller->RegisterLodEnterLeave(3, [&calls](MapLodType, bool) { calls.push_back("second"); });
  scene.controller->RegisterLodChange(
      [&calls](MapLodType lod) { calls.push_back("change " + std::to_string(static_cast<int>(lod))); });

  scene.SetCamera(32, 32, 5.0f);
  Step();  // start (Init and the first zoom update) and the first late frame
  EXPECT_EQ(scene.controller->CurrentLod(), MapLodType::Lod_0);
  // The first zoom update settles on level 0 silently: enter, leave and change handlers run only
  // when a later update changes the level.
  EXPECT_TRUE(calls.empty());
  // The offset is the size times the square root of 2, rounded up, plus 3: 5 gives 7.07, then 8,
  // then 11.
  EXPECT_EQ(MapDefine::CameraViewOffset, 11);
  const float scale5 = scene.controller->Setting()->GetScaleFromCameraZoom(5.0f);
  EXPECT_FLOAT_EQ(scene.items->Scale(), scale5);
  EXPECT_FLOAT_EQ(MapScaleObjectManager::Instance().GetScale(), scale5);
  // UI objects get the raw camera size, while map items and scale objects get the scale that the
  // setting derives from it.
  EXPECT_FLOAT_EQ(MapScaleUIManager::Instance().GetSize(), 5.0f);
  EXPECT_FLOAT_EQ(scene.lines[1]->LocalScale().z, 1.0f);
  EXPECT_EQ(scene.lines[1]->LocalScale().x, 2.0f);
  EXPECT_FLOAT_EQ(scene.territory->Lerp(), 0.0f);  // under the territory's zoom range (10 to 40)

  // Straight from 0 to 3: the levels between get nothing.
  scene.camera->SetOrthographicSize(50.0f);
  Step();
  EXPECT_FLOAT_EQ(scene.territory->Lerp(), 1.0f);
  // The order is part of the contract: the old level is left, the change is announced, then the
  // new level is entered.
  EXPECT_EQ(calls, (std::vector<std::string>{"leave 0", "change 3", "enter 3"}));
  EXPECT_EQ(MapLodObjectManager::Instance().GetCurrentLod(), MapLodType::Lod_3);
  EXPECT_EQ(MapDefine::CameraViewOffset, static_cast<int32_t>(std::ceil(50.0f * 1.4142135f)) + 3);

  // Under 0.01 nothing is updated.
  calls.clear();
  scene.camera->SetOrthographicSize(39.0f);
  Step();
  // The blend runs linearly over the range 10 to 40, so 39 gives (39 - 10) / 30. Size 50 above
  // would give 1.33 and is held at 1.
  EXPECT_FLOAT_EQ(scene.territory->Lerp(), 29.0f / 30.0f);
  scene.camera->SetOrthographicSize(39.005f);
  Step();
  // 39.005 is only 0.005 away from the last applied size, so the controller still holds 39. The
  // comparison is with the applied size: 39.995 goes through, and 39.999 is then ignored again.
  EXPECT_EQ(scene.controller->Size(), 39.0f);
  scene.camera->SetOrthographicSize(39.995f);
  Step();
  scene.camera->SetOrthographicSize(39.999f);
  Step();
  EXPECT_EQ(scene.controller->Size(), 39.995f);
  // Four size changes leave one set of calls, because 39 and 39.995 both lie in level 2.
  EXPECT_EQ(calls, (std::vector<std::string>{"leave 3", "change 2", "enter 2"}));

  // Each limit belongs to the lower level: 10 is still level 0 and 40 still level 2, and only a
  // size above the limit moves on.
  const std::vector<std::pair<float, int>> levels = {{10.0f, 0}, {10.5f, 1}, {40.0f, 2}, {41.0f, 3}};
  for (const auto& [size, level] : levels) {
    scene.camera->SetOrthographicSize(size);
    Step();
    EXPECT_EQ(scene.controller->GetCurrentLod(), level) << size;
  }
}

TEST_F(WorldMapControllerTest, TheFixMovesTheMapRootByWholeKingdomsWithoutReloading) {
  Build(1200);
  auto* particles = engine::GameObject::Create("Particles")->AddComponent<engine::ParticleSystem>();
  particles->gameObject()->AddComponent<ReplayParticleSystem>();
  auto* trail = engine::GameObject::Create("Trail")->AddComponent<engine::TrailRenderer>();
  trail->gameObject()->AddComponent<ClearTrailRenderer>();
  CountedFunction kingdomId = Counted([](const LuaFunction::Arguments&) { return std::any(int32_t{1}); });
  scene.controller->RegisterGetKingdomIdFromOffset(kingdomId.f);
  // With kingdoms of 1200 cells this camera is over tile (2, -1), since -100 rounds down to -1.
  // The view reaches 11 cells each way and crosses no tile border, so one tile is live.
  scene.SetCamera(2500, -100, 5.0f);
  Step();
  const size_t tiles = scene.terrain->LiveCount();
  const int asked = *kingdomId.calls;
  ASSERT_EQ(tiles, 1u);
  // Calls recorded during the start are dropped, so whatever is found later comes from the fix.
  particles->ClearCalls();

  // Two requests in a row must end in a single shift, which the trail's clear count of 1 shows.
  scene.controller->FixPosition();
  scene.controller->FixPosition();
  Step();
  // The root moves by the negated tile times the width: -2 * 1200 and 1 * 1200. The camera root
  // hangs below it, so its world position becomes 2500 - 2400 = 100 and -100 + 1200 = 1100.
  EXPECT_EQ(scene.mapRoot->transform()->LocalPosition(), Vector3(-2400, 0, 1200));
  EXPECT_EQ(scene.controller->PosTemp(), Vector3(-2400, 0, 1200));
  EXPECT_EQ(scene.cameraRoot->transform()->Position(), Vector3(100, 0, 1100));
  // The camera keeps its map position: no tile is made, pooled or asked again.
  EXPECT_EQ(scene.terrain->LiveCount(), tiles);
  EXPECT_EQ(scene.terrain->PooledCount(), 0u);
  EXPECT_EQ(*kingdomId.calls, asked);
  EXPECT_FALSE(particles->calls().empty());
  EXPECT_EQ(trail->clearCount(), 1);
  EXPECT_EQ(scene.mask->transform()->LocalPosition(), Vector3(0, 0, 0));
  // The item layers hold the root position as an offset of their own, so it has to follow each
  // shift.
  for (const auto& layer : scene.items->Layers()) EXPECT_EQ(layer->RootOffset(), Vector3(-2400, 0, 1200));

  // Over the first kingdom tile in world space only the label root is re-zeroed.
  particles->ClearCalls();
  // Any position other than zero will do here; it makes the reset visible.
  scene.mask->transform()->SetLocalPosition(Vector3(7, 0, 7));
  scene.controller->FixPosition();
  Step();
  EXPECT_EQ(scene.mapRoot->transform()->LocalPosition(), Vector3(-2400, 0, 1200));
  EXPECT_EQ(scene.mask->transform()->LocalPosition(), Vector3(0, 0, 0));
  EXPECT_TRUE(particles->calls().empty());
  EXPECT_EQ(trail->clearCount(), 1);
}

TEST_F(WorldMapControllerTest, KingdomQueriesAnswerDefaultsWithoutScripts) {
  Build(64);
  Step();
  WorldMapController& c = *scene.controller;
  EXPECT_EQ(WorldMapController::Instance, &c);
  // Without scripts only the kingdom at offset (0, 0) has an id, 1; other offsets answer 0.
  EXPECT_EQ(c.GetKingdomId(0, 0), 1);
  EXPECT_EQ(c.GetKingdomId(64, 0), 0);
  EXPECT_EQ(c.GetKingdomId(0, -64), 0);
  EXPECT_TRUE(c.GetKingdomHasFog(3));
  EXPECT_EQ(c.GetKingdomFogStatus(3), 0);
  EXPECT_EQ(c.GetKingdomState(3), 0);
  // The outputs start with other values, so the checks prove that the queries overwrite them even
  // when there is no script to ask.
  std::string name = "x", flag = "y";
  c.GetKingdomInfo(1, 0, name, flag);
  EXPECT_EQ(name, "");
  EXPECT_EQ(flag, "");
  int32_t ox = 9, oz = 9;
  c.GetKingdomOffset(7, ox, oz);
  EXPECT_EQ(ox, 0);
  EXPECT_EQ(oz, 0);
  c.UpdateTerritory();  // nothing to call
  int32_t state = 5;
  EXPECT_EQ(c.GetTerritoryAlliance(1, 2, 3, state), 0);
  EXPECT_EQ(state, 0);
}

TEST_F(WorldMapControllerTest, AnOffsetAskedBeforeTheScriptsRegisteredIsAskedAgain) {
  Build(64);
  Step();
  WorldMapController& c = *scene.controller;
  int32_t ox = 0, oz = 0;
  // This answer is the default (0, 0) and must not be remembered, or kingdom 7 would stay at the
  // origin once the scripts are there.
  c.GetKingdomOffset(7, ox, oz);
  CountedFunction offset = Counted([](const LuaFunction::Arguments& args) {
    const int32_t kid = IntArg(args, 0);
    return std::any(std::pair<int32_t, int32_t>(kid * 64, -kid * 64));
  });
  c.RegisterGetKingdomOffsetFromId(offset.f);
  c.GetKingdomOffset(7, ox, oz);
  EXPECT_EQ(ox, 448);
  EXPECT_EQ(oz, -448);
  // The scripts' answer is kept: asked once per kingdom.
  c.GetKingdomOffset(7, ox, oz);
  c.GetKingdomOffset(2, ox, oz);
  // Three queries follow the registration, but they name only kingdoms 7 and 2, so the function
  // runs twice.
  EXPECT_EQ(*offset.calls, 2);
  EXPECT_EQ(ox, 128);
}

TEST_F(WorldMapControllerTest, TheTerritoryCallsReachTheTerritoryManager) {
  Build(64);
  Step();
  WorldMapController& c = *scene.controller;
  EXPECT_TRUE(scene.territory->FollowsAllianceChanges());
  // The call takes the state as a number; 3 is Placeable.
  c.SetTerritoryStateFillPriority(3, 9);
  EXPECT_EQ(scene.territory->GetStateFillPriority(TerritoryState::Placeable), 9);
  // These are byte widths for the data below: two bytes for the alliance id and one for each of
  // the other eight fields. That makes ten bytes, with 0, 5 read high byte first as id 5.
  c.SetTerritoryDataFieldSize(1, 2, 1, 1, 1, 1, 1, 1, 1);
  EXPECT_EQ(scene.territory->FieldSize().aCount, 1);
  EXPECT_EQ(scene.territory->FieldSize().aid, 2);
  // One alliance (id 5), one group (type 2), one building (id 7 at (10, 11), Active).
  const std::vector<uint8_t> bytes = {1, 0, 5, 1, 2, 1, 7, 10, 11, 1};
  c.SetTerritoryData(4, 10, 11, bytes);
  // The pointer is used through all the updates that follow, so the kingdom's entry must stay in
  // place even when its last building is removed.
  const TerritoryManager::KingdomData* k = nullptr;
  ASSERT_TRUE(scene.territory->FindKingdom(4, k));
  ASSERT_TRUE(k->buildingIds.contains(7));
  c.UpdateTerritory(4, 10, 11, 2);
  EXPECT_EQ(k->buildingIds.at(7)->state, 2);
  // Update and removal find the building by its cell (10, 11), not by its id.
  c.RemoveTerritory(4, 10, 11);
  EXPECT_TRUE(k->buildingIds.empty());
  c.AddTerritory(4, 77, 8, 2, 1, 10, 11);
  EXPECT_EQ(k->buildingIds.at(8)->aid, 77);
  // Without the mask and preview objects the queries answer their defaults.
  c.SelectTerritory(4, 10, 11);
  c.UnselectTerritory();
  c.ShowTerritoryDynamic(5, true);
  c.HideTerritoryDynamic();
  c.UpdateTerritoryDynamic(1, 2, 3);
  c.UpdateTerritoryDynamicInner(1, 2);
  EXPECT_FALSE(c.IsTerritoryDynamicIntact());
  EXPECT_FALSE(c.InTerritoryPlaceable(1, 2));
  int32_t state = 9;
  // Building 8 of alliance 77 stands on this cell, yet the answer is 0: the building list alone
  // does not answer this query.
  EXPECT_EQ(c.GetTerritoryAlliance(4, 10, 11, state), 0);
}

TEST_F(WorldMapControllerTest, DestroyingDisposesTheManagersAndClearsTheRegistries) {
  Build(64);
  // This object is not part of the scene and is not destroyed below, so a count of 0 later means
  // that the controller emptied the registry itself.
  auto* lod = engine::GameObject::Create("lod")->AddComponent<MapLodObject>();
  Step();
  EXPECT_EQ(MapLodObjectManager::Instance().Count(), 1u);
  EXPECT_EQ(WorldDataHelper::worldMapControllerCount, 1);
  engine::Object::Destroy(scene.controller->gameObject());
  Step();
  EXPECT_EQ(WorldMapController::Instance, nullptr);
  EXPECT_EQ(WorldDataHelper::worldMapControllerCount, 0);
  EXPECT_EQ(MapLodObjectManager::Instance().Count(), 0u);
  EXPECT_EQ(scene.terrain->LiveCount(), 0u);
  EXPECT_EQ(scene.items->Config(), nullptr);
  EXPECT_FALSE(scene.territory->FollowsAllianceChanges());
  (void)lod;
}

TEST_F(WorldMapControllerTest, AWorldWithoutASettingFileLogsOnceAndDoesNothing) {
  // No WriteAll comes first, so there is no setting file to find. Three frames must still log a
  // single error.
  scene = MakeWorldScene();
  Step(3);
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_FALSE(scene.controller->Ready());
  EXPECT_EQ(scene.terrain->LiveCount(), 0u);
  EXPECT_FALSE(scene.territory->FollowsAllianceChanges());  // never initialised
  EXPECT_EQ(scene.controller->GetGridMask(1, 1), 0);
  // 3 is also the answer for cells outside every area in a loaded world, so callers see the same
  // value in both cases.
  EXPECT_EQ(scene.controller->GetTerrainType(1, 1), 3);
}

TEST_F(WorldMapControllerTest, CellQueriesReadTheWorldFiles) {
  mf::MapDescription m = WorldMap(64);
  m.SetCell(3, 4, 5);
  WriteAll(m);
  scene = MakeWorldScene();
  scene.SetCamera(10, 10, 5.0f);
  Step();
  WorldMapController& c = *scene.controller;
  EXPECT_EQ(c.GetGridMask(3, 4), 5);
  // Cells wrap by the world width: 67 becomes 3 and -60 becomes 4.
  EXPECT_EQ(c.GetGridMask(3 + 64, 4 - 64), 5);
  // The single area spans 16 to 48 on both axes and has type 0. Cell (1, 1) lies outside it and
  // gets 3.
  EXPECT_EQ(c.GetTerrainType(32, 32), 0);
  EXPECT_EQ(c.GetTerrainType(1, 1), 3);
  // The controller's own rectangle: 11 cells around the camera.
  EXPECT_TRUE(c.InCameraArea(-1, 21));
  EXPECT_FALSE(c.InCameraArea(22, 10));
}

}  // namespace
