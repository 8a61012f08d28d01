// The map helpers: wrapping ids, sub-cell offsets, the hide scale, folders
// and paths, the visible-chunk rectangle and the two-pass chunk cache.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "common/ProcessReset.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "worldmap/core/MapChunkCache.h"
#include "worldmap/core/MapDefine.h"
#include "worldmap/core/MapHelper.h"
#include "worldmap/core/MapRefreshArea.h"

namespace {

using namespace Lumora::GameFramework;

// Resets the client process around each test, because the helpers keep state between calls: cached
// folders, whose missing-folder error is logged once, and the static CameraViewOffset. Errors
// collect in a list that starts empty, as gtest builds a new fixture object per test. The area and
// cache tests use plain TEST, since they work on local objects only.
class MapHelperTest : public testing::Test {
 protected:
  void SetUp() override {
    testing_support::ResetClientProcess();
    m_listener = engine::Logger::AddListener([this](const engine::LogEntry& e) {
      if (e.type >= engine::LogType::Error) errors.push_back(e.message);
    });
  }
  void TearDown() override {
    // The listener captures this, so it has to go before gtest destroys the fixture; a later error
    // would otherwise write into a dead object.
    engine::Logger::RemoveListener(m_listener);
    testing_support::ResetClientProcess();
  }
  std::vector<std::string> errors;

 private:
  int m_listener = 0;
};

TEST_F(MapHelperTest, ChunkIdsWrapOnlyWhenAsked) {
  struct Case {
    int x, z, count;
    bool clamp;
    int id;
  };
  // The id is z * count + x, so (3, 2) of 10 gives 23. With clamp both coordinates wrap first:
  // (-11, -1) becomes (9, 9) and gives 99, and a count of zero or less gives 0. Without clamp (-1,
  // 0) stays -1.
  for (const Case& c : std::vector<Case>{{-1, 0, 10, true, 9},
                                         {10, 10, 10, true, 0},
                                         {-1, 0, 10, false, -1},
                                         {3, 2, 10, true, 23},
                                         {-11, -1, 10, true, 99},
                                         {5, 5, 0, true, 0},
                                         {5, 5, -3, true, 0}}) {
    EXPECT_EQ(MapHelper::GetChunkId(c.x, c.z, c.count, c.clamp), c.id) << c.x << "," << c.z << " of " << c.count;
  }
  int x = -1, z = -1;
  MapHelper::GetChunkPos(25, 10, x, z);
  EXPECT_EQ(x, 5);
  EXPECT_EQ(z, 2);
  // A map without its setting: no division by zero, every id at the origin.
  for (int count : {0, -4}) {
    x = z = -1;
    MapHelper::GetChunkPos(25, count, x, z);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(z, 0);
  }
}

TEST_F(MapHelperTest, ClampGivesThePositiveRemainder) {
  EXPECT_EQ(MapHelper::Clamp(-1, 10), 9);
  EXPECT_EQ(MapHelper::Clamp(-10, 10), 0);
  EXPECT_EQ(MapHelper::Clamp(23, 10), 3);
  // The remainder of -2147483648 by 10 is -8, and adding 10 gives 2; negating the value first
  // would overflow.
  EXPECT_EQ(MapHelper::Clamp(std::numeric_limits<int>::min(), 10), 2);
  EXPECT_EQ(MapHelper::Clamp(7, 0), 0);
  EXPECT_EQ(MapHelper::Clamp(-7, -5), 0);
  EXPECT_EQ(MapHelper::Clamp(-0.5f, 10), 9.5f);
  EXPECT_EQ(MapHelper::Clamp(12.25f, 10), 2.25f);
  EXPECT_EQ(MapHelper::Clamp(3.5f, 0), 0.0f);
}

TEST_F(MapHelperTest, SubCellOffsetsAreHundredthsInFloat) {
  struct Case {
    float value;
    int byte;
  };
  // The results are those of value * 100 in float, cut toward zero, then % 100: 3.456 gives 345
  // and 45, -1.3 gives -130 and -30. Float matters for 1.01f, which lies just below 1.01: the
  // float product rounds to 101, while a double product would be cut to 100 and give 0.
  for (const Case& c : std::vector<Case>{{2.0f, 0}, {0.999f, 99}, {3.456f, 45}, {-1.3f, -30}, {-0.25f, -25},
                                         {0.0f, 0}, {1.01f, 1}}) {
    EXPECT_EQ(MapHelper::DecimalToByte(c.value), c.byte) << c.value;
  }
  EXPECT_EQ(MapHelper::DecimalToFloat(0xFF), -0.01f);
  EXPECT_EQ(MapHelper::DecimalToFloat(127), 1.27f);
  // 0x180 keeps 0x80, which reads as the signed byte -128.
  EXPECT_EQ(MapHelper::DecimalToFloat(0x180), -1.28f) << "only the low byte counts";
  EXPECT_EQ(MapHelper::DecimalToFloat(45), 0.45f);
}

TEST_F(MapHelperTest, HideScaleIsCubicInOneDraw) {
  engine::Random::InitState(42);
  const float r = engine::Random::value();
  EXPECT_EQ(r, 0.413701683f) << "the pinned first value of seed 42";
  engine::Random::InitState(42);
  // With r about 0.4137 the cube is about 0.0708, so the scale is 2 + 4 * 0.0708, about 2.283.
  // Cubing a value between 0 and 1 pulls the result toward the lower bound.
  EXPECT_EQ(MapHelper::GetRandomHideScale(2.0f, 6.0f), 2.0f + 4.0f * (r * r * r));
  engine::Random::InitState(42);
  EXPECT_EQ(MapHelper::GetRandomHideScale(2.0f, 6.0f), 2.28321862f) << "golden layouts depend on it";
  // One draw only: the next value is the generator's second.
  engine::Random::InitState(42);
  engine::Random::value();
  const float second = engine::Random::value();
  engine::Random::InitState(42);
  // A second draw inside the helper would shift every random value taken after it, so the
  // generator's state is compared through its next value.
  MapHelper::GetRandomHideScale(0.0f, 1.0f);
  EXPECT_EQ(engine::Random::value(), second);
  EXPECT_EQ(MapHelper::GetRandomHideScale(5.0f, 5.0f), 5.0f);
}

TEST_F(MapHelperTest, FoldersAndPathsByMapAndItemType) {
  EXPECT_EQ(MapHelper::GetItemDir(MapType::World, MapItemType::Decorate), "scene/world/scenery/building");
  EXPECT_EQ(MapHelper::GetItemDir(MapType::Garden, MapItemType::Mine), "scene/garden/building");
  EXPECT_EQ(MapHelper::GetItemDir(MapType::BrawlWar, MapItemType::Building), "scene/brawlwar/building");
  EXPECT_EQ(MapHelper::GetItemPrefabPath(MapType::World, MapItemType::Tree, "tree3", false),
            "scene/world/scenery/tree/tree3.prefab");
  EXPECT_EQ(MapHelper::GetItemPrefabPath(MapType::Arsenal, MapItemType::Water, "water1", true),
            "Assets/Data/scene/arsenal/scenery/water/water1.prefab");
  EXPECT_EQ(MapHelper::GetConfigPath(MapType::World, "item", ".bytes"), "Assets/Editor/world/config/item.bytes");
  EXPECT_EQ(MapHelper::GetConfigFullFileName(MapType::SupremacyWar, "terrain"), "map_supremacywar_config_terrain");
  EXPECT_EQ(&MapHelper::GetConfigDir(MapType::MineWar), &MapHelper::GetConfigDir(MapType::MineWar)) << "cached";
  EXPECT_TRUE(MapHelper::IsIgnoreScale(MapItemType::Mountain));
  EXPECT_FALSE(MapHelper::IsIgnoreScale(MapItemType::Tree));
  EXPECT_TRUE(errors.empty());
}

TEST_F(MapHelperTest, AnItemTypeWithoutFolderLogsOncePerMap) {
  EXPECT_EQ(MapHelper::GetItemDir(MapType::World, MapItemType::MapObject), "");
  EXPECT_EQ(MapHelper::GetItemDir(MapType::World, MapItemType::MapObject), "");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "Unsupported ItemType: MapObject");
  EXPECT_EQ(MapHelper::GetItemDir(MapType::Garden, MapItemType::MapObject), "");
  EXPECT_EQ(errors.size(), 2u) << "cached per map and type";
  // World's empty folder is already cached, so this call adds no third error; the path is the
  // empty folder, a slash and the name.
  EXPECT_EQ(MapHelper::GetItemPrefabPath(MapType::World, MapItemType::MapObject, "x", false), "/x.prefab");
  EXPECT_EQ(errors.size(), 2u);
}

TEST_F(MapHelperTest, CameraViewOffsetStartsAtEightInEveryProcess) {
  EXPECT_EQ(MapDefine::CameraViewOffset, 8);
  MapDefine::CameraViewOffset = 15;
  testing_support::ResetClientProcess();
  EXPECT_EQ(MapDefine::CameraViewOffset, 8);
  EXPECT_EQ(MapDefine::MapName(MapType::TriangleWar), "trianglewar");
  EXPECT_EQ(MapDefine::ItemName(MapItemType::Mine), "building");
  EXPECT_EQ(MapDefine::ItemName(MapItemType::MapObject), "");
}

TEST(MapRefreshAreaTest, ReportsChangesOfTheChunkRectangleOnly) {
  MapRefreshArea area;
  // Left is floor((100 - 8) / 16) = 5 and Right floor((100 + 8) / 16) = 6; Top and Bottom follow
  // from z in the same way.
  EXPECT_TRUE(area.Check({100, 0, 100}, 8, 16)) << "a fresh area differs from every real one";
  EXPECT_EQ(area.Left, 5);
  EXPECT_EQ(area.Right, 6);
  EXPECT_EQ(area.Top, 5);
  EXPECT_EQ(area.Bottom, 6);
  EXPECT_FALSE(area.Check({100, 0, 100}, 8, 16));
  // 95.5 / 16 = 5.97 and 111.5 / 16 = 6.97 stay just below the next chunk; the changed y plays no
  // part.
  EXPECT_FALSE(area.Check({103.5f, 3, 101}, 8, 16)) << "still the same chunks";
  EXPECT_TRUE(area.Check({105, 0, 100}, 8, 16));
  EXPECT_EQ(area.Right, 7);
  EXPECT_TRUE(area.Inside(7, 5));
  EXPECT_FALSE(area.Inside(4, 5));
  // Below zero the floor, not the truncation.
  EXPECT_TRUE(area.Check({-1, 0, 3}, 0, 16));
  EXPECT_EQ(area.Left, -1);
  EXPECT_EQ(area.Top, 0);
}

TEST(MapRefreshAreaTest, AWidthOfZeroOrAFarPositionChangesNothing) {
  MapRefreshArea area;
  EXPECT_FALSE(area.Check({100, 0, 100}, 8, 0));
  EXPECT_FALSE(area.Check({100, 0, 100}, 8, -16));
  EXPECT_FALSE(area.Check({3e10f, 0, 0}, 8, 1));
  EXPECT_FALSE(area.Check({std::nanf(""), 0, 0}, 8, 16));
  // Left and Right keep their starting values, so a refused check has not half-updated the
  // rectangle.
  EXPECT_EQ(area.Left, 65535);
  EXPECT_EQ(area.Right, -65535);
}

// Records the callbacks' characters in call order, so one string comparison checks both which
// chunks were reported and when. The callbacks capture this, so a log must outlive its cache and
// stay in place; the tests declare it first.
struct CacheLog {
  std::string added, removed;
  MapChunkCache<char> Make() {
    return MapChunkCache<char>([this](char c) { added += c; }, [this](char c) { removed += c; });
  }
};

TEST(MapChunkCacheTest, CarriesVisibleChunksOverAndRemovesTheRestInOrder) {
  CacheLog log;
  auto cache = log.Make();
  cache.AddChunk(1, 'A');
  cache.AddChunk(2, 'B');
  // Prepare opens a pass: 1 and 2 can still be found, but must be entered again to survive it. 2
  // is carried over without a second added call.
  cache.Prepare();
  cache.AddChunk(2, 'B');
  cache.AddChunk(3, 'C');
  EXPECT_TRUE(cache.HasChunk(1)) << "until the pass ends";
  char found = 0;
  EXPECT_TRUE(cache.GetChunk(1, found));
  EXPECT_EQ(found, 'A');
  cache.UnloadChunks();
  EXPECT_EQ(log.added, "ABC");
  EXPECT_EQ(log.removed, "A");
  EXPECT_FALSE(cache.HasChunk(1));
  EXPECT_FALSE(cache.GetChunk(1, found));
  EXPECT_EQ(cache.Chunks().size(), 2u);

  // Removals follow the order the previous pass entered them.
  cache.AddChunk(9, 'Z');
  cache.AddChunk(4, 'D');
  cache.Prepare();
  cache.AddChunk(3, 'C');
  cache.Prepare();  // ends the pass itself
  // The chunks were entered as 2, 3, 9, 4 and only 3 came back, so B, Z, D leave in that order;
  // sorting by id would give B, D, Z.
  EXPECT_EQ(log.removed, "ABZD");
  cache.Dispose();
  EXPECT_EQ(log.removed, "ABZDC");
  EXPECT_EQ(cache.Chunks().size(), 0u);
  EXPECT_FALSE(cache.HasChunk(3));
}

TEST(MapChunkCacheTest, OneIdTwiceInAPassIsAddedOnce) {
  CacheLog log;
  auto cache = log.Make();
  cache.AddChunk(7, 'X');
  // Y is dropped without either callback, so nothing made for it would ever be reported as
  // removed.
  cache.AddChunk(7, 'Y');
  EXPECT_EQ(log.added, "X");
  char found = 0;
  ASSERT_TRUE(cache.GetChunk(7, found));
  EXPECT_EQ(found, 'X') << "the first one stays";
  cache.Dispose();
  EXPECT_EQ(log.removed, "X");
  // Without callbacks nothing breaks.
  MapChunkCache<char> silent(nullptr, nullptr);
  silent.AddChunk(1, 'A');
  silent.Prepare();
  silent.Dispose();
  EXPECT_FALSE(silent.HasChunk(1));
}

}  // namespace
