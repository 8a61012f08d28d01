// The placement previews, pixel by pixel: the placeable area (its sizes,
// blocked cells, the last widening step, towers), the preview of a selected
// building (stronger neighbours of its alliance), the moving preview with
// its solid fallback, and the three markers that drive them.
#include <gtest/gtest.h>

#include <vector>

#include "worldmap/territory/TerritoryBlock.h"
#include "worldmap/territory/TerritoryBomb.h"
#include "worldmap/territory/TerritoryBuilding.h"
#include "worldmap/territory/TerritoryFixture.h"
#include "worldmap/territory/TerritoryStronghold.h"

namespace {

using namespace territory_testing;
using State = TerritoryState;

class TerritoryPreviewTest : public map_testing::MapFilesTest {
 protected:
  void Build(mf::MapDescription m = map_testing::WorldMap(64)) {
    WriteAll(m);
    scene = MakeTerritoryScene();
    Step();
    mgr = scene.territory;
    WorldDataHelper::Data.AllianceId = 5;
    WorldDataHelper::Data.KingdomId = 1;
    WorldDataHelper::SetBuildingInfo(1, 1, 3, 3);
    WorldDataHelper::SetBuildingInfo(2, 1, 3, 3);
    WorldDataHelper::SetBuildingInfo(3, 1, 3, 0);
  }
  void Settle() {
    for (int i = 0; i < 50 && (mgr->IsParsing() || scene.mask->IsRunning() || scene.mask->IsDirty() ||
                               scene.placeable->IsDirty());
         ++i) {
      Step();
    }
  }
  // The placeable mask's painted cells (corner at (0, 0)).
  std::vector<std::pair<int, int>> Painted() const {
    std::vector<std::pair<int, int>> cells;
    const engine::Texture2D& t = *scene.placeable->Mask();
    for (int z = 0; z < t.height(); ++z) {
      for (int x = 0; x < t.width(); ++x) {
        const uint8_t v = R8(t, x, z);
        EXPECT_TRUE(v == 0 || v == 16) << int{v};
        if (v) cells.emplace_back(x, z);
      }
    }
    return cells;
  }
  static std::vector<std::pair<int, int>> Square(int x0, int x1, int z0, int z1, bool (*skip)(int, int) = nullptr) {
    std::vector<std::pair<int, int>> cells;
    for (int z = z0; z < z1; ++z) {
      for (int x = x0; x < x1; ++x) {
        if (!skip || !skip(x, z)) cells.emplace_back(x, z);
      }
    }
    return cells;
  }
  TerritoryScene scene;
  TerritoryManager* mgr = nullptr;
};

TEST_F(TerritoryPreviewTest, PlaceableSizesAreComputedOncePerPairOfTypes) {
  Build();
  const auto info = scene.placeable->GetPlaceableInfo(1, 2);
  EXPECT_EQ(info.expand, 4);
  EXPECT_EQ(info.half, 7);
  EXPECT_EQ(info.width, 15);
  const auto none = scene.placeable->GetPlaceableInfo(1, 3);
  EXPECT_EQ(none.expand, 0);
  EXPECT_EQ(none.half, 3);
  EXPECT_EQ(none.width, 7);
  WorldDataHelper::SetBuildingInfo(2, 2, 3, 5);
  EXPECT_EQ(scene.placeable->GetPlaceableInfo(1, 2).width, 15);  // cached
}

TEST_F(TerritoryPreviewTest, WithoutAMarginThePlaceableAreaIsTheOwnValidTerritory) {
  Build();
  // Alliance 6 (smaller id) takes column 23 of the own building's square.
  mgr->SetTerritoryData(1, 32, 32, Block({{6, {{1, {{1, 26, 20, 1}}}}}, {5, {{1, {{2, 20, 20, 1}}}}}}));
  mgr->CreateDynamicBuilding(3, true);
  EXPECT_TRUE(scene.placeable->IsVisible());
  Settle();
  EXPECT_EQ(Painted(), Square(17, 23, 17, 24));
  EXPECT_TRUE(mgr->InPlaceable(17, 17));
  EXPECT_FALSE(mgr->InPlaceable(23, 20));
  EXPECT_FALSE(mgr->InPlaceable(-100, 20));
}

bool OnRing(int x, int z) {
  const bool inOuter = x >= 26 && x < 35 && z >= 26 && z < 35;
  const bool inInner = x >= 27 && x < 34 && z >= 27 && z < 34;
  return inOuter && !inInner;
}

TEST_F(TerritoryPreviewTest, BlockedTowersStopTheWideningAndTheLastStepReachesPastThem) {
  mf::MapDescription m = map_testing::WorldMap(64);
  for (int z = 26; z < 35; ++z) {
    for (int x = 26; x < 35; ++x) {
      if (OnRing(x, z)) m.SetCell(x, z, static_cast<uint8_t>(MapMaskType::Tower));
    }
  }
  Build(m);
  mgr->SetTerritoryData(1, 32, 32, Block({{5, {{1, {{1, 30, 30, 1}}}}}}));
  mgr->CreateDynamicBuilding(2, true);
  Settle();
  // The ring of towers is blocked; from the 1s the last step reaches 3 cells.
  EXPECT_EQ(Painted(), Square(24, 37, 24, 37, OnRing));

  scene.placeable->disableModify = true;
  scene.placeable->SetDirty();
  Settle();
  EXPECT_EQ(Painted(), Square(27, 34, 27, 34));

  // Towers are valid for the previews: the preview of a building beside the ring covers them.
  mgr->UpdateDynamicBuilding(30, 24, static_cast<int32_t>(State::Placeable));
  const engine::Texture2D& d = *scene.dynamic->Mask();
  EXPECT_EQ(d.width(), 7);
  EXPECT_EQ(R8(d, 0, 5), 16);  // cell (27, 26): a tower
  EXPECT_TRUE(scene.dynamic->IsIntact());
}

TEST_F(TerritoryPreviewTest, WithoutBlocksTheWideningCoversTheWholeSquare) {
  Build();
  mgr->SetTerritoryData(1, 32, 32, Block({{5, {{1, {{1, 30, 30, 1}, {2, 50, 50, 2}}}}}, {6, {{1, {{3, 10, 10, 1}}}}}}));
  mgr->CreateDynamicBuilding(2, true);
  Settle();
  // Only the own Active building counts.
  EXPECT_EQ(Painted(), Square(23, 38, 23, 38));
}

TEST_F(TerritoryPreviewTest, ASelectedBuildingLosesTheOverlapOfAStrongerNeighbour) {
  Build();
  for (const uint32_t neighbour : {2u, 4u}) {
    mgr->SetTerritoryData(1, 32, 32, Block({{5, {{1, {{3, 10, 10, 1}, {neighbour, 14, 10, 1}}}}}}));
    Settle();
    mgr->SelectBuilding(1, 10, 10);
    const engine::Texture2D& d = *scene.dynamic->Mask();
    EXPECT_TRUE(scene.dynamic->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(scene.dynamic->transform()->LocalPosition().x, 7.0f);
    for (int i = 0; i < 7; ++i) {
      const uint8_t want = neighbour < 3 && i >= 4 ? 0 : 8;
      EXPECT_EQ(R8(d, i, 3), want) << neighbour << " " << i;
    }
  }
  // Nothing at a cell without a building.
  mgr->DeleteDynamicBuilding();
  mgr->SelectBuilding(1, 11, 10);
  EXPECT_FALSE(scene.dynamic->gameObject()->activeSelf());
}

TEST_F(TerritoryPreviewTest, TheMovingPreviewShowsOwnCellsOrTurnsSolid) {
  Build();
  // Before any Init: nothing.
  auto* fresh = Quad<TerritoryDynamic>(scene.mapRoot, "Fresh", 1.0f);
  fresh->RefreshInner(1, 1);
  EXPECT_EQ(fresh->Mask(), nullptr);

  mgr->SetTerritoryData(1, 32, 32, Block({{5, {{1, {{1, 20, 20, 1}}}}}}));
  Settle();
  mgr->CreateDynamicBuilding(1, false);
  mgr->RefreshDynamicInner(22, 20);
  const engine::Texture2D& d = *scene.dynamic->Mask();
  for (int i = 0; i < 7; ++i) EXPECT_EQ(R8(d, i, 3), 19 + i < 24 ? 16 : 0) << i;
  EXPECT_FLOAT_EQ(scene.dynamic->transform()->LocalPosition().x, 19.0f);
  EXPECT_FLOAT_EQ(scene.dynamic->transform()->LocalScale().x, 7.0f);
  mgr->RefreshDynamicInner(40, 40);  // the footprint is nobody's
  for (int j = 0; j < 7; ++j) {
    for (int i = 0; i < 7; ++i) ASSERT_EQ(R8(d, i, j), 20);
  }
}

TEST_F(TerritoryPreviewTest, ADraggedBuildingShowsCannotPlaceOnlyOnceItRests) {
  Build();
  mgr->SetTerritoryData(1, 32, 32, Block({{5, {{1, {{1, 20, 20, 1}}}}}}));
  Settle();
  auto* go = engine::GameObject::Create("Dragged");
  auto* b = go->AddComponent<TerritoryBuilding>();
  b->Init(1, true);
  // The first cell centres the placeable area there; the next one reads it.
  go->transform()->SetLocalPosition(engine::Vector3(20.7f, 0.0f, 20.2f));
  Step();
  Settle();
  go->transform()->SetLocalPosition(engine::Vector3(21.2f, 0.0f, 20.9f));
  Step();
  EXPECT_TRUE(b->IsValid);
  EXPECT_EQ(R8(*scene.dynamic->Mask(), 3, 3), 16);
  b->InDrag = true;
  go->transform()->SetLocalPosition(engine::Vector3(45.0f, 0.0f, 45.0f));
  Step();
  EXPECT_FALSE(b->IsValid);
  EXPECT_EQ(R8(*scene.dynamic->Mask(), 3, 3), 16);
  b->InDrag = false;
  go->transform()->SetLocalPosition(engine::Vector3(46.0f, 0.0f, 45.0f));
  Step();
  EXPECT_EQ(R8(*scene.dynamic->Mask(), 3, 3), 20);
  go->SetActive(false);
  EXPECT_FALSE(b->HasManager());
  EXPECT_FALSE(scene.dynamic->gameObject()->activeSelf());
  EXPECT_FALSE(scene.placeable->IsVisible());
}

TEST_F(TerritoryPreviewTest, ABombEnabledAtTheOriginRefreshesAtOnce) {
  Build();
  auto* go = engine::GameObject::Create("Bomb");
  go->AddComponent<TerritoryBomb>();
  Step();
  ASSERT_NE(scene.dynamic->Mask(), nullptr);
  EXPECT_EQ(R8(*scene.dynamic->Mask(), 0, 0), 20);
  EXPECT_FLOAT_EQ(scene.dynamic->transform()->LocalPosition().x, -3.0f);
  go->SetActive(false);
  EXPECT_FALSE(scene.dynamic->gameObject()->activeSelf());
}

TEST_F(TerritoryPreviewTest, AStrongholdTakesItsOwnersColourOrItsDefaultState) {
  Build();
  auto* s = Quad<TerritoryStronghold>(scene.mapRoot, "Stronghold", 1.0f);
  s->DefaultState = State::Inactive;
  s->Init(0, 6);
  const auto* r = s->gameObject()->GetComponent<engine::MeshRenderer>();
  EXPECT_FLOAT_EQ(r->propertyBlock().GetFloat("_ColorValue"), 3.5f / 64.0f);
  EXPECT_FLOAT_EQ(r->propertyBlock().GetFloat("_Size"), 6.0f);
  EXPECT_FLOAT_EQ(s->transform()->LocalScale().z, 6.0f);
  s->Init(61, 4);
  EXPECT_FLOAT_EQ(r->propertyBlock().GetFloat("_ColorValue"), 13.5f / 64.0f);
}

}  // namespace
