// The nearest-point and nearest-tree searches and the arrived-tree test.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "garden/GardenFixture.h"
#include "garden/pathfinding/PathAgent.h"
#include "garden/pathfinding/PathFindNear.h"
#include "garden/pathfinding/PathTestUtil.h"

namespace {

using namespace path_testing;
using namespace garden_testing;

class PathFindNearTest : public ::testing::Test {};

TEST_F(PathFindNearTest, NearestPointCases) {
  PathManager mgr;
  mgr.ShowLog = false;
  Draw(mgr, {
                "..........",
                "..........",
                "..####....",
                "..........",
            });
  struct Case {
    const char* name;
    float sx, sz;
    std::vector<float> points;  // pairs of garden x, z
    SearchResult result;
    float ex, ez;
  } cases[] = {
      {"standing on a candidate", 1.5f, 1.5f, {1.5f, 1.5f, 8.5f, 1.5f}, SearchResult::Success, 1, 1},
      {"equal costs: the lower index", 5.5f, 0.5f, {7.5f, 0.5f, 3.5f, 0.5f, 5.5f, 2.5f}, SearchResult::Success, 3, 0},
      {"through another candidate", 0.5f, 2.5f, {2.5f, 2.5f, 4.5f, 2.5f}, SearchResult::Success, 2, 2},
      {"an odd last value is ignored", 9.5f, 3.5f, {0.5f, 0.5f, 9.5f}, SearchResult::Success, 0, 0},
      {"outside the grid: left out", 9.5f, 3.5f, {10.5f, 3.5f, 9.5f, 4.5f, -0.5f, 3.5f}, SearchResult::Failed, 0, 0},
      {"a start outside the grid", 12.5f, 3.5f, {0.5f, 0.5f}, SearchResult::Failed, 0, 0},
  };
  for (const Case& c : cases) {
    // There is no agent here, and 3 is merely the search id. Candidates may lie on blocked cells:
    // (2,2) is blocked and still found. In the tie case (7,0), (3,0) and (5,2) all cost 2 from
    // (5,0) and have indices 7, 3 and 25, so 3 wins although it is listed second.
    std::shared_ptr<PathData> d = mgr.DoFindNearPoints(c.sx, c.sz, nullptr, 3, c.points);
    EXPECT_EQ(d->mResult, c.result) << c.name;
    // A failed search has no chosen point, so the end fields are left unchecked.
    if (c.result != SearchResult::Success) continue;
    EXPECT_EQ(d->endX, c.ex) << c.name;
    EXPECT_EQ(d->endZ, c.ez) << c.name;
    // The index is x + width * z on a grid ten cells wide, so (2,2) gives 22.
    EXPECT_EQ(d->endIndex, static_cast<int>(c.ex) + 10 * static_cast<int>(c.ez)) << c.name;
    EXPECT_NE(d->mLog.find(fmt::format("，树木坐标：{}:{} index:{}", c.ex, c.ez, d->endIndex)), std::string::npos)
        << d->mLog;
  }
}

TEST_F(PathFindNearTest, AFloodOverTheWholeGridKeepsItsTarget) {
  PathManager mgr;
  Draw(mgr, {"....", "....", "...."});
  // The target is the corner farthest from the start, at a cost of 1 + 2 × 1.414, so the flood
  // visits all 4 × 3 = 12 cells before it is done. That is the 12 expected in the log.
  std::shared_ptr<PathData> d = mgr.DoFindNearPoints(0.5f, 0.5f, nullptr, 1, {3.5f, 2.5f});
  ASSERT_EQ(d->mResult, SearchResult::Success);
  EXPECT_EQ(d->targetX, 3);
  EXPECT_EQ(d->targetZ, 2);
  EXPECT_NE(d->mLog.find("寻路次数：12，"), std::string::npos) << d->mLog;
}

// On this grid, five cells wide, the candidate cells (4,1) and (0,2) have indices 9 and 10. They
// cost 3 + 1.414 and 2 from (0,0), so the index would pick the wrong one and cost has to decide.
TEST_F(PathFindNearTest, FloodCostsAreUniformWithDiagonals) {
  PathManager mgr;
  Draw(mgr, {".....", ".....", "....."});
  // (4,2) costs 2 + 2 × 1.414 from (0,0); (0,2) costs 2: the cheaper wins
  // though its index is higher.
  std::shared_ptr<PathData> d = mgr.DoFindNearPoints(0.5f, 0.5f, nullptr, 1, {4.5f, 1.5f, 0.5f, 2.5f});
  EXPECT_EQ(d->targetX, 0);
  EXPECT_EQ(d->targetZ, 2);
}

class PathFindTreeTest : public GardenTest {
 protected:
  GardenScene TreeGarden() {
    gf::GardenDescription g = EmptyGarden(20, 10);
    for (auto [x, z] : {std::pair{5, 5}, {12, 4}, {15, 15}}) g.AddTree(x, z, 0, 0, 0, 1);
    GardenScene s = Garden(g);
    s.controller->FillFullTree();
    return s;
  }
};

TEST_F(PathFindTreeTest, NearestTreeLockedTreesAndTheChangeFlag) {
  GardenScene s = TreeGarden();
  ASSERT_EQ(s.controller->GetUnSurroundTrees().size(), 3u);
  auto mgr = PathManager::CreateInstance();
  mgr->Init(s.controller, 0, 0, 20, 20, 2);
  ASSERT_TRUE(s.controller->m_changeUnSurroundTrees);
  // ExistTree refreshes the target sets when the controller's flag is set, and then clears the
  // flag. This is why the sets can be inspected right after it.
  EXPECT_TRUE(mgr->ExistTree());
  EXPECT_FALSE(s.controller->m_changeUnSurroundTrees);
  EXPECT_EQ(mgr->treePoints.size(), 3u);
  // At scale 2 a garden cell covers 2 × 2 path cells, so three trees give 12 entries here, against
  // one entry per tree in treePoints.
  EXPECT_EQ(mgr->treePointsAll.size(), 12u);
  EXPECT_TRUE(mgr->treePoints.count(10 + 10 * 40));  // (5, 5) at scale 2

  std::shared_ptr<PathData> d = mgr->DoFindNearTree(7.5f, 5.5f, nullptr, 1);
  ASSERT_EQ(d->mResult, SearchResult::Success);
  EXPECT_EQ(d->endX, 5);
  EXPECT_EQ(d->endZ, 5);
  EXPECT_FALSE(mgr->isFindTree);

  s.controller->LockTree(5, 5, true);
  // With the flag forced off, the next search works on the targets gathered before the lock and
  // still returns the locked tree. Setting it again makes the search gather them anew, which drops
  // (5,5) and leaves (12,4) as the nearest.
  s.controller->m_changeUnSurroundTrees = false;  // not flagged: the old targets stay
  d = mgr->DoFindNearTree(7.5f, 5.5f, nullptr, 1);
  EXPECT_EQ(d->endX, 5);
  s.controller->m_changeUnSurroundTrees = true;
  d = mgr->DoFindNearTree(7.5f, 5.5f, nullptr, 1);
  EXPECT_EQ(d->endX, 12);
  EXPECT_EQ(d->endZ, 4);
}

TEST_F(PathFindTreeTest, ATreeOutsideASmallerGridIsIgnored) {
  GardenScene s = TreeGarden();
  PathManager mgr;
  // The grid ends at 14 garden cells, so the tree at (15,15) has no path cell, and two trees with
  // four cells each remain.
  mgr.Init(s.controller, 0, 0, 14, 14, 2);
  mgr.InitTreePoints();
  EXPECT_EQ(mgr.treePoints.size(), 2u);
  EXPECT_EQ(mgr.treePointsAll.size(), 8u);
  // The flood solver follows a new grid size.
  std::shared_ptr<PathData> d = mgr.DoFindNearTree(13.5f, 13.5f, nullptr, 1);
  ASSERT_EQ(d->mResult, SearchResult::Success);
  EXPECT_EQ(d->endX, 12);
  mgr.Init(s.controller, 0, 0, 20, 20, 2);
  // Target indices depend on the grid width: (12,4) is 24 + 8 * 28 = 248 on the small grid and 24
  // + 8 * 40 = 344 on this one. The flag has them gathered again for the new width, and (15,15)
  // now fits.
  s.controller->m_changeUnSurroundTrees = true;
  d = mgr.DoFindNearTree(16.5f, 16.5f, nullptr, 1);
  ASSERT_EQ(d->mResult, SearchResult::Success);
  EXPECT_EQ(d->endX, 15);
}

TEST_F(PathFindTreeTest, AFlagLeftSetAnswersNoneAtOnceAndTheAgentClearsItsTreeFlag) {
  GardenScene s = TreeGarden();
  auto mgr = PathManager::CreateInstance();
  mgr->Init(s.controller, 0, 0, 20, 20, 2);
  auto* go = engine::GameObject::Create("Agent");
  auto* agent = go->AddComponent<PathAgent>();
  agent->SetPathManager(mgr);
  int answers = 0;
  agent->onFinishFindTree = [&](bool, int, int) { ++answers; };
  // Stands in for a tree search that is already running. The request below returns without calling
  // the handler and clears the agent's IsFindTree, but leaves its IsSearch set.
  mgr->isFindTree = true;
  agent->FindNearTree(7.5f, 5.5f);  // would have polled for ever
  EXPECT_EQ(answers, 0);
  EXPECT_FALSE(agent->IsFindTree);
  EXPECT_TRUE(agent->IsSearch);
  mgr->isFindTree = false;
  // A search started from inside a running one (here: from its result's
  // handler, after the flag is clear) answers normally; the flag clears on every exit.
  agent->onFinishFindTree = [&](bool found, int x, int z) {
    ++answers;
    EXPECT_TRUE(found);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(z, 5);
    EXPECT_FALSE(mgr->isFindTree);
  };
  agent->FindNearTree(7.5f, 5.5f);
  // The handler has run by the time FindNearTree returns, so the count can be checked without
  // stepping the engine.
  EXPECT_EQ(answers, 1);
  EXPECT_FALSE(mgr->isFindTree);
  EXPECT_FALSE(agent->IsSearch);
  // An id that is no longer the agent's current one gives a null pointer instead of a result, so
  // callers that pass an agent must check for it.
  EXPECT_EQ(mgr->DoFindNearTree(7.5f, 5.5f, agent, agent->SearchID() - 1), nullptr);  // a stale id
  agent->SetPathManager(nullptr);
}

TEST_F(PathFindTreeTest, ArrivedTreeTest) {
  GardenScene s = TreeGarden();
  PathManager mgr;
  mgr.Init(s.controller, 0, 0, 20, 20, 2);
  // Empties the captured log so that the two texts below can only come from this call.
  m_log.Clear();
  EXPECT_TRUE(mgr.DoArrivedTree(6.2f, 5.2f));  // next to (5, 5)
  EXPECT_TRUE(m_log.Contains("执行搜索树，耗时:["));
  EXPECT_TRUE(m_log.Contains("]=>结果:True 次数:"));
  s.controller->LockTree(5, 5, true);
  s.controller->LockTree(12, 4, true);
  s.controller->LockTree(15, 15, true);
  // The position has not changed, but with all three trees locked there is no target left to have
  // arrived at.
  EXPECT_FALSE(mgr.IsArrivedTree(6.2f, 5.2f, nullptr));
  PathManager noGarden;
  // This Init takes no controller. Both tree questions must then answer false instead of reaching
  // for a garden.
  noGarden.Init(0, 0, 4, 4, 1);
  noGarden.ShowLog = false;
  EXPECT_FALSE(noGarden.DoArrivedTree(1, 1));
  EXPECT_FALSE(noGarden.ExistTree());
}

}  // namespace
