// The world state and fog of war: chunk bit layout, the script's fog table,
// events per layer change, fog-revealing buildings (byte list, one by one,
// deferred and immediate clears) and the exploration test.
#include "worldmap/world/WorldDataHelper.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <tuple>
#include <vector>

#include "boot/ModuleManager.h"
#include "core/TimerModule.h"
#include "luabind/State.h"
#include "worldmap/MapFixture.h"

namespace {

using namespace Lumora::GameFramework;

struct FogEvent {
  int32_t cx, cz;
  bool dissolve;
  FogUpdateFlag flag;
  bool checkMask;
  bool operator==(const FogEvent&) const = default;
};

// A world of width cells with fog chunks of one cell (so cells and chunks
// coincide) unless told otherwise; records every fog event.
class WorldDataTest : public map_testing::MapFilesTest {
 protected:
  void SetUp() override {
    MapFilesTest::SetUp();
    WorldDataDefine::onFogUpdate.AddListener([this](int32_t cx, int32_t cz, bool d, FogUpdateFlag f, bool c) {
      events.push_back({cx, cz, d, f, c});
    });
    WorldDataDefine::onFogInit.AddListener([this] { ++fogInits; });
  }
  void World(int width) {
    auto m = map_testing::SampleMap();
    m.width = width;
    WriteAll(m);
  }
  // The fog table from a Lua expression.
  std::shared_ptr<LuaTable> Table(const std::string& expr) {
    lua.DoString("__t = " + expr);
    return lua.GetTable("__t");
  }
  void FogAll(int width = 640, int grid = 1, int count = 5) {
    World(width);
    WorldDataHelper::InitData(grid, count);
    WorldDataHelper::m_fogCount = 1;  // as if a fog table had arrived: IsNeedFog
  }
  static uint32_t Value(int cx, int cz) { return WorldDataHelper::Data.ChunkValue(cx, cz); }

  cobalt::lua::State lua;
  std::vector<FogEvent> events;
  int fogInits = 0;
};

TEST_F(WorldDataTest, ChunkBitsLieFourToAChunkEightToAWordWithBitEightAlwaysSet) {
  World(640);
  WorldDataHelper::InitData(1, 5);
  const WorldData& d = WorldDataHelper::Data;
  EXPECT_EQ(d.FogLineCount, 640);
  EXPECT_EQ(d.FogMasks.size(), 51200u);
  WorldDataHelper::SetFog(3, 1, false, FogLayer::Clear, true);
  WorldDataHelper::SetFog(3, 1, false, FogLayer::Alliance, true);
  WorldDataHelper::SetFog(3, 1, false, FogLayer::Army, true);
  // Chunk 643: word 80, bits 12 to 15; only bit 8 of the chunk stays.
  EXPECT_EQ(d.FogMasks[80], 0xFFFF8FFFu);
  EXPECT_EQ(Value(3, 1), 8u);
  EXPECT_FALSE(WorldDataHelper::HasFog(3, 1));
  EXPECT_TRUE(WorldDataHelper::HasFog(4, 1));
  // Outside the grid nothing changes and nothing is fogged or explorable.
  WorldDataHelper::SetFog(640, 0, false, FogLayer::Clear, false);
  WorldDataHelper::SetFog(-1, 0, false, FogLayer::Clear, false);
  EXPECT_TRUE(events.empty());
  for (auto [x, z] : {std::pair{-1, 0}, {0, -1}, {640, 5}, {5, 640}}) {
    EXPECT_FALSE(WorldDataHelper::HasFog(x, z)) << x << "," << z;
    EXPECT_FALSE(WorldDataHelper::IsCanExplore(x, z)) << x << "," << z;
  }
}

TEST_F(WorldDataTest, NoMasksMeansNoFog) {
  EXPECT_FALSE(WorldDataHelper::HasFog(0, 0));
  EXPECT_FALSE(WorldDataHelper::IsNeedFog());
  WorldDataHelper::SetFog(0, 0, true, FogLayer::Clear, false);
  EXPECT_TRUE(events.empty());
}

TEST_F(WorldDataTest, GridOfZeroOrLessIsRefusedAndCreatesNothing) {
  World(640);
  for (int grid : {0, -3}) {
    EXPECT_THROW(WorldDataHelper::InitData(grid, 5), std::invalid_argument);
    EXPECT_THROW(WorldDataHelper::SetFogData(grid, 5, Table("{}")), std::invalid_argument);
  }
  EXPECT_FALSE(WorldDataHelper::Data.FogMasksCreated);
  EXPECT_FALSE(WorldDataHelper::m_isFogInited);
  EXPECT_EQ(fogInits, 0);
}

TEST_F(WorldDataTest, InitDataKeepsTheFirstSizesAndFogsEverythingAgain) {
  World(640);
  WorldDataHelper::InitData(2, 5);
  WorldDataHelper::SetFog(1, 1, false, FogLayer::Clear, true);
  WorldDataHelper::InitData(4, 8);
  EXPECT_EQ(WorldDataHelper::Data.FogGridPreLine, 2);
  EXPECT_EQ(WorldDataHelper::Data.FogCountPreLine, 5);
  EXPECT_EQ(WorldDataHelper::Data.FogLineCount, 320);
  EXPECT_EQ(Value(1, 1), 15u);
  EXPECT_EQ(WorldDataHelper::m_fogCount, 320 * 320);
}

TEST_F(WorldDataTest, LayerChangesRaiseEventsOnlyWhenTheChunkIsLeftFoggedOrDissolves) {
  FogAll();
  using E = FogEvent;
  constexpr auto All = FogUpdateFlag::All;
  // Clearing one layer of a fogged chunk dissolves it; clearing a second one raises nothing.
  WorldDataHelper::SetFog(2, 2, false, FogLayer::Army, false);
  WorldDataHelper::SetFog(2, 2, false, FogLayer::Alliance, false);
  EXPECT_EQ(events, (std::vector<E>{{2, 2, true, All, true}}));
  // Revealed by army and alliance: fogged again only once both have withdrawn.
  events.clear();
  WorldDataHelper::SetFog(2, 2, true, FogLayer::Army, false);
  EXPECT_TRUE(events.empty());
  WorldDataHelper::SetFog(2, 2, true, FogLayer::Alliance, false);
  EXPECT_EQ(events, (std::vector<E>{{2, 2, false, All, true}}));
  // Setting a layer that is already set on a fogged chunk still tells the listener.
  events.clear();
  WorldDataHelper::SetFog(2, 2, true, FogLayer::Clear, false);
  EXPECT_EQ(events, (std::vector<E>{{2, 2, false, All, true}}));
  // Init mode changes bits without events.
  events.clear();
  WorldDataHelper::SetFog(2, 2, false, FogLayer::Clear, true);
  WorldDataHelper::SetFog(2, 2, true, FogLayer::Clear, true);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(Value(2, 2), 15u);
}

TEST_F(WorldDataTest, FogTableGroupsLandWhereTheirKeysPlaceThem) {
  World(640);
  struct Case {
    const char* table;
    std::vector<std::pair<int, int>> explored;  // of the 5 × 5 group at the origin below
    int gx, gz;
  };
  const std::vector<Case> cases = {
      {"{ nodes = { [3] = { grids = 5 } } }", {{0, 0}, {0, 2}}, 0, 0},
      {"{ nodes = { [1] = { grids = 5 } } }", {{0, 0}, {0, 2}}, 320, 320},
      {"{ nodes = { [2] = { grids = 5 } } }", {{0, 0}, {0, 2}}, 0, 320},
      {"{ nodes = { [4] = { nodes = { [1] = { grids = 6 } } } } }", {{0, 1}, {0, 2}}, 480, 160},
      // bit j + i × 5: bit 5 is chunk (1, 0)
      {"{ grids = 32 }", {{1, 0}}, 0, 0},
      // Keys outside 1 to 4 and values that are not tables add nothing.
      {"{ nodes = { [0] = { grids = 1 }, [5] = { grids = 1 }, [3] = 7 } }", {}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    WorldDataHelper::SetFogData(1, 5, Table(c.table));
    for (int i = -1; i <= 5; ++i) {
      for (int j = -1; j <= 5; ++j) {
        const bool listed =
            std::find(c.explored.begin(), c.explored.end(), std::pair{i, j}) != c.explored.end();
        const int cx = c.gx + i, cz = c.gz + j;
        if (cx < 0 || cz < 0) continue;
        EXPECT_EQ(WorldDataHelper::HasFog(cx, cz), !listed) << cx << "," << cz;
      }
    }
  }
  EXPECT_TRUE(events.empty());  // the table is applied in init mode
  EXPECT_EQ(fogInits, static_cast<int>(cases.size()));
}

// Fields of other kinds read as a table handle reads them: boxed integers
// are masks, other non-numbers are not, only true clears, and a value with
// no native form stops the table where it lies (what came before stays) and
// leaves the Lua stack as it was.
TEST_F(WorldDataTest, FogTableFieldsOfOtherKinds) {
  World(640);
  struct Case {
    const char* table;
    bool originExplored;  // chunk (0, 0), bit 0 of the group at the origin
    bool throws;
  };
  const Case cases[] = {
      {"{ grids = 1LL }", true, false},
      {"{ grids = '1' }", false, false},
      {"{ grids = true, nodes = { [3] = { grids = 1 } } }", true, false},
      {"{ all_clear = 1, grids = 1 }", true, false},
      {"{ all_clear = 'true' }", false, false},
      {"{ nodes = { [3] = { all_clear = 0, nodes = { [3] = { grids = 1.9 } } } } }", true, false},
      {"{ nodes = { [3] = { grids = 1 }, [4] = coroutine.create(print) } }", true, true},
      {"{ grids = coroutine.create(print) }", false, true},
  };
  lua_State* L = lua.L();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    const auto table = Table(c.table);
    const int top = lua_gettop(L);
    if (c.throws) {
      EXPECT_THROW(WorldDataHelper::SetFogData(1, 5, table), cobalt::lua::ArgumentError);
    } else {
      WorldDataHelper::SetFogData(1, 5, table);
    }
    EXPECT_EQ(lua_gettop(L), top);
    EXPECT_EQ(WorldDataHelper::HasFog(0, 0), !c.originExplored);
    EXPECT_TRUE(WorldDataHelper::HasFog(1, 0));
  }
}

TEST_F(WorldDataTest, AllClearNodesAndRoot) {
  World(640);
  WorldDataHelper::SetFogData(1, 5, Table("{ nodes = { [3] = { nodes = { [3] = { all_clear = true } } } } }"));
  EXPECT_FALSE(WorldDataHelper::HasFog(0, 0));
  EXPECT_FALSE(WorldDataHelper::HasFog(159, 159));
  EXPECT_TRUE(WorldDataHelper::HasFog(160, 0));
  // m_fogCount counts the grid, not what the table revealed.
  EXPECT_EQ(WorldDataHelper::m_fogCount, 640 * 640);
  EXPECT_TRUE(WorldDataHelper::IsNeedFog());
  // "all_clear" false counts as absent.
  WorldDataHelper::SetFogData(1, 5, Table("{ all_clear = false, grids = 1 }"));
  EXPECT_FALSE(WorldDataHelper::HasFog(0, 0));
  EXPECT_TRUE(WorldDataHelper::HasFog(0, 1));
  EXPECT_EQ(WorldDataHelper::m_fogCount, 640 * 640 + 25);
}

TEST_F(WorldDataTest, AllClearRootMakesNoMasksAndIsForGood) {
  World(640);
  WorldDataHelper::SetFogData(1, 5, Table("{ all_clear = true }"));
  EXPECT_FALSE(WorldDataHelper::Data.FogMasksCreated);
  EXPECT_FALSE(WorldDataHelper::IsNeedFog());
  EXPECT_TRUE(WorldDataHelper::IsAllClear());
  EXPECT_EQ(fogInits, 1);
  WorldDataHelper::SetFogData(1, 5, Table("{ grids = 0 }"));
  EXPECT_FALSE(WorldDataHelper::Data.FogMasksCreated);
  EXPECT_FALSE(WorldDataHelper::HasFog(3, 3));
  EXPECT_EQ(fogInits, 2);
}

TEST_F(WorldDataTest, GroupUpdatesAndAreaClearsRaiseEventsAndCountDown) {
  FogAll(640, 2, 5);  // 320 chunks a side, chunks of 2 cells
  WorldDataHelper::m_fogCount = 100;
  WorldDataHelper::UpdateFogGroup(10, 10, 1 | (1 << 24));  // chunks (10, 10) and (14, 14)
  // The two explored chunks dissolve; the 23 others are told they are still fogged.
  ASSERT_EQ(events.size(), 25u);
  EXPECT_EQ(events.front(), (FogEvent{10, 10, true, FogUpdateFlag::All, true}));
  EXPECT_EQ(events.back(), (FogEvent{14, 14, true, FogUpdateFlag::All, true}));
  EXPECT_EQ(events[1], (FogEvent{10, 11, false, FogUpdateFlag::All, true}));
  // Every chunk of the group whose Clear bit was set counts down, explored or not.
  EXPECT_EQ(WorldDataHelper::m_fogCount, 75);
  WorldDataHelper::UpdateFogGroup(10, 10, 0);
  EXPECT_EQ(WorldDataHelper::m_fogCount, 52);

  // Cells (3, 3) to (6, 6): chunks 1 to ceil(6 / 2) = 3 both ways.
  const FogChunkRange r = WorldDataHelper::CalcFogArea(3, 3, 6, 6);
  EXPECT_EQ(std::tie(r.xMin, r.zMin, r.xMax, r.zMax), std::make_tuple(1, 1, 3, 3));
  const FogChunkRange clamped = WorldDataHelper::CalcFogArea(-10, 630, 700, 900);
  EXPECT_EQ(std::tie(clamped.xMin, clamped.zMin, clamped.xMax, clamped.zMax), std::make_tuple(0, 315, 319, 319));
  const FogChunkRange empty = WorldDataHelper::CalcFogArea(20, 20, 10, 10);
  EXPECT_LT(empty.xMax, empty.xMin);
  events.clear();
  WorldDataHelper::ClearFogArea(3, 3, 6, 6);
  EXPECT_EQ(events.size(), 9u);
  EXPECT_FALSE(WorldDataHelper::HasFog(2, 2));
  EXPECT_FALSE(WorldDataHelper::HasFog(7, 7));
  EXPECT_TRUE(WorldDataHelper::HasFog(8, 8));
  events.clear();
  WorldDataHelper::ClearFogArea(20, 20, 10, 10);
  EXPECT_TRUE(events.empty());
}

TEST_F(WorldDataTest, ExplorableWhenTheGroupOrAChunkNextToItIsRevealed) {
  FogAll(640, 1, 5);
  EXPECT_FALSE(WorldDataHelper::IsCanExplore(12, 12));
  // The ring around the group (10..14) counts: chunk (15, 9) is next to it.
  WorldDataHelper::SetFog(15, 9, false, FogLayer::Alliance, true);
  EXPECT_TRUE(WorldDataHelper::IsCanExplore(12, 12));
  EXPECT_FALSE(WorldDataHelper::IsCanExplore(22, 12));
  // An army alone does not make land explorable.
  WorldDataHelper::SetFog(100, 100, false, FogLayer::Army, true);
  EXPECT_FALSE(WorldDataHelper::IsCanExplore(100, 100));
  // At the map's edge the border beyond it is skipped.
  EXPECT_FALSE(WorldDataHelper::IsCanExplore(638, 638));
  WorldDataHelper::SetFog(634, 639, false, FogLayer::Clear, true);
  EXPECT_TRUE(WorldDataHelper::IsCanExplore(638, 638));
  EXPECT_FALSE(WorldDataHelper::IsCanExplore(0, 639));
}

TEST_F(WorldDataTest, KingdomAllianceAndBuildingSizes) {
  int kingdoms = 0, alliances = 0;
  WorldDataDefine::onKingdomChange.AddListener([&] { ++kingdoms; });
  WorldDataDefine::onAllianceChange.AddListener([&] { ++alliances; });
  WorldDataHelper::SetKingdomId(7);
  WorldDataHelper::SetKingdomId(7);
  WorldDataHelper::SetAllianceId(9);
  WorldDataHelper::SetAllianceId(9);
  EXPECT_EQ(kingdoms, 1);
  EXPECT_EQ(alliances, 2);
  EXPECT_EQ(WorldDataHelper::Data.AllianceId, 9);

  const WorldBuildingInfo unknown = WorldDataHelper::GetBuildingInfo(42);
  EXPECT_EQ(std::tie(unknown.buildingSize, unknown.fogSize, unknown.fogHalfSize, unknown.areaHalfSize,
                     unknown.areaSize),
            std::make_tuple(1, 3, 1, 3, 7));
  WorldDataHelper::SetBuildingInfo(5, 2, 7, 0);
  const WorldBuildingInfo noArea = WorldDataHelper::GetBuildingInfo(5);
  EXPECT_EQ(std::tie(noArea.fogHalfSize, noArea.areaHalfSize, noArea.areaSize), std::make_tuple(2, 0, 0));
  WorldDataHelper::SetBuildingInfo(5, 2, 7, 4);
  WorldDataHelper::SetBuildingInfo(5, 2, 7, 0);
  EXPECT_EQ(WorldDataHelper::GetBuildingInfo(5).areaSize, 10);
}

TEST_F(WorldDataTest, BuildingByteListRevealsEachFogSquare) {
  FogAll();
  const std::vector<uint8_t> bytes = {0x01, 0x04, 0x00, 0x01, 0x00, 0x64, 0x00, 0xC8};
  WorldDataHelper::SetFogBuildingData(bytes, false);
  EXPECT_EQ(WorldDataHelper::Data.Buildings[4], (std::set<int32_t>{100 + 200 * 640}));
  // Default sizes: fog square from (99, 199) to (102, 202).
  EXPECT_EQ(events.size(), 16u);
  for (int x = 98; x <= 103; ++x) {
    for (int z = 198; z <= 203; ++z) {
      const bool inside = x >= 99 && x <= 102 && z >= 199 && z <= 202;
      EXPECT_EQ(WorldDataHelper::HasFog(x, z), !inside) << x << "," << z;
    }
  }
  // Immediate: the same in init mode, no events.
  events.clear();
  WorldDataHelper::SetFogBuildingData(std::vector<uint8_t>{0x01, 0x02, 0x00, 0x01, 0x00, 0x0A, 0x00, 0x0A}, true);
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(WorldDataHelper::HasFog(10, 10));
}

TEST_F(WorldDataTest, TruncatedByteListFailsAndKeepsWhatWasApplied) {
  FogAll();
  const std::vector<uint8_t> bytes = {0x01, 0x04, 0x00, 0x02, 0x00, 0x0A, 0x00, 0x0A, 0x00, 0x30};
  EXPECT_THROW(WorldDataHelper::SetFogBuildingData(bytes, true), std::out_of_range);
  EXPECT_EQ(WorldDataHelper::Data.Buildings[4].size(), 1u);
  EXPECT_FALSE(WorldDataHelper::HasFog(10, 10));
}

TEST_F(WorldDataTest, BuildingsOneByOneAndImmediateClears) {
  FogAll();
  WorldDataHelper::AddFogBuilding(1, 10, 10);  // chunks 9..12
  WorldDataHelper::AddFogBuilding(2, 12, 12);  // chunks 11..14
  EXPECT_FALSE(WorldDataHelper::HasFog(11, 11));
  // A cell not listed changes nothing.
  events.clear();
  WorldDataHelper::RemoveFogBuilding(1, 50, 50);
  WorldDataHelper::RemoveFogBuilding(3, 10, 10);
  EXPECT_TRUE(events.empty());
  // The overlap stays revealed by the other type.
  WorldDataHelper::RemoveFogBuilding(1, 10, 10);
  EXPECT_EQ(events.size(), 16u - 4u);
  EXPECT_TRUE(WorldDataHelper::HasFog(10, 10));
  EXPECT_FALSE(WorldDataHelper::HasFog(11, 11));
  // Immediate clear: fogged again in init mode, onFogInit once.
  events.clear();
  fogInits = 0;
  WorldDataHelper::ClearFogBuilding(2, true);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(fogInits, 1);
  EXPECT_TRUE(WorldDataHelper::HasFog(12, 12));
  EXPECT_TRUE(WorldDataHelper::Data.Buildings[2].empty());
  // Clear all: one onFogInit for everything restored, none when nothing was listed.
  WorldDataHelper::AddFogBuilding(1, 30, 30);
  WorldDataHelper::AddFogBuilding(2, 40, 40);
  fogInits = 0;
  WorldDataHelper::ClearAllFogBuilding(true);
  EXPECT_EQ(fogInits, 1);
  EXPECT_TRUE(WorldDataHelper::HasFog(30, 30));
  EXPECT_TRUE(WorldDataHelper::HasFog(40, 40));
  WorldDataHelper::ClearAllFogBuilding(true);
  EXPECT_EQ(fogInits, 1);
}

// A building listed beyond the map's edge is kept by its wrapped cell: it reveals around that
// cell, and a removal or a clear of its type fogs exactly that again.
TEST_F(WorldDataTest, ABuildingBeyondTheEdgeIsRevealedAndFoggedAgainAtItsWrappedCell) {
  struct Case {
    int x, z;          // as listed
    int wrappedX, wrappedZ;
  };
  const auto fogged = [](int x0, int z0, int x1, int z1) {
    int open = 0;
    for (int z = z0; z <= z1; ++z) {
      for (int x = x0; x <= x1; ++x) open += WorldDataHelper::HasFog(x, z) ? 0 : 1;
    }
    return open;
  };
  for (const Case c : {Case{645, 10, 5, 10}, Case{-3, 10, 637, 10}, Case{10, 650, 10, 10}}) {
    for (const bool byClear : {false, true}) {
      SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.z) + (byClear ? " cleared" : " removed"));
      FogAll();
      WorldDataHelper::Data.Buildings.clear();
      WorldDataHelper::AddFogBuilding(1, c.x, c.z);
      // Default sizes: the fog square from one before the cell to two after it.
      EXPECT_FALSE(WorldDataHelper::HasFog(c.wrappedX, c.wrappedZ));
      EXPECT_EQ(fogged(0, 0, 639, 639), 16);
      if (byClear) {
        WorldDataHelper::ClearFogBuilding(1, true);
      } else {
        WorldDataHelper::RemoveFogBuilding(1, c.x, c.z);
      }
      EXPECT_EQ(fogged(0, 0, 639, 639), 0);
    }
  }
}

TEST_F(WorldDataTest, DeferredClearShowsEffectsAtOnceAndRestoresHalfASecondLater) {
  ModuleManager::Instance().Add<TimerModule>(true);
  TimerModule* timers = TimerModule::Instance();
  ASSERT_NE(timers, nullptr);
  FogAll();
  WorldDataHelper::worldMapControllerCount = 1;
  WorldDataHelper::AddFogBuilding(3, 10, 10);  // chunks 9..12
  WorldDataHelper::SetFog(9, 9, false, FogLayer::Clear, true);  // explored: no restore effect there
  events.clear();
  WorldDataHelper::ClearFogBuilding(3, false);
  EXPECT_EQ(events.size(), 15u);
  for (const FogEvent& e : events) {
    EXPECT_EQ(e.flag, FogUpdateFlag::Effect);
    EXPECT_FALSE(e.dissolve);
    EXPECT_FALSE(e.checkMask);
  }
  EXPECT_EQ(WorldDataHelper::m_delayClearBuildingTypes, (std::set<int32_t>{3}));
  EXPECT_FALSE(WorldDataHelper::HasFog(10, 10));
  fogInits = 0;
  timers->Update(0.3f);
  WorldDataHelper::ClearFogBuilding(3, false);  // does not push the restore back
  timers->Update(0.15f);
  EXPECT_FALSE(WorldDataHelper::HasFog(10, 10));
  EXPECT_EQ(fogInits, 0);
  timers->Update(0.06f);
  EXPECT_TRUE(WorldDataHelper::HasFog(10, 10));
  EXPECT_EQ(fogInits, 1);
  EXPECT_TRUE(WorldDataHelper::m_delayClearBuildingTypes.empty());
  EXPECT_TRUE(WorldDataHelper::Data.Buildings[3].empty());
  EXPECT_EQ(timers->TimerCount(), 0u);
}

TEST_F(WorldDataTest, PendingRestoreIsCancelledByInitDataOrByListingTheTypeAgain) {
  ModuleManager::Instance().Add<TimerModule>(true);
  TimerModule* timers = TimerModule::Instance();
  FogAll();
  WorldDataHelper::worldMapControllerCount = 1;
  WorldDataHelper::AddFogBuilding(3, 10, 10);
  WorldDataHelper::ClearFogBuilding(3, false);
  EXPECT_EQ(timers->TimerCount(), 1u);
  WorldDataHelper::SetFogBuildingData(std::vector<uint8_t>{0x01, 0x03, 0x00, 0x01, 0x00, 0x0A, 0x00, 0x0A}, true);
  EXPECT_EQ(timers->TimerCount(), 0u);
  EXPECT_TRUE(WorldDataHelper::m_delayClearBuildingTypes.empty());

  WorldDataHelper::ClearFogBuilding(3, false);
  EXPECT_EQ(timers->TimerCount(), 1u);
  WorldDataHelper::InitData(1, 5);
  EXPECT_EQ(timers->TimerCount(), 0u);
  EXPECT_EQ(WorldDataHelper::Data.Buildings[3].size(), 1u);  // still listed
  // Without a controller a clear is immediate.
  WorldDataHelper::worldMapControllerCount = 0;
  WorldDataHelper::ClearFogBuilding(3, false);
  EXPECT_EQ(timers->TimerCount(), 0u);
  EXPECT_TRUE(WorldDataHelper::Data.Buildings[3].empty());
}

TEST_F(WorldDataTest, ListedBuildingsAreRevealedWhenTheFogTableArrives) {
  World(640);
  WorldDataHelper::AddFogBuilding(1, 100, 100);  // before any fog: only listed
  EXPECT_TRUE(events.empty());
  WorldDataHelper::SetFogData(1, 5, Table("{}"));
  EXPECT_FALSE(WorldDataHelper::HasFog(100, 100));
  EXPECT_TRUE(WorldDataHelper::HasFog(104, 100));
  EXPECT_TRUE(events.empty());
}

}  // namespace
