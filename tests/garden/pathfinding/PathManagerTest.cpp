// The path grid and the manager: the mask reading and the rings, the
// registry, the short requests that need no solver, the agent-less test and
// the diagnostic text.
#include <gtest/gtest.h>

#include "common/EngineFixture.h"
#include "core/Loom.h"
#include "engine/GameObject.h"
#include "garden/GardenFixture.h"
#include "garden/pathfinding/PathAgent.h"
#include "garden/pathfinding/PathTestUtil.h"

namespace {

using namespace path_testing;
using namespace garden_testing;

class PathManagerTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // A bridge of an earlier engine in this process is gone: make a new one.
    Lumora::GameFramework::Loom::ResetAfterTeardown();
  }
  PathAgent* MakeAgent(const std::shared_ptr<PathManager>& mgr, float x, float z) {
    auto* go = engine::GameObject::Create("Agent");
    auto* agent = go->AddComponent<PathAgent>();
    agent->Init();
    agent->SetPathManager(mgr);
    go->transform()->SetLocalPosition(engine::Vector3(x, 0, z));
    return agent;
  }
};

TEST(PathGridTest, PassFollowsEveryOrderOfWalkAndSpaceEdits) {
  struct Step {
    bool isWalk;
    int value;
    bool pass;  // afterwards
  } steps[] = {
      {true, 1, true},  {false, 3, true}, {true, 0, true},  {false, 0, false},
      {false, 7, true}, {true, 1, true},  {false, 0, true}, {true, 0, false},
  };
  PathGrid grid(2, 3, 1, 0, 0, 3, 2);
  for (const Step& s : steps) {
    if (s.isWalk) {
      grid.SetWalk(1, 2, s.value != 0);
    } else {
      grid.SetSpace(1, 2, s.value);
    }
    EXPECT_EQ(grid.CanMove(1, 2), s.pass);
    EXPECT_EQ(grid.CanMove(1, 2), grid.Walk(1, 2) || grid.Space(1, 2) != 0);
    EXPECT_FALSE(grid.CanMove(0, 2));
  }
}

TEST_F(PathManagerTest, TargetInOrBesideTheStartCellNeedsNoSolver) {
  PathManager mgr;
  mgr.enableThread = false;
  mgr.Init(0, 0, 5, 3, 2);
  mgr.SetItems(0, 0, 5, 3, true);
  mgr.SetOneItem(1, 2, false);  // garden cell (2, 1): path cells (4..5, 2..3)
  struct Case {
    float ex, ez;
    engine::Vector3 point;
  } cases[] = {
      {1.9f, 1.4f, {1.9f, 0, 1.4f}},   // the start cell itself
      {1.2f, 1.2f, {1.2f, 0, 1.2f}},   // the cell to its left
      {1.2f, 0.7f, {1.2f, 0, 0.7f}},   // the diagonal one below
      {2.1f, 1.1f, {1.5f, 0, 1.0f}},   // blocked: the start cell's origin corner
  };
  for (const Case& c : cases) {
    // Start (1.6, 1.3): path cell (3, 2).
    std::shared_ptr<PathData> d = mgr.SearchPathNoAgent(1.6f, 1.3f, c.ex, c.ez);
    EXPECT_EQ(d->mResult, SearchResult::Success) << c.ex;
    ASSERT_EQ(d->mPaths.size(), 1u) << c.ex;
    EXPECT_FLOAT_EQ(d->mPaths[0].x, c.point.x) << c.ex;
    EXPECT_FLOAT_EQ(d->mPaths[0].z, c.point.z) << c.ex;
    EXPECT_TRUE(d->mGrid.empty());
    EXPECT_EQ(d->mLog.find("Search_ID"), std::string::npos) << d->mLog;
  }
}

TEST_F(PathManagerTest, InitEmptiesTheRegistryAndSpaceIdsGoOnCounting) {
  auto mgr = PathManager::CreateInstance();
  mgr->Init(0, 0, 4, 4, 2);
  PathAgent* agent = MakeAgent(mgr, 1, 1);
  EXPECT_TRUE(mgr->HasAgent(agent));
  mgr->SetGap(1.0f, 1.0f, true);
  mgr->SetGap(2.0f, 1.0f, true);
  EXPECT_EQ(mgr->spaceIndex, 2);
  mgr->Init(0, 0, 4, 4, 2);
  EXPECT_EQ(mgr->AgentCount(), 0u);
  agent->IsSearch = true;
  mgr->ResetPath();  // reaches nobody
  EXPECT_EQ(agent->SearchID(), 0);
  mgr->SetGap(1.0f, 1.0f, true);
  EXPECT_EQ(mgr->spaceIndex, 3);
  EXPECT_EQ(mgr->SpaceDatas(2, 2), 3);
  agent->SetPathManager(mgr);
  EXPECT_TRUE(mgr->HasAgent(agent));
  agent->SetEnabled(false);  // a disabled agent leaves the registry
  EXPECT_FALSE(mgr->HasAgent(agent));
}

TEST_F(PathManagerTest, BadInitArgumentsAreRefused) {
  PathManager mgr;
  EXPECT_THROW(mgr.Init(0, 0, 4, 4, 0), std::invalid_argument);
  EXPECT_THROW(mgr.Init(0, 0, -1, 4, 2), std::invalid_argument);
}

TEST_F(PathManagerTest, IsArrivePointIsFalseForATargetOnlyAFixSearchReaches) {
  PathManager mgr;
  Draw(mgr, {"........", "....###.", "....#.#.", "....###.", "........"});
  EXPECT_TRUE(mgr.IsArrivePoint(0.5f, 0.5f, 7.5f, 4.5f));
  EXPECT_FALSE(mgr.IsArrivePoint(0.5f, 0.5f, 5.5f, 2.5f));
  std::shared_ptr<PathData> d = mgr.SearchPathNoAgent(0.5f, 0.5f, 5.5f, 2.5f);
  EXPECT_EQ(d->mResult, SearchResult::Failed);
  EXPECT_GE(d->costTime, 0);
}

TEST_F(PathManagerTest, RequestsOutsideTheGridOrWithBstarFail) {
  PathManager mgr;
  mgr.enableThread = false;
  Draw(mgr, {"........", "........"});
  auto shared = std::shared_ptr<PathManager>(&mgr, [](PathManager*) {});
  PathAgent* agent = MakeAgent(shared, 0.5f, 0.5f);
  std::vector<std::pair<bool, bool>> results;
  agent->onResultPath = [&](bool found, bool fixed) { results.emplace_back(found, fixed); };
  agent->SetDest(9.5f, 0.5f, 0);
  agent->method = PathMethod::Bstar;
  agent->SetDest(6.5f, 0.5f, 0);
  std::shared_ptr<PathData> bstar = mgr.SearchPath(0.5f, 0.5f, 6.5f, 0.5f, agent);
  EXPECT_EQ(bstar->mResult, SearchResult::Failed);
  EXPECT_EQ(bstar->mLog.find("Search_ID"), std::string::npos);
  EXPECT_EQ(results, (std::vector<std::pair<bool, bool>>{{false, false}, {false, false}}));
  agent->SetPathManager(nullptr);
}

TEST_F(PathManagerTest, ThreadingOffDeliversBeforeFindPathReturns) {
  auto mgr = PathManager::CreateInstance();
  mgr->enableThread = false;
  Draw(*mgr, {"........", "........"});
  PathAgent* agent = MakeAgent(mgr, 0.5f, 0.5f);
  int results = 0;
  agent->onResultPath = [&](bool found, bool) { results += found ? 1 : 100; };
  agent->SetDest(7.5f, 1.5f, 0);
  EXPECT_EQ(results, 1);
  EXPECT_TRUE(agent->IsPathing);
  EXPECT_FALSE(agent->IsSearch);
}

TEST_F(PathManagerTest, ThreadedResultArrivesOnTheMainThreadAndAStaleOneNever) {
  auto mgr = PathManager::CreateInstance();
  Draw(*mgr, {"........", "........"});
  PathAgent* agent = MakeAgent(mgr, 0.5f, 0.5f);
  int results = 0;
  agent->onResultPath = [&](bool, bool) { ++results; };
  agent->SetDest(7.5f, 1.5f, 0);
  EXPECT_EQ(results, 0);
  Lumora::GameFramework::Loom::WaitForWorkers();
  Step();
  EXPECT_EQ(results, 1);
  agent->SetDest(6.5f, 0.5f, 0);
  agent->SetSearchID(agent->SearchID() + 1);  // a newer request replaced it
  Lumora::GameFramework::Loom::WaitForWorkers();
  Step(2);
  EXPECT_EQ(results, 1);
  EXPECT_TRUE(agent->IsSearch);
}

TEST_F(PathManagerTest, PrintLogText) {
  PathData d(3, 4, 10, 12, true, 7, nullptr);
  d.mResult = SearchResult::Cancel;
  d.endX = 5.25f;
  d.endZ = 6.0f;
  d.mLog = "tail";
  PathManager::PrintLog(d, 12);
  EXPECT_EQ(d.mLog, ">>>寻路中断 SearchID:7(12ms) 起点[4:3]=>终点[12:10]=>[6.0:5.2]  距离:-1.0m  修正:True tail");
  PathData s(1, 2, 3, 4, false, 1, nullptr);
  s.mResult = SearchResult::Success;
  s.beginX = 0;
  s.beginZ = 0;
  s.mPaths = {{3, 0, 4}, {3, 0, 5}};
  PathManager::PrintLog(s, 0);
  EXPECT_EQ(s.mLog, ">>>寻路成功(0ms) 起点[2:1]=>终点[4:3]=>[0.0:0.0]  距离:6.0m  修正:False ");
  EXPECT_FLOAT_EQ(s.pathLength, 6.0f);
}

TEST_F(PathManagerTest, EmptyDataRangesAreInclusive) {
  EmptyData e;
  e.AddEmptyGrid(2, 3, 2, 1);
  EXPECT_TRUE(e.IsInEmptyGrid(3, 2));
  EXPECT_TRUE(e.IsInEmptyGrid(4, 4));
  EXPECT_FALSE(e.IsInEmptyGrid(5, 4));
  EXPECT_FALSE(e.IsInEmptyGrid(4, 5));
  EXPECT_FALSE(e.IsInEmptyGrid(3, 1));
}

class PathManagerMaskTest : public GardenTest {
 protected:
  // The item kind of a garden cell in the mask texture.
  static void SetKind(const GardenScene& s, int x, int z, uint8_t kind) {
    s.texture->GetPixelData()[(static_cast<size_t>(x) + static_cast<size_t>(z) * 20) * 3 + 1] = kind;
  }
};

TEST_F(PathManagerMaskTest, RingsFollowTheMaskAndAClearWritesTheWholeRing) {
  GardenScene s = Garden(EmptyGarden(20, 10));
  ASSERT_NE(s.controller->GetMaskTexture(), nullptr);
  PathManager mgr;
  mgr.Init(s.controller, 0, 0, 20, 20, 2);
  EXPECT_TRUE(mgr.CanMove(0, 0));
  EXPECT_EQ(mgr.tWidth, 20);
  // An item of 3 x 3 at (2, 2) and one of 2 x 2 at (4, 2) that shares its edge.
  for (int z = 2; z < 5; ++z) {
    for (int x = 2; x < 6; ++x) SetKind(s, x, z, 2);
  }
  mgr.SetItem(2, 2, 3, 3, true);
  EXPECT_EQ(mgr.spaceIndex, 1);
  mgr.SetItem(4, 2, 2, 2, true);
  EXPECT_EQ(mgr.spaceIndex, 2);
  EXPECT_FALSE(mgr.PathDatas(6, 6));
  EXPECT_EQ(mgr.SpaceDatas(4, 4), 1);   // first ring's corner
  EXPECT_EQ(mgr.SpaceDatas(6, 6), 0);   // inside stays blocked
  EXPECT_FALSE(mgr.CanMove(6, 6));
  EXPECT_TRUE(mgr.CanMove(4, 6));       // along the edge
  EXPECT_EQ(mgr.SpaceDatas(4, 8), 2);   // the second ring over the first
  // One-wide rectangles set no ring.
  mgr.SetItem(10, 10, 1, 3, true);
  mgr.SetItem(10, 10, 3, 1, true);
  EXPECT_EQ(mgr.spaceIndex, 2);
  // Removing the 3 x 3 item: its last cell walkable again, the ring cleared,
  // the cells the other ring marked along it included.
  for (int z = 2; z < 5; ++z) {
    for (int x = 2; x < 5; ++x) SetKind(s, x, z, 0);
  }
  mgr.SetItem(2, 2, 3, 3, true);
  EXPECT_EQ(mgr.SpaceDatas(4, 8), 0);
  EXPECT_EQ(mgr.SpaceDatas(4, 4), 0);
  EXPECT_EQ(mgr.SpaceDatas(4, 10), 2);  // the other ring beyond the footprint
  EXPECT_EQ(mgr.spaceIndex, 2);
  // A corner outside the grid: nothing.
  mgr.SetItem(20, 0, 2, 2, true);
  mgr.SetItem(-1, 0, 2, 2, true);
  EXPECT_EQ(mgr.spaceIndex, 2);
}

TEST_F(PathManagerMaskTest, RectanglePastTheTextureSkipsThosePixels) {
  GardenScene s = Garden(EmptyGarden(20, 10), 10);
  PathManager mgr;
  mgr.Init(s.controller, 0, 0, 20, 20, 1);
  EXPECT_TRUE(mgr.CanMove(9, 9));
  EXPECT_FALSE(mgr.CanMove(10, 10));  // no pixel there: left blocked
  PathManager empty;
  empty.Init(0, 0, 4, 4, 1);
  empty.SetItem(0, 0, 4, 4, true);  // no texture: unchanged
  EXPECT_FALSE(empty.CanMove(0, 0));
  EXPECT_EQ(empty.spaceIndex, 0);
}

}  // namespace
