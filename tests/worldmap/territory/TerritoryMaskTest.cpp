// The territory mask, pixel by pixel: the corner and pixel offset, the fill
// rule (first kingdom, smaller id, priorities within an alliance, the
// kingdom's edge, the mask's last row, strongholds and towers), the
// queries, the frame budget, and that the uploaded image and the queries
// keep the last complete fill while a new one runs.
#include "worldmap/territory/Territory.h"

#include <gtest/gtest.h>

#include <vector>

#include "worldmap/territory/TerritoryBlock.h"
#include "worldmap/territory/TerritoryFixture.h"

namespace {

using namespace territory_testing;
using State = TerritoryState;

class TerritoryMaskTest : public map_testing::MapFilesTest {
 protected:
  void Build(float maskScale = 64.0f, mf::MapDescription m = map_testing::WorldMap(64)) {
    WriteAll(m);
    scene = MakeTerritoryScene(maskScale);
    Step();
    mgr = scene.territory;
    mask = scene.mask;
  }
  // Runs frames until no fill runs and nothing waits.
  void Settle() {
    for (int i = 0; i < 100 && (mgr->IsParsing() || mask->IsRunning() || mask->IsDirty()); ++i) Step();
  }
  int64_t Owner(int32_t kid, int32_t x, int32_t z, int32_t* state = nullptr) {
    int32_t s = 0;
    const int64_t aid = mask->GetAlliance(kid, x, z, s);
    if (state) *state = s;
    return aid;
  }
  TerritoryScene scene;
  TerritoryManager* mgr = nullptr;
  Territory* mask = nullptr;
};

TEST_F(TerritoryMaskTest, AWideMaskCentredOnACellHasItsCornerAndOffset) {
  Build(1024.0f, map_testing::WorldMap(1024));
  mgr->SetTerritoryData(1, 600, 700, Block({{5, {{0, {{1, 100, 200, 1}}}}}}));
  Settle();
  EXPECT_FLOAT_EQ(mask->ShownPosition().x, 88.0f);
  EXPECT_FLOAT_EQ(mask->ShownPosition().z, 188.0f);
  EXPECT_FLOAT_EQ(mask->transform()->LocalPosition().x, 88.0f);
  int32_t ox = 0, oz = 0;
  mgr->GetOffset(1, mask->ShownPosition(), ox, oz);
  EXPECT_EQ(ox, -88);
  EXPECT_EQ(oz, -188);
  // Kingdom cell (100, 200) at pixel (12, 12): a 7-cell square from (9, 9).
  EXPECT_EQ(Uploaded(*mask, 9, 9).r, mgr->GetColorByte(5, 1));
  EXPECT_EQ(Uploaded(*mask, 15, 15).g, 1);
  EXPECT_EQ(Uploaded(*mask, 16, 16).r, 0);
  EXPECT_EQ(Owner(1, 97, 197), 5);
  EXPECT_EQ(Owner(1, 96, 197), 0);
}

TEST_F(TerritoryMaskTest, OneBuildingFillsItsSquareWithColourAndOrdinalUploadedOnce) {
  Build();
  WorldDataHelper::Data.AllianceId = 5;
  const int uploads = mask->Mask()->uploadCount();
  mgr->SetTerritoryData(1, 32, 32, Block({{5, {{0, {{1, 10, 10, 1}}}}}, {61, {{0, {{2, 40, 40, 2}}}}}}));
  Step();  // the fill starts: zeroed, one frame's wait
  EXPECT_TRUE(mask->IsRunning());
  Step();
  EXPECT_FALSE(mask->IsRunning());
  EXPECT_EQ(mask->Mask()->uploadCount(), uploads + 1);
  for (int z = 0; z < 64; ++z) {
    for (int x = 0; x < 64; ++x) {
      const Color24 c = Uploaded(*mask, x, z);
      const bool own = x >= 7 && x < 14 && z >= 7 && z < 14;
      const bool other = x >= 37 && x < 44 && z >= 37 && z < 44;
      const Color24 want = own ? Color24{8, 1, 0} : other ? Color24{12, 2, 0} : Color24{};
      ASSERT_EQ(c, want) << x << "," << z;
    }
  }
  int32_t state = 0;
  EXPECT_EQ(Owner(1, 7, 13, &state), 5);
  EXPECT_EQ(state, static_cast<int32_t>(State::Active));
  EXPECT_EQ(Owner(1, 40, 40, &state), 61);
  EXPECT_EQ(state, static_cast<int32_t>(State::Inactive));
  EXPECT_EQ(Owner(1, 14, 13, &state), 0);
  EXPECT_EQ(state, static_cast<int32_t>(State::Invalid));
  EXPECT_EQ(Owner(1, -40, 0), 0);  // outside the mask
  EXPECT_EQ(mask->GetColor(1, 500, 0), Color24::zero());
  EXPECT_FALSE(mask->InOtherAlliance(1, 5, 10, 10));
  EXPECT_TRUE(mask->InOtherAlliance(1, 5, 40, 40));
  EXPECT_FALSE(mask->InOtherAlliance(1, 5, 20, 20));
  // An alliance the mask does not name: every taken cell is another's.
  EXPECT_TRUE(mask->InOtherAlliance(1, 99, 10, 10));
  EXPECT_TRUE(mask->InOtherAlliance(1, 99, 40, 40));
}

// Ordinals are 16 bits: past 65,535 alliances one would wrap onto the free cells' 0 and then
// onto the first alliance's. Such an alliance has none, is named by no pixel, and is warned
// of once.
TEST_F(TerritoryMaskTest, AnAllianceBeyondTheOrdinalsHasNoneAndIsNeverAnother) {
  Build();
  WorldDataHelper::Data.AllianceId = 5;
  mgr->SetTerritoryData(1, 32, 32, Block({{5, {{0, {{1, 10, 10, 1}}}}}}));
  Settle();
  ASSERT_EQ(Owner(1, 10, 10), 5);
  const Color24 first = mask->GetColorMask(5);
  EXPECT_EQ(first, (Color24{0, 1, 0}));
  for (int64_t aid = 1'000'001; aid < 1'000'001 + 65'534; ++aid) ASSERT_NE(mask->GetColorMask(aid), Color24::zero());
  m_log.Clear();
  for (const int64_t beyond : {int64_t{2'000'000}, int64_t{2'000'001}}) {
    for (int twice = 0; twice < 2; ++twice) {
      EXPECT_EQ(mask->GetColorMask(beyond), Color24::zero()) << beyond;
      EXPECT_TRUE(mask->InOtherAlliance(1, beyond, 10, 10)) << beyond;
    }
  }
  EXPECT_EQ(m_log.Count(engine::LogType::Warning), 2u);
  EXPECT_EQ(mask->GetColorMask(5), first);
  EXPECT_FALSE(mask->InOtherAlliance(1, 5, 10, 10));
}

TEST_F(TerritoryMaskTest, OverlapsGoToTheFirstKingdomTheSmallerIdAndTheLowerPriority) {
  Build();
  // Kingdom 2 (seen first) and kingdom 1 share the world: kingdom offsets are (0, 0).
  mgr->SetTerritoryData(2, 32, 32, Block({{7, {{0, {{5, 20, 20, 1}}}}}}));
  mgr->SetTerritoryData(1, 32, 32,
                        Block({{6, {{0, {{1, 22, 20, 1}}}}},
                               {8, {{0, {{2, 40, 40, 2}, {3, 42, 40, 1}}}}},     // same alliance: Active wins
                               {9, {{0, {{4, 10, 40, 1}, {5, 12, 40, 2}}}}},     // Active first: stays
                               {10, {{0, {{6, 40, 10, 3}, {7, 42, 10, 2}}}}}}));  // no priority: overwritten
  Settle();
  EXPECT_EQ(Owner(2, 22, 20), 7);  // kingdom 2 first
  EXPECT_EQ(Owner(1, 25, 20), 6);
  int32_t s = 0;
  EXPECT_EQ(Owner(1, 40, 40, &s), 8);
  EXPECT_EQ(s, static_cast<int32_t>(State::Active));
  EXPECT_EQ(Owner(1, 38, 40, &s), 8);
  EXPECT_EQ(s, static_cast<int32_t>(State::Inactive));
  EXPECT_EQ(Owner(1, 12, 40, &s), 9);
  EXPECT_EQ(s, static_cast<int32_t>(State::Active));
  EXPECT_EQ(Owner(1, 15, 40, &s), 9);
  EXPECT_EQ(s, static_cast<int32_t>(State::Inactive));
  EXPECT_EQ(Owner(1, 40, 10, &s), 10);
  EXPECT_EQ(s, static_cast<int32_t>(State::Inactive));
  EXPECT_EQ(Owner(1, 38, 10, &s), 10);
  EXPECT_EQ(s, static_cast<int32_t>(State::Placeable));

  // Equal priority, one alliance: the smaller id keeps the cell (its colour stays).
  mgr->SetTerritoryData(2, 32, 32, Block({{61, {{0, {{9, 20, 20, 1}}}}}, {61, {{0, {{3, 22, 20, 2}}}}}}));
  mgr->SetStateFillPriority(2, 1);
  Settle();
  EXPECT_EQ(Owner(2, 20, 20, &s), 61);
  EXPECT_EQ(s, static_cast<int32_t>(State::Inactive));
}

TEST_F(TerritoryMaskTest, TheKingdomsEdgeClipsAndTheMasksLastRowSkips) {
  Build(80.0f);
  // A mask of 80 centred on (40, 40): corner (0, 0); the kingdom is 64 wide.
  mgr->SetTerritoryData(1, 40, 40, Block({{5, {{0, {{1, 62, 10, 1}, {2, 10, 62, 1}}}}}}));
  Settle();
  EXPECT_EQ(Owner(1, 63, 10), 5);
  EXPECT_EQ(Owner(1, 59, 10), 5);
  EXPECT_EQ(Uploaded(*mask, 62, 10).g, 1);
  EXPECT_EQ(Uploaded(*mask, 64, 10).r, 0);  // past the kingdom
  EXPECT_EQ(Uploaded(*mask, 58, 10).r, 0);
  EXPECT_EQ(Owner(1, 10, 63), 5);
  EXPECT_EQ(Uploaded(*mask, 10, 64).r, 0);

  // Centred on (40, 24): corner z -16, so kingdom row 63 is the mask's last row.
  // Building 2's square [57, 64) touches it and is not filled at all; building 1's fits.
  mgr->SetTerritoryData(1, 40, 24, Block({{5, {{0, {{1, 40, 59, 1}, {2, 10, 60, 1}}}}}}));
  Settle();
  EXPECT_EQ(Owner(1, 40, 62), 5);
  EXPECT_EQ(Owner(1, 10, 58), 0);
  EXPECT_EQ(Owner(1, 10, 60), 0);
}

TEST_F(TerritoryMaskTest, StrongholdCellsStayFreeAndTowersAreClaimed) {
  mf::MapDescription m = map_testing::WorldMap(64);
  m.SetCell(20, 20, static_cast<uint8_t>(MapMaskType::Building));
  m.SetCell(21, 20, static_cast<uint8_t>(MapMaskType::Tower));
  Build(64.0f, m);
  mgr->SetTerritoryData(1, 32, 32, Block({{5, {{0, {{1, 20, 20, 1}}}}}}));
  Settle();
  int32_t s = 5;
  EXPECT_EQ(Owner(1, 20, 20, &s), 0);
  EXPECT_EQ(s, static_cast<int32_t>(State::Invalid));
  EXPECT_EQ(Owner(1, 21, 20), 5);
  EXPECT_EQ(Owner(1, 19, 20), 5);
}

TEST_F(TerritoryMaskTest, AHundredBuildingsAFrame) {
  Build();
  mgr->SetTerritoryData(1, 32, 32, ManyBuildings(5, 250, 1, 50));
  Step();  // started: zeroed
  Step(2);  // 200 filled
  EXPECT_TRUE(mask->IsRunning());
  Step();
  EXPECT_FALSE(mask->IsRunning());
}

TEST_F(TerritoryMaskTest, TheImageAndTheQueriesKeepTheLastCompleteFillWhileANewOneRuns) {
  Build();
  mgr->SetTerritoryData(1, 32, 32, Block({{5, {{0, {{1, 10, 10, 1}}}}}}));
  Settle();
  const std::vector<uint8_t> before = mask->Mask()->uploadedData();
  const int uploads = mask->Mask()->uploadCount();
  ASSERT_EQ(Owner(1, 10, 10), 5);

  // A fill of 300 buildings of alliance 6 moved by 2 cells takes frames.
  std::vector<uint8_t> bytes = ManyBuildings(6, 299, 100, 60);
  mgr->SetTerritoryData(1, 34, 32, Block({{6, {{0, {{1, 10, 10, 1}}}}}}));
  mgr->SetTerritoryData(2, 34, 32, bytes);
  Step(3);
  ASSERT_TRUE(mask->IsRunning());
  EXPECT_EQ(mask->Mask()->uploadedData(), before);
  EXPECT_EQ(mask->Mask()->uploadCount(), uploads);
  EXPECT_EQ(Owner(1, 10, 10), 5);
  EXPECT_FALSE(mask->InOtherAlliance(1, 5, 10, 10));
  EXPECT_FLOAT_EQ(mask->transform()->LocalPosition().x, 0.0f);
  Settle();
  EXPECT_EQ(mask->Mask()->uploadCount(), uploads + 1);
  EXPECT_EQ(Owner(1, 10, 10), 6);
  EXPECT_FLOAT_EQ(mask->transform()->LocalPosition().x, 2.0f);
}

}  // namespace
