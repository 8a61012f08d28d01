// The A* solvers: the node order, the corner rule, the way out of a blocked
// start, the fix search, cancelling, and every result checked against a
// plain Dijkstra on seeded random grids and mazes.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <fmt/format.h>

#include "common/EngineFixture.h"
#include "garden/pathfinding/PathAstar.h"
#include "garden/pathfinding/PathSimple.h"
#include "garden/pathfinding/PathTestUtil.h"

namespace {

using namespace path_testing;

// Runs one search to its end on the calling thread, without the manager's request path, so grid
// coordinates go in and corner cells come out. The solver lives for this call alone, while the
// returned PathData outlives it.
std::shared_ptr<PathData> Solve(PathManager& mgr, PathMethod method, Point s, Point t, bool fix = false,
                                std::shared_ptr<const EmptyData> empty = nullptr) {
  std::unique_ptr<IPath> solver = mgr.PopIPath(method);
  auto data = std::make_shared<PathData>(s.x, s.y, t.x, t.y, fix, 1, std::move(empty));
  // A search carries on while this live id equals the id passed to SearchPath. Both are 1 here, so
  // nothing cancels it; the cancel test passes 5 against a live 6.
  const std::atomic<int> live{1};
  // The order matters: Reset comes first, then SetDest places the start as the current node, and
  // SearchPath goes on from there.
  solver->Reset();
  solver->SetDest(s.x, s.y, t.x, t.y, true);
  solver->SearchPath(*data, 1, live);
  return data;
}

TEST(PathNodeTest, FWithinAHundredthIsDecidedByH) {
  struct Case {
    float fa, ha, fb, hb;
    int expected;  // a.CompareTo(b)
  } cases[] = {
      {5.0f, 1.0f, 6.0f, 1.0f, 1},     // smaller F first
      {6.0f, 1.0f, 5.0f, 1.0f, -1},
      {5.0f, 1.0f, 5.009f, 3.0f, 1},   // F equal within 0.01: smaller H first
      {5.0f, 3.0f, 5.009f, 1.0f, -1},
      {5.0f, 1.0f, 5.005f, 1.005f, 0}, // both within: equal
      {5.0f, 1.0f, 5.02f, 9.0f, 1},    // F apart by more than 0.01
  };
  for (const Case& c : cases) {
    PathNode a, b;
    // Init takes H before G, whereas the cases list F and H. G is therefore passed as the
    // difference: F 5.009 with H 3 gives G 2.009, and the node adds them up to F again.
    a.Init(0, 0, c.ha, c.fa - c.ha);
    b.Init(0, 0, c.hb, c.fb - c.hb);
    EXPECT_EQ(a.CompareTo(b), c.expected) << c.fa << " " << c.ha << " / " << c.fb << " " << c.hb;
  }
}

// The solvers need no engine.
class PathAstarTest : public ::testing::Test {};

TEST_F(PathAstarTest, AStraightPathHasTwoCornerCells) {
  PathManager mgr;
  Draw(mgr, {"..........", "..........", ".........."});
  for (PathMethod m : {PathMethod::Astar, PathMethod::Simple}) {
    auto d = Solve(mgr, m, {0, 1}, {9, 1});
    EXPECT_EQ(d->mResult, SearchResult::Success);
    // The result holds the ends and the turns, not each cell. Ten cells from x 0 to x 9 fold into
    // two corners, which is the 10=>2 in the log below, and the pure diagonal folds in the same
    // way.
    EXPECT_EQ(d->mGrid, (std::vector<Point>{{0, 1}, {9, 1}}));
    auto diag = Solve(mgr, m, {0, 0}, {2, 2});
    EXPECT_EQ(diag->mGrid, (std::vector<Point>{{0, 0}, {2, 2}}));
    EXPECT_NE(d->mLog.find("Search_ID:1 寻路次数："), std::string::npos) << d->mLog;
    EXPECT_NE(d->mLog.find("，路径数量：10=>2"), std::string::npos) << d->mLog;
  }
}

TEST_F(PathAstarTest, NoCornerIsCut) {
  PathManager mgr;
  // The diagonal (0,0) -> (1,1) is free, but (0,1) beside it is blocked.
  Draw(mgr, {"....", "#...", "...."});
  const std::vector<std::string> rows = {"....", "#...", "...."};
  auto d = Solve(mgr, PathMethod::Astar, {0, 0}, {0, 2});
  ASSERT_EQ(d->mResult, SearchResult::Success);
  // CheckCorners gives -1 for an illegal step and 0 for a path of one cell, so a positive length
  // means a legal path that moves. Here (0,1) blocks both the first diagonal and the one from
  // (1,1) to (0,2), which leaves the four straight steps through (1,0), (1,1) and (1,2).
  EXPECT_GT(CheckCorners(rows, d->mGrid), 0.0);
  for (size_t i = 1; i < d->mGrid.size(); ++i) {
    const Point a = d->mGrid[i - 1], b = d->mGrid[i];
    EXPECT_FALSE(a.x == 0 && a.y == 0 && b.x == 1 && b.y == 1);
  }
}

TEST_F(PathAstarTest, AClosedCellCountsAsPassable) {
  PathManager mgr;
  Draw(mgr, {"......", "......", "......"});
  PathAstar solver(mgr);
  solver.Reset();
  solver.SetDest(1, 1, 5, 2, true);
  // The start is closed and current: as its own neighbour it is passable
  // (so it allows a diagonal beside it) and counted, and nothing is opened.
  ASSERT_NE(solver.curNode, nullptr);
  // CheckPath takes offsets from curNode, not grid coordinates. With the start at (1,1), the
  // offset (0,0) is the start itself and (-2,0) below is x = -1, which is refused before it is
  // counted.
  EXPECT_TRUE(solver.CheckPath(0, 0));
  EXPECT_EQ(solver.countCheck, 1);
  EXPECT_EQ(solver.openNum, 0);
  EXPECT_FALSE(solver.CheckPath(-2, 0));  // outside the grid
  EXPECT_EQ(solver.countCheck, 1);
}

TEST_F(PathAstarTest, AnAgentInsideABuildingLeavesThroughItsOwnBlockedCellsOnly) {
  PathManager mgr;
  const std::vector<std::string> rows = {
      "..........",
      ".###......",
      ".###..##..",
      ".###..##..",
      "..........",
  };
  Draw(mgr, rows);
  for (PathMethod m : {PathMethod::Astar, PathMethod::Simple}) {
    auto d = Solve(mgr, m, {2, 2}, {9, 2});
    ASSERT_EQ(d->mResult, SearchResult::Success);
    // Unit steps: the first ones may cross the building, none crosses the other block.
    Point p = d->mGrid[0];
    // Turns true at the first step outside the building and stays true, so a path that leaves and
    // then comes back through a blocked building cell fails the check.
    bool left = false;
    for (size_t i = 1; i < d->mGrid.size(); ++i) {
      const Point q = d->mGrid[i];
      while (!(p == q)) {
        // Moves one cell towards the next corner by the sign of each difference. This ends exactly
        // on q because corners are joined by straight or 45 degree runs.
        p = Point(p.x + ((q.x > p.x) - (q.x < p.x)), p.y + ((q.y > p.y) - (q.y < p.y)));
        const bool inBuilding = p.x >= 1 && p.x <= 3 && p.y >= 1 && p.y <= 3;
        if (!inBuilding) left = true;
        EXPECT_TRUE(Open(rows, p.x, p.y) || (inBuilding && !left)) << p.x << "," << p.y;
      }
    }
  }
  // Without a blocked start the building is a wall like any other.
  auto outside = Solve(mgr, PathMethod::Astar, {0, 2}, {2, 2});
  EXPECT_EQ(outside->mResult, SearchResult::Failed);
}

TEST_F(PathAstarTest, AWalledTargetWithFixEndsAtTheFirstNearestNode) {
  PathManager mgr;
  Draw(mgr, {"........", "....###.", "....#.#.", "....###.", "........"});
  for (PathMethod m : {PathMethod::Astar, PathMethod::Simple}) {
    // The target (5,2) is itself open but ringed by blocked cells, so it can never be reached. The
    // last argument asks for the fix, which turns the failure into a path to the nearest node
    // found; the same request without it fails below.
    auto d = Solve(mgr, m, {0, 2}, {5, 2}, true);
    ASSERT_EQ(d->mResult, SearchResult::FixPath);
    // Distance 2 is the least reachable one; (3, 1)... the first made at it is (3, 2).
    EXPECT_EQ(d->mGrid.back(), Point(3, 2));
    EXPECT_EQ(d->mGrid.front(), Point(0, 2));
    auto nofix = Solve(mgr, m, {0, 2}, {5, 2}, false);
    EXPECT_EQ(nofix->mResult, SearchResult::Failed);
    EXPECT_EQ(nofix->mLog.find("路径数量"), std::string::npos);
  }
}

TEST_F(PathAstarTest, ACancelledSearchGivesCancelWithoutSolverText) {
  PathManager mgr;
  Draw(mgr, RandomRows(32, 0.1, 3));
  PathAstar solver(mgr);
  PathData data(0, 0, 31, 31, true, 5, nullptr);
  // The live id has already moved on when the search starts, so this covers a request replaced
  // before its first step. Cancel also wins over the fix that the data asks for.
  const std::atomic<int> live{6};
  solver.Reset();
  solver.SetDest(0, 0, 31, 31, true);
  solver.SearchPath(data, 5, live);
  EXPECT_EQ(data.mResult, SearchResult::Cancel);
  EXPECT_TRUE(data.mLog.empty());
  EXPECT_EQ(solver.countPath, 0);
}

TEST_F(PathAstarTest, FreeAreasOpenBlockedCells) {
  PathManager mgr;
  Draw(mgr, {"....#....", "....#....", "....#...."});
  auto blocked = Solve(mgr, PathMethod::Astar, {0, 1}, {8, 1});
  EXPECT_EQ(blocked->mResult, SearchResult::Failed);
  auto empty = std::make_shared<EmptyData>();
  // The wall fills column 4 in all three rows, and this opens its middle cell alone. The opening
  // travels with the request and leaves the manager's grid as drawn, and the straight run along
  // row 1 then passes through.
  empty->AddEmptyGrid(4, 1, 0, 0);  // one cell, both ends inclusive
  auto open = Solve(mgr, PathMethod::Astar, {0, 1}, {8, 1}, false, empty);
  EXPECT_EQ(open->mResult, SearchResult::Success);
  EXPECT_EQ(open->mGrid, (std::vector<Point>{{0, 1}, {8, 1}}));
}

// ---------------------------------------------------------------- against Dijkstra

struct SetStats {
  int pairs = 0, reached = 0;
  double mean = 0, p95 = 0, max = 0;
};

// Draws the requests first, then runs them all, then judges them on the calling thread. The seed
// alone drives the requests, so an inline and a threaded run with equal arguments search the same
// pairs.
SetStats RunSet(const std::vector<std::string>& rows, int pairs, uint32_t seed, bool threaded) {
  PathManager mgr;
  Draw(mgr, rows);
  mgr.ShowLog = false;
  const int n = static_cast<int>(rows.size());
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> cell(0, n - 1);
  std::vector<double> ratios;
  SetStats st;
  std::vector<std::pair<Point, Point>> requests;
  // Rejected draws are simply repeated, so the grid must hold enough open cells that lie apart or
  // this loop does not end.
  while (static_cast<int>(requests.size()) < pairs) {
    Point s(cell(rng), cell(rng)), t(cell(rng), cell(rng));
    if (!Open(rows, s.x, s.y) || !Open(rows, t.x, t.y)) continue;
    // The manager answers a target in or beside the start cell without a solver and leaves mGrid
    // empty, so front() and back() below would have nothing to read. It also keeps best above 0
    // for the division.
    if (std::abs(s.x - t.x) <= 1 && std::abs(s.y - t.y) <= 1) continue;
    requests.emplace_back(s, t);
  }
  // Sized before any search starts, so each thread writes its own element and the vector never
  // reallocates under them. No lock is needed.
  std::vector<std::shared_ptr<PathData>> results(requests.size());
  auto search = [&](size_t i) {
    const auto& [s, t] = requests[i];
    // The half moves the point to the middle of its cell, as Draw uses one path cell per garden
    // cell.
    results[i] = mgr.SearchPathNoAgent(s.x + 0.5f, s.y + 0.5f, t.x + 0.5f, t.y + 0.5f);
  };
  if (threaded) {
    std::vector<std::thread> threads;
    for (size_t i = 0; i < requests.size(); ++i) threads.emplace_back(search, i);
    // The threads hold references to requests, results and mgr, so all of them must finish before
    // the results are read or this function returns.
    for (auto& th : threads) th.join();
  } else {
    for (size_t i = 0; i < requests.size(); ++i) search(i);
  }
  for (size_t i = 0; i < requests.size(); ++i) {
    const auto& [s, t] = requests[i];
    const double best = Dijkstra(rows, s, t);
    const PathData& d = *results[i];
    ++st.pairs;
    EXPECT_EQ(d.mResult == SearchResult::Success, best >= 0) << s.x << "," << s.y << " -> " << t.x << "," << t.y;
    // A disagreement about reachability was reported just above. Such a pair has no ratio and is
    // not counted as reached.
    if (best < 0 || d.mResult != SearchResult::Success) continue;
    ++st.reached;
    EXPECT_EQ(d.mGrid.front(), s);
    EXPECT_EQ(d.mGrid.back(), t);
    const double length = CheckCorners(rows, d.mGrid);
    // The margin absorbs rounding from summing the steps in another order. An illegal path fails
    // here too, because CheckCorners then returns -1.
    EXPECT_GE(length, best - 1e-4);
    ratios.push_back(length / best);
  }
  if (!ratios.empty()) {
    std::sort(ratios.begin(), ratios.end());
    double sum = 0;
    for (double r : ratios) sum += r;
    st.mean = sum / static_cast<double>(ratios.size());
    // Takes the element at 0.95 of the count, rounded down. With 40 ratios that is index 38, the
    // second largest; with 16 it is index 15, so p95 equals max in the smaller sets.
    st.p95 = ratios[std::min(ratios.size() - 1, static_cast<size_t>(0.95 * static_cast<double>(ratios.size())))];
    st.max = ratios.back();
  }
  return st;
}

struct GoldenSet {
  std::string name;
  std::vector<std::string> rows;
  int pairs;
  int reached;            // the Dijkstra's count, which the solver must match
  double mean, p95, max;  // the solver's length over the optimal one
};

void RunGolden(const std::vector<GoldenSet>& sets) {
  for (const GoldenSet& set : sets) {
    // Both runs must meet the same figures, so a result that changes when searches share the
    // manager at the same time shows up as a difference.
    for (bool threaded : {false, true}) {
      const SetStats st = RunSet(set.rows, set.pairs, 99, threaded);
      std::printf("%-16s %s %2d/%2d reached  ratio mean %.4f  p95 %.4f  max %.4f\n", set.name.c_str(),
                  threaded ? "threads" : "inline ", st.reached, st.pairs, st.mean, st.p95, st.max);
      EXPECT_EQ(st.reached, set.reached) << set.name;
      // The check works in both directions: shorter paths fail as well as longer ones. A change to
      // the node order or the costs therefore needs new figures in the tables.
      EXPECT_NEAR(st.mean, set.mean, 1e-4) << set.name;
      EXPECT_NEAR(st.p95, set.p95, 1e-4) << set.name;
      EXPECT_NEAR(st.max, set.max, 1e-4) << set.name;
    }
  }
}

// Where reached is below pairs, as in 38 of 40, the remaining pairs have no route and the solver
// must report that as well.
TEST_F(PathAstarTest, AgreesWithDijkstraOn64Grids) {
  RunGolden({
      {"random 64 20%", RandomRows(64, 0.2, 11), 40, 40, 1.0132, 1.0673, 1.0799},
      {"random 64 30%", RandomRows(64, 0.3, 12), 40, 38, 1.0088, 1.0590, 1.0893},
      {"random 64 40%", RandomRows(64, 0.4, 13), 40, 16, 1.0009, 1.0150, 1.0150},
      {"maze 64", MazeRows(64, 14), 30, 30, 1.0, 1.0, 1.0},
  });
}

TEST_F(PathAstarTest, AgreesWithDijkstraOn256Grids) {
  RunGolden({
      {"random 256 20%", RandomRows(256, 0.2, 21), 6, 6, 1.0455, 1.0776, 1.0776},
      {"random 256 30%", RandomRows(256, 0.3, 22), 6, 6, 1.0176, 1.0298, 1.0298},
      {"random 256 40%", RandomRows(256, 0.4, 23), 6, 3, 1.0058, 1.0147, 1.0147},
      {"maze 256", MazeRows(256, 24), 4, 4, 1.0, 1.0, 1.0},
  });
}

// With two ratios p95 is the larger one, and with a single reached pair mean, p95 and max are the
// same number.
TEST_F(PathAstarTest, AgreesWithDijkstraOn512Grids) {
  RunGolden({
      {"random 512 20%", RandomRows(512, 0.2, 30), 2, 2, 1.0521, 1.0581, 1.0581},
      {"random 512 30%", RandomRows(512, 0.3, 31), 2, 2, 1.0121, 1.0151, 1.0151},
      {"random 512 40%", RandomRows(512, 0.4, 32), 2, 1, 1.0, 1.0, 1.0},
      {"maze 512", MazeRows(512, 34), 2, 2, 1.0, 1.0, 1.0},
  });
}

}  // namespace
