// Agent searches on the Loom workers: the same results as on the main
// thread, searches racing grid edits and Init, and stale requests that
// deliver nothing. These run under the ThreadSanitizer build too.
#include <gtest/gtest.h>

#include <optional>
#include <random>

#include "common/EngineFixture.h"
#include "core/Loom.h"
#include "engine/GameObject.h"
#include "garden/pathfinding/EmptyData.h"
#include "garden/pathfinding/IPathAgent.h"
#include "garden/pathfinding/PathAgent.h"
#include "garden/pathfinding/PathTestUtil.h"

namespace {

using namespace path_testing;
using Lumora::GameFramework::Loom;

// One agent's last answer. The defaulted comparison covers both flags and the whole point list, so
// a path that differs in length or in a single point makes two outcomes unequal.
struct Outcome {
  bool found = false, fixed = false;
  std::vector<engine::Vector3> points;
  bool operator==(const Outcome&) const = default;
};

// An agent the manager knows only through IPathAgent. Its lifetime can end
// while its memory stays, so a hand-back after that would be counted.
struct BareAgent : IPathAgent {
  // A relaxed load is enough because the id stands alone: no other data is published through it.
  int SearchID() const override { return id->load(std::memory_order_relaxed); }
  // Hands out shared ownership of the counter itself, so a holder can go on reading the current id
  // even after the agent is gone.
  std::shared_ptr<const std::atomic<int>> LiveSearchID() const override { return id; }
  Settings SearchSettings() const override { return {}; }
  const EmptyData& FreeAreas() const override { return areas; }
  // Once the lifetime has been reset there is nothing to watch, and a default-constructed watch is
  // returned.
  engine::LifetimeWatch AgentWatch() const override { return life ? life->Watch() : engine::LifetimeWatch(); }
  void OnHandleResult(const PathData&) override { ++results; }
  void OnHandleResultTree(const PathData*) override {}
  void OnHandleResultPoints(const PathData*) override {}
  bool IsSearchOrPathing() const override { return false; }
  void ResetPath() override {}

  std::shared_ptr<std::atomic<int>> id = std::make_shared<std::atomic<int>>(1);
  EmptyData areas;
  // Optional so that a test can end the lifetime early with reset() while the object, and its
  // results count, stay readable.
  std::optional<engine::Lifetime> life{std::in_place};
  int results = 0;
};

class PathThreadTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // A bridge of an earlier engine in this process is gone: make a new one.
    Loom::ResetAfterTeardown();
    mgr = PathManager::CreateInstance();
    mgr->ShowLog = false;
    for (int i = 0; i < 10; ++i) {
      auto* agent = engine::GameObject::Create("Agent")->AddComponent<PathAgent>();
      agent->Init();
      agent->SetPathManager(mgr);
      agent->isFix = i % 2 == 0;
      // Simple goes to agents 0, 3, 6 and 9 and Astar to the rest; with isFix on the even ones,
      // all four combinations occur.
      agent->method = i % 3 == 0 ? PathMethod::Simple : PathMethod::Astar;
      const int index = i;
      // The index is captured by value because the loop variable is gone when an answer arrives.
      // The path is copied only when one was found, so points left from an earlier request cannot
      // slip into a failed outcome.
      agent->onResultPath = [this, index, agent](bool found, bool fixed) {
        outcomes[static_cast<size_t>(index)] = {found, fixed, found ? agent->paths : std::vector<engine::Vector3>{}};
        ++delivered;
      };
      agents.push_back(agent);
    }
    // Must come before the first Send: the callbacks write to outcomes by index and do not grow
    // it.
    outcomes.resize(agents.size());
  }
  void TearDown() override {
    // The workers finish first, so no search is still running while the agents are detached and
    // the manager is released.
    Loom::WaitForWorkers();
    for (PathAgent* a : agents) a->SetPathManager(nullptr);
    mgr.reset();
    EngineTest::TearDown();
  }
  // Aims at cell centres: Point(1, 1) becomes 1.5, 1.5. The point's y is the world's z.
  void Send(PathAgent* agent, Point s, Point t) {
    agent->transform()->SetLocalPosition(engine::Vector3(s.x + 0.5f, 0, s.y + 0.5f));
    agent->SetDest(t.x + 0.5f, t.y + 0.5f, 0);
  }

  std::shared_ptr<PathManager> mgr;
  std::vector<PathAgent*> agents;
  std::vector<Outcome> outcomes;
  int delivered = 0;
};

// Runs every batch twice with the same requests, first inline and then on the workers, and
// compares agent by agent.
TEST_F(PathThreadTest, ThreadedAndInlineSearchesGiveTheSameResults) {
  const std::vector<std::string> rows = RandomRows(48, 0.3, 5);
  Draw(*mgr, rows);
  for (PathAgent* a : agents) a->SetPathManager(mgr);
  std::mt19937 rng(17);
  std::uniform_int_distribution<int> cell(0, 47);
  int compared = 0;
  for (int batch = 0; batch < 100; ++batch) {
    std::vector<std::pair<Point, Point>> requests;
    // The requests are stored before either pass, since drawing them anew would give the second
    // pass other cells.
    for (size_t i = 0; i < agents.size(); ++i) requests.emplace_back(Point(cell(rng), cell(rng)), Point(cell(rng), cell(rng)));
    mgr->enableThread = false;
    delivered = 0;
    for (size_t i = 0; i < agents.size(); ++i) Send(agents[i], requests[i].first, requests[i].second);
    // No Step has run yet, so inline answers have to arrive within Send itself.
    ASSERT_EQ(delivered, 10);
    const std::vector<Outcome> inline_ = outcomes;
    mgr->enableThread = true;
    delivered = 0;
    for (size_t i = 0; i < agents.size(); ++i) Send(agents[i], requests[i].first, requests[i].second);
    Loom::WaitForWorkers();
    Step();
    // An assertion, because outcomes still holds the inline results here: an agent that was never
    // answered would otherwise compare equal to itself.
    ASSERT_EQ(delivered, 10) << batch;
    for (size_t i = 0; i < agents.size(); ++i) {
      EXPECT_EQ(outcomes[i], inline_[i]) << batch << " " << i;
      ++compared;
    }
  }
  EXPECT_EQ(compared, 1000);
}

TEST_F(PathThreadTest, SearchesRaceGridEditsAndInit) {
  Draw(*mgr, MazeRows(128, 9));
  for (PathAgent* a : agents) a->SetPathManager(mgr);
  std::mt19937 rng(23);
  std::uniform_int_distribution<int> cell(1, 126);
  for (int round = 0; round < 5; ++round) {
    delivered = 0;
    // Setting the lowest bit makes both coordinates odd: 64 becomes 65, and 126 becomes 127, still
    // inside the 128 grid.
    for (PathAgent* a : agents) Send(a, Point(1, 1), Point(cell(rng) | 1, cell(rng) | 1));
    for (int i = 0; i < 300; ++i) {
      const int x = cell(rng), z = cell(rng);
      mgr->SetOneItem(z, x, (i & 1) != 0);
      mgr->SetGap(static_cast<float>(x), static_cast<float>(z), (i & 2) != 0);
      mgr->SetItem(static_cast<float>(z), static_cast<float>(x), true);
    }
    // Replaces the grid while this round's searches may still be running; all ten must be answered
    // all the same. In round 4 the grid is 64 wide while cells are still drawn up to 127, so
    // requests and edits can fall outside it.
    if (round == 3) {
      Draw(*mgr, MazeRows(64, 10));  // the running searches keep the grid they started on
      for (PathAgent* a : agents) a->SetPathManager(mgr);
    }
    Loom::WaitForWorkers();
    Step();
    EXPECT_EQ(delivered, 10) << round;
  }
}

TEST_F(PathThreadTest, ARaisedSearchIdDeliversNothing) {
  Draw(*mgr, MazeRows(256, 3));
  for (PathAgent* a : agents) a->SetPathManager(mgr);
  delivered = 0;
  for (PathAgent* a : agents) {
    Send(a, Point(1, 1), Point(253, 253));
    a->SetSearchID(a->SearchID() + 1);  // before, during or after its search
  }
  Loom::WaitForWorkers();
  Step(2);
  EXPECT_EQ(delivered, 0);
  // With no answer delivered, nothing has ended the search from the agent's point of view.
  for (PathAgent* a : agents) EXPECT_TRUE(a->IsSearch);
  // An agent destroyed while its search runs is simply not answered.
  Send(agents[0], Point(1, 1), Point(253, 253));
  PathAgent* gone = agents[0];
  gone->SetPathManager(nullptr);
  engine::Object::DestroyImmediate(gone->gameObject());
  // Taken out of the list so that TearDown does not call into the destroyed agent.
  agents.erase(agents.begin());
  Loom::WaitForWorkers();
  Step(2);
  EXPECT_EQ(delivered, 0);
}

// Both agents send the same request, so the one that is kept shows that an answer does come back
// when the lifetime has not ended.
TEST_F(PathThreadTest, AResultForAnAgentGoneBeforeItIsBackIsDropped) {
  Draw(*mgr, MazeRows(64, 4));
  BareAgent kept, gone;
  mgr->FindPath(1.5f, 1.5f, 61.5f, 61.5f, &kept);
  mgr->FindPath(1.5f, 1.5f, 61.5f, 61.5f, &gone);
  gone.life.reset();  // its search id still matches: only the watch stops the hand-back
  Loom::WaitForWorkers();
  Step(2);
  EXPECT_EQ(kept.results, 1);
  EXPECT_EQ(gone.results, 0);
}

}  // namespace
