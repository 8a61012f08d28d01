// The territory data: the byte block and its field widths, the parse
// routine's budget and queue (blocks per kingdom, single changes held back
// while parsing), repeated and truncated entries, the colour rules and
// priorities, strongholds and the zoom blend.
#include "worldmap/territory/TerritoryManager.h"

#include <gtest/gtest.h>

#include <limits>

#include <vector>

#include "engine/Shader.h"
#include "worldmap/territory/TerritoryBlock.h"
#include "worldmap/territory/TerritoryFixture.h"

namespace {

using namespace territory_testing;
using State = TerritoryState;

class TerritoryManagerTest : public map_testing::MapFilesTest {
 protected:
  void Build(const mf::MapDescription& m = map_testing::WorldMap(64)) {
    WriteAll(m);
    scene = MakeTerritoryScene();
    Step();  // the controller builds the map and initialises the territory
    mgr = scene.territory;
  }
  const TerritoryManager::BuildingData* At(int32_t kid, int32_t x, int32_t z) const {
    const TerritoryManager::KingdomData* k = nullptr;
    if (!mgr->FindKingdom(kid, k)) return nullptr;
    auto it = k->buildingPositions.find(mgr->GetGridID(x, z));
    return it == k->buildingPositions.end() ? nullptr : it->second;
  }
  size_t Count(int32_t kid) const {
    const TerritoryManager::KingdomData* k = nullptr;
    if (!mgr->FindKingdom(kid, k)) return 0;
    EXPECT_EQ(k->buildingIds.size(), k->buildingPositions.size());
    return k->buildingIds.size();
  }
  TerritoryScene scene;
  TerritoryManager* mgr = nullptr;
};

TEST_F(TerritoryManagerTest, TheSeventeenByteBlockGivesOneActiveBuilding) {
  Build();
  const std::vector<uint8_t> bytes = {0x00, 0x01, 0x00, 0x00, 0x05, 0x01, 0x02, 0x00, 0x01,
                                      0x00, 0x00, 0x07, 0x00, 0x0A, 0x00, 0x14, 0x01};
  EXPECT_EQ(Block({{5, {{2, {{7, 10, 20, 1}}}}}}), bytes);
  mgr->SetTerritoryData(1, 32, 32, bytes);
  const auto* b = At(1, 10, 20);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->bid, 7u);
  EXPECT_EQ(b->aid, 5);
  EXPECT_EQ(b->buildingType, 2);
  EXPECT_EQ(b->state, static_cast<uint8_t>(State::Active));
  // A short block is parsed at once; the mask is unlocked and dirty.
  EXPECT_FALSE(mgr->IsParsing());
  EXPECT_FALSE(scene.mask->IsLocked());
  EXPECT_TRUE(scene.mask->IsDirty());
}

TEST_F(TerritoryManagerTest, FiveHundredBuildingsAFrame) {
  Build();
  mgr->SetTerritoryData(1, 32, 32, ManyBuildings(9, 1001));
  EXPECT_EQ(Count(1), 500u);
  EXPECT_TRUE(mgr->IsParsing());
  EXPECT_TRUE(scene.mask->IsLocked());
  Step();
  EXPECT_EQ(Count(1), 1000u);
  Step();
  EXPECT_EQ(Count(1), 1001u);
  EXPECT_FALSE(mgr->IsParsing());
  EXPECT_FALSE(scene.mask->IsLocked());
}

TEST_F(TerritoryManagerTest, ASecondBlockOfAWaitingKingdomTakesTheFirstsPlace) {
  Build();
  mgr->SetTerritoryData(1, 32, 32, ManyBuildings(9, 600));
  mgr->SetTerritoryData(2, 32, 32, ManyBuildings(9, 3, 100));
  mgr->SetTerritoryData(3, 32, 32, ManyBuildings(9, 1));
  mgr->SetTerritoryData(2, 32, 32, ManyBuildings(9, 5, 200));
  EXPECT_EQ(mgr->WaitingKingdoms(), (std::vector<int32_t>{2, 3}));
  Step();
  EXPECT_FALSE(mgr->IsParsing());
  EXPECT_EQ(Count(2), 5u);
  const TerritoryManager::KingdomData* k2 = nullptr;
  ASSERT_TRUE(mgr->FindKingdom(2, k2));
  EXPECT_TRUE(k2->buildingIds.contains(200));
  EXPECT_FALSE(k2->buildingIds.contains(100));
  // Kingdoms in the order first seen: 2 before 3.
  ASSERT_EQ(mgr->KingdomDatas().size(), 3u);
  EXPECT_EQ(mgr->KingdomDatas()[1].first, 2);
  EXPECT_EQ(mgr->KingdomDatas()[2].first, 3);
}

TEST_F(TerritoryManagerTest, ABlockForTheKingdomBeingParsedStopsItAndComesAfterThoseWaiting) {
  Build();
  mgr->SetTerritoryData(1, 32, 32, ManyBuildings(9, 600));
  mgr->SetTerritoryData(2, 32, 32, ManyBuildings(9, 600, 1000));
  ASSERT_EQ(mgr->CurrentFillKid(), 1);
  mgr->SetTerritoryData(1, 32, 32, ManyBuildings(7, 2, 50));
  // The new routine takes kingdom 2 at once; kingdom 1 keeps its partly parsed data until its turn.
  EXPECT_EQ(mgr->CurrentFillKid(), 2);
  EXPECT_EQ(mgr->WaitingKingdoms(), (std::vector<int32_t>{1}));
  EXPECT_EQ(Count(1), 500u);
  Step(3);
  EXPECT_FALSE(mgr->IsParsing());
  EXPECT_EQ(Count(1), 2u);
  EXPECT_EQ(At(1, 0, 0)->aid, 7);
  EXPECT_EQ(Count(2), 600u);
}

TEST_F(TerritoryManagerTest, SingleChangesWaitForTheirKingdomsBlockInOrder) {
  Build();
  mgr->SetTerritoryData(1, 32, 32, ManyBuildings(9, 600));
  mgr->AddBuilding(1, 4, 9000, 0, 1, 50, 50);
  EXPECT_EQ(At(1, 50, 50), nullptr);  // held back
  mgr->UpdateBuilding(1, 0, 0, 2);
  mgr->AddBuilding(1, 4, 9001, 0, 1, 51, 51);
  mgr->RemoveBuilding(1, 51, 51);
  mgr->AddBuilding(5, 4, 1, 0, 1, 3, 3);  // a kingdom without a block: applied at the end
  Step();
  ASSERT_NE(At(1, 50, 50), nullptr);
  EXPECT_EQ(At(1, 50, 50)->bid, 9000u);
  EXPECT_EQ(At(1, 0, 0)->state, 2);
  EXPECT_EQ(At(1, 51, 51), nullptr);
  EXPECT_NE(At(5, 3, 3), nullptr);

  // A new block drops the kingdom's queued changes.
  mgr->SetTerritoryData(2, 32, 32, ManyBuildings(9, 600));
  mgr->AddBuilding(3, 4, 1, 0, 1, 7, 7);
  mgr->SetTerritoryData(3, 32, 32, ManyBuildings(9, 1, 77));
  Step();
  EXPECT_EQ(At(3, 7, 7), nullptr);
  EXPECT_EQ(Count(3), 1u);

  // Idle: applied at once; removing or updating nothing marks nothing.
  Step(2);
  mgr->AddBuilding(3, 4, 2, 0, 1, 8, 8);
  EXPECT_NE(At(3, 8, 8), nullptr);
  EXPECT_TRUE(scene.mask->IsDirty());
  Step(3);
  ASSERT_FALSE(scene.mask->IsDirty());
  mgr->RemoveBuilding(3, 9, 9);
  mgr->UpdateBuilding(4, 8, 8, 1);
  EXPECT_FALSE(scene.mask->IsDirty());
}

TEST_F(TerritoryManagerTest, FieldWidthsApplyToLaterBlocksAndAZeroWidthReadsZero) {
  Build();
  TerritoryManager::DataFieldSize f;
  f.x = 0;
  f.aid = 8;
  f.bid = 4;
  mgr->SetDataFieldSize(f.aCount, f.aid, f.gCount, f.buildingType, f.buildingCount, f.bid, f.x, f.z, f.state);
  mgr->SetTerritoryData(1, 32, 32, Block({{1LL << 40, {{3, {{1, 9, 4, 1}, {2, 9, 5, 1}, {0x10000, 9, 6, 2}}}}}}, f));
  EXPECT_EQ(Count(1), 3u);
  for (int z = 4; z <= 6; ++z) {
    ASSERT_NE(At(1, 0, z), nullptr) << z;
    EXPECT_EQ(At(1, 0, z)->aid, 1LL << 40);
  }
  EXPECT_EQ(At(1, 0, 6)->bid, 0x10000u);
}

TEST_F(TerritoryManagerTest, TruncatedAndRepeatedEntriesLeaveTheMaskUnlockedAndTheLaterBuilding) {
  Build();
  // Repeated id (7) and repeated cell (3, 3): the later entry replaces the earlier in both maps.
  mgr->SetTerritoryData(1, 32, 32, Block({{5, {{0, {{7, 1, 1, 1}, {7, 2, 2, 2}, {8, 3, 3, 1}, {9, 3, 3, 2}}}}}}));
  EXPECT_EQ(Count(1), 2u);
  EXPECT_EQ(At(1, 1, 1), nullptr);
  EXPECT_EQ(At(1, 2, 2)->bid, 7u);
  EXPECT_EQ(At(1, 3, 3)->bid, 9u);
  EXPECT_FALSE(scene.mask->IsLocked());

  // Counts running past the end: what was read whole stays, the cut building is not added.
  std::vector<uint8_t> cut = Block({{5, {{0, {{1, 4, 4, 1}, {2, 5, 5, 1}, {3, 6, 6, 1}}}}}});
  cut.resize(cut.size() - 3);
  errors.clear();
  mgr->SetTerritoryData(2, 32, 32, cut);
  EXPECT_EQ(Count(2), 2u);
  EXPECT_EQ(At(2, 6, 6), nullptr);
  EXPECT_FALSE(mgr->IsParsing());
  EXPECT_FALSE(scene.mask->IsLocked());
  EXPECT_TRUE(scene.mask->IsDirty());
  EXPECT_EQ(errors.size(), 1u);

  // AddBuilding with an id standing elsewhere moves it.
  mgr->AddBuilding(1, 5, 9, 0, 1, 10, 10);
  EXPECT_EQ(At(1, 3, 3), nullptr);
  EXPECT_EQ(At(1, 10, 10)->bid, 9u);
  EXPECT_EQ(Count(1), 2u);
}

TEST_F(TerritoryManagerTest, ColoursPrioritiesAndTheReverseMapping) {
  Build();
  WorldDataHelper::Data.AllianceId = 100;
  EXPECT_EQ(mgr->GetColorIndex(61, 1), 13);
  EXPECT_EQ(mgr->GetColorByte(61, 1), 52);
  EXPECT_FLOAT_EQ(mgr->GetColorFloat(61, 1), 0.2109375f);
  EXPECT_FLOAT_EQ(mgr->GetColor(61, 1).r, 0.2109375f);
  EXPECT_EQ(mgr->GetColorIndex(100, 1), 2);
  EXPECT_EQ(mgr->GetColorByte(100, 1), 8);
  EXPECT_EQ(mgr->GetColorIndex(-3, 1), 0);  // a negative id has no colour band
  const std::vector<std::pair<uint8_t, int32_t>> others = {{0, 1}, {2, 3}, {3, 4}, {4, 5}, {5, 0}, {200, 0}};
  for (const auto& [state, index] : others) EXPECT_EQ(mgr->GetColorIndex(61, state), index) << int{state};
  EXPECT_EQ(mgr->GetColorByte(0, 3), 16);
  EXPECT_EQ(mgr->GetColorByte(0, 4), 20);

  EXPECT_EQ(TerritoryManager::GetStateFromColorIndex(0), State::Active);
  EXPECT_EQ(TerritoryManager::GetStateFromColorIndex(40), State::Active);
  EXPECT_EQ(TerritoryManager::GetStateFromColorIndex(3), State::Inactive);
  EXPECT_EQ(TerritoryManager::GetStateFromColorIndex(5), State::CannotPlace);
  EXPECT_EQ(TerritoryManager::GetStateFromColorValue(52), State::Active);
  EXPECT_EQ(TerritoryManager::GetStateFromColorValue(12 + 2), State::Inactive);  // low bits ignored

  EXPECT_EQ(mgr->GetStateFillPriority(State::Active), 1);
  EXPECT_EQ(mgr->GetStateFillPriority(State::Invalid), 2);
  EXPECT_EQ(mgr->GetStateFillPriority(State::Inactive), 3);
  EXPECT_EQ(mgr->GetStateFillPriority(State::Placeable), 2147483647);
  mgr->SetStateFillPriority(3, 0);
  EXPECT_EQ(mgr->GetStateFillPriority(uint8_t{3}), 0);
}

// The remainder of a negative id keeps its sign: it would land on a state's index or in
// another alliance's band. Such an id gets no colour and one warning.
TEST_F(TerritoryManagerTest, ANegativeAllianceIdGetsNoColourAndOneWarning) {
  Build();
  WorldDataHelper::Data.AllianceId = 100;
  const int64_t ids[] = {-1, -3, -56, -61, std::numeric_limits<int64_t>::min()};
  m_log.Clear();
  for (int twice = 0; twice < 2; ++twice) {
    for (const int64_t aid : ids) {
      EXPECT_EQ(mgr->GetColorIndex(aid, 1), 0) << aid;
      EXPECT_EQ(mgr->GetColorByte(aid, 1), 0) << aid;
    }
  }
  EXPECT_EQ(m_log.Count(engine::LogType::Warning), std::size(ids));
  // Other states and non-negative ids are as before.
  EXPECT_EQ(mgr->GetColorIndex(-3, 2), 3);
  EXPECT_EQ(mgr->GetColorIndex(0, 1), 8);
  EXPECT_EQ(mgr->GetColorIndex(std::numeric_limits<int64_t>::max(), 1), 7 + 8);
  EXPECT_EQ(m_log.Count(engine::LogType::Warning), std::size(ids));
}

TEST_F(TerritoryManagerTest, StrongholdCellsAndTowers) {
  mf::MapDescription m = map_testing::WorldMap(64);
  m.SetCell(1, 1, static_cast<uint8_t>(MapMaskType::Building));
  m.SetCell(2, 1, static_cast<uint8_t>(MapMaskType::Forbidden));
  m.SetCell(3, 1, static_cast<uint8_t>(MapMaskType::Black));
  m.SetCell(4, 1, static_cast<uint8_t>(MapMaskType::Tower));
  Build(m);
  for (int x = 1; x <= 3; ++x) {
    EXPECT_TRUE(mgr->IsInStronghold(x, 1, true)) << x;
    EXPECT_TRUE(mgr->IsInStronghold(x + 64, 1 - 64, false)) << x;  // wrapped into the map
  }
  EXPECT_FALSE(mgr->IsInStronghold(4, 1, true));
  EXPECT_TRUE(mgr->IsInStronghold(4, 1, false));
  EXPECT_FALSE(mgr->IsInStronghold(5, 1, false));
  EXPECT_TRUE(mgr->IsInMap(0, 63));
  EXPECT_FALSE(mgr->IsInMap(64, 0));
  EXPECT_TRUE(mgr->IsInMap(0, 63, 0, 63));
  EXPECT_FALSE(mgr->IsInMap(0, 64, 0, 1));
}

TEST_F(TerritoryManagerTest, TheZoomBlendMovesOnlyBeyondAHundredth) {
  Build();  // levels 1 to 5: camera sizes 10 to 40
  EXPECT_FLOAT_EQ(engine::Shader::GetGlobalFloat("_TerritoryInnerLerp"), 0.0f);
  mgr->UpdateZoom(25.0f);
  EXPECT_FLOAT_EQ(mgr->Lerp(), 0.5f);
  EXPECT_FLOAT_EQ(engine::Shader::GetGlobalFloat("_TerritoryInnerLerp"), 0.5f);
  mgr->UpdateZoom(25.2f);  // under 0.01: not moved
  EXPECT_FLOAT_EQ(mgr->Lerp(), 0.5f);
  mgr->UpdateZoom(100.0f);
  EXPECT_FLOAT_EQ(engine::Shader::GetGlobalFloat("_TerritoryInnerLerp"), 1.0f);
  scene.territory->gameObject()->SetActive(false);
  mgr->UpdateZoom(10.0f);
  EXPECT_FLOAT_EQ(mgr->Lerp(), 1.0f);
}

}  // namespace
