// The walking agent: requests and results, walking and turning, the stop
// distance, and the path line.
#include <gtest/gtest.h>

#include <cmath>

#include "common/EngineFixture.h"
#include "core/Loom.h"
#include "engine/GameObject.h"
#include "engine/LineRenderer.h"
#include "engine/Quaternion.h"
#include "engine/Shader.h"
#include "engine/Transform.h"
#include "garden/pathfinding/PathAgent.h"
#include "garden/pathfinding/PathTestUtil.h"

namespace {

using namespace path_testing;

// Drives a walking agent frame by frame and checks where it stands, which way it faces and which
// callbacks it fires. Most tests hand the agent a finished list of points, which leaves out the
// search; the rest draw a small grid and let the path manager answer a SetDest call. Either way
// the result arrives first, then the walk starts, and UpdateLogic moves the agent by Speed times
// the given time. With the worker thread on, a result only comes in after the workers are done and
// a frame has run.
class PathAgentTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // A bridge of an earlier engine in this process is gone: make a new one.
    Lumora::GameFramework::Loom::ResetAfterTeardown();
    // The manager is made after the bridge is reset, and the agent gets it only after its own
    // Init.
    mgr = PathManager::CreateInstance();
    mgr->ShowLog = false;
    auto* go = engine::GameObject::Create("Walker");
    agent = go->AddComponent<PathAgent>();
    agent->Init();
    agent->SetPathManager(mgr);
    // The callbacks write into one list, so tests can check their order as well as their presence.
    agent->onResultPath = [this](bool found, bool fixed) { events.push_back(fmt::format("result {} {}", found, fixed)); };
    agent->onStartPath = [this] { events.emplace_back("start"); };
    agent->onStopPath = [this] { events.emplace_back("stop"); };
    agent->onFinishPath = [this] { events.emplace_back("finish"); };
  }
  void TearDown() override {
    // The agent is let go of the manager while it still exists; the base class takes the engine
    // down next, and the raw agent pointer must not be used after that.
    agent->SetPathManager(nullptr);
    EngineTest::TearDown();
  }
  // A walk along these points from where the agent stands.
  void Walk(std::vector<engine::Vector3> points) {
    PathData d;
    d.mResult = SearchResult::Success;
    d.mPaths = std::move(points);
    // Handing over the result directly skips the search, so no grid is needed. The agent's current
    // place is the start of the first leg and is not part of the points.
    agent->OnHandleResult(d);
  }
  engine::Transform* T() const { return agent->transform(); }
  float Yaw() const { return T()->LocalEulerAngles().y; }

  std::shared_ptr<PathManager> mgr;
  PathAgent* agent = nullptr;
  std::vector<std::string> events;
};

TEST_F(PathAgentTest, IdsCountFromOne) {
  const int first = agent->agentID;
  // Only a lower bound is checked, as agents of earlier tests may have used up numbers; the next
  // agent must then get the number that follows.
  EXPECT_GE(first, 1);
  auto* other = engine::GameObject::Create("Other")->AddComponent<PathAgent>();
  other->Init();
  EXPECT_EQ(other->agentID, first + 1);
}

TEST_F(PathAgentTest, NoSpeedDoesNothingNotEvenTurning) {
  Walk({{0, 0, 5}, {5, 0, 5}});
  // The first leg leads along z, yaw 0, so facing 90 leaves a turn to be made; an unchanged yaw
  // then shows that turning was skipped too.
  T()->SetLocalRotation(engine::Quaternion::Euler(0, 90, 0));
  for (float speed : {0.0f, -1.0f}) {
    agent->Speed = speed;
    agent->UpdateLogic(0.5f);
    EXPECT_NEAR(Yaw(), 90.0f, 1e-3f);
    EXPECT_EQ(T()->LocalPosition(), engine::Vector3());
  }
}

TEST_F(PathAgentTest, ALargeStepCrossesSeveralPointsAndFinishes) {
  agent->Speed = 2.0f;
  Walk({{0, 0, 1}, {1, 0, 1}, {1, 0, 3}, {4, 0, 3}});
  EXPECT_EQ(events, (std::vector<std::string>{"result true false", "start"}));
  // The length counts the leg from the agent to the first point: 1 + 1 + 2 + 3 = 7.
  EXPECT_FLOAT_EQ(agent->PathLen(), 7.0f);
  agent->UpdateLogic(1.25f);  // 2.5 units: past two points, half-way along the third leg
  EXPECT_EQ(agent->pathIndex, 2);
  EXPECT_NEAR(T()->LocalPosition().x, 1.0f, 1e-4f);
  EXPECT_NEAR(T()->LocalPosition().z, 1.5f, 1e-4f);
  EXPECT_NEAR(agent->PathDis(), 2.5f, 1e-4f);
  // 20 units are far more than the 4.5 left, so the step has to be cut at the last point instead
  // of running past it.
  agent->UpdateLogic(10.0f);
  EXPECT_EQ(events.back(), "finish");
  EXPECT_FALSE(agent->IsPathing);
  EXPECT_NEAR(T()->LocalPosition().x, 4.0f, 1e-4f);
  EXPECT_FLOAT_EQ(agent->RemainDistance(), 0.0f);
}

TEST_F(PathAgentTest, TheStopDistanceEndsTheWalkShort) {
  agent->Speed = 1.0f;
  agent->StopDistance = 1.5f;
  Walk({{0, 0, 2}, {3, 0, 2}});
  // The path is 2 + 3 = 5 long and the stop distance takes off 1.5, so the walk ends at 3.5.
  agent->UpdateLogic(3.0f);  // 3 of the 3.5 units it walks
  EXPECT_TRUE(agent->IsPathing);
  agent->UpdateLogic(1.0f);
  EXPECT_FALSE(agent->IsPathing);
  EXPECT_EQ(events.back(), "finish");
  // The second step would reach 4 but is cut at 3.5: 2 along z, then 1.5 along x. The remaining
  // distance counts to this stop, not to the last point, and is therefore 0.
  EXPECT_NEAR(T()->LocalPosition().x, 1.5f, 1e-4f);
  EXPECT_NEAR(T()->LocalPosition().z, 2.0f, 1e-4f);
  EXPECT_FLOAT_EQ(agent->RemainDistance(), 0.0f);
}

TEST_F(PathAgentTest, HeightReachesZeroByTheEndOfTheFirstSegment) {
  T()->SetLocalPosition(engine::Vector3(0, 1, 0));
  agent->Speed = 1.0f;
  Walk({{0, 0, 2}, {0, 0, 4}});
  // The leg from (0, 1, 0) to (0, 0, 2) is the square root of 5 long with height included, so at
  // speed 1 this time ends exactly on the first point.
  agent->UpdateLogic(std::sqrt(5.0f));
  EXPECT_NEAR(T()->LocalPosition().y, 0.0f, 1e-4f);
  EXPECT_NEAR(T()->LocalPosition().z, 2.0f, 1e-4f);
}

TEST_F(PathAgentTest, TurningSnapsWithinADegreeAndStopsBelowATenth) {
  // Almost no movement keeps the target yaw at 90 during the test; a speed of 0 would switch off
  // turning as well.
  agent->Speed = 0.001f;
  agent->mRotate = 90.0f;
  Walk({{10, 0, 0}});  // yaw 90 from 0
  EXPECT_FLOAT_EQ(agent->tAngle, 90.0f);
  EXPECT_FLOAT_EQ(agent->fAngle, 90.0f);
  // mRotate and fAngle are both 90, so the time itself is the share of the remaining turn: 0.5
  // leads from 0 to 45, and 0.98889 of the other 45 leads to 89.5.
  agent->UpdateLogic(0.5f);  // half the turn
  EXPECT_NEAR(Yaw(), 45.0f, 1e-3f);
  agent->UpdateLogic(0.98889f);  // 45 more × 0.98889: 89.5, within a degree, snapped
  EXPECT_NEAR(Yaw(), 90.0f, 1e-3f);
  // A yaw 0.05 off is left alone.
  T()->SetLocalRotation(engine::Quaternion::Euler(0, 89.95f, 0));
  agent->UpdateLogic(0.1f);
  EXPECT_NEAR(Yaw(), 89.95f, 1e-3f);
}

TEST_F(PathAgentTest, MinusNinetyAgainst270InAPausedFrameKeepsAFiniteYaw) {
  // 270 and -90 are the same heading, so the difference has to come out as 0 and not as 360.
  T()->SetLocalRotation(engine::Quaternion::Euler(0, 270, 0));
  agent->Speed = 1.0f;
  Walk({{-5, 0, 0}});
  EXPECT_FLOAT_EQ(agent->tAngle, -90.0f);
  EXPECT_FLOAT_EQ(agent->fAngle, 0.0f);
  // Zero time meets a zero angle here, where a share worked out as time over angle would be 0 / 0
  // and spoil the rotation for good.
  agent->UpdateLogic(0.0f);
  EXPECT_TRUE(std::isfinite(Yaw()));
  EXPECT_NEAR(Yaw(), 270.0f, 1e-3f);
  agent->UpdateLogic(0.1f);
  EXPECT_TRUE(std::isfinite(Yaw()));
  EXPECT_NEAR(T()->LocalPosition().x, -0.1f, 1e-4f);
}

TEST_F(PathAgentTest, TheFirstPointLiesOneCellAlongTheFirstLeg) {
  // Without the thread the result arrives inside SetDest, so the path can be checked on the next
  // line.
  mgr->enableThread = false;
  Draw(*mgr, {"..........", ".........."});
  mgr->Init(0, 0, 10, 2, 2);
  mgr->SetItems(0, 0, 10, 2, true);
  T()->SetLocalPosition(engine::Vector3(0.3f, 0, 0.3f));  // path cell (0, 0)
  agent->SetDest(8.3f, 0.3f, 0);
  ASSERT_TRUE(agent->IsPathing);
  ASSERT_GE(agent->paths.size(), 2u);
  EXPECT_NEAR(agent->paths[0].x, 0.75f, 1e-5f);  // centre 0.25 plus one cell, 0.5
  EXPECT_NEAR(agent->paths[0].z, 0.25f, 1e-5f);
  // The last point is the exact destination, not the centre of its cell, which would be 8.25.
  EXPECT_NEAR(agent->paths.back().x, 8.3f, 1e-5f);
  // 8.3 lies in path cell 16, whose centre is 8.25; the point before the end is one cell earlier,
  // at 7.75.
  EXPECT_NEAR(agent->paths[agent->paths.size() - 2].x, 16 * 0.5f + 0.25f - 0.5f, 1e-5f);
}

TEST_F(PathAgentTest, SetPositionDuringASearchKeepsIt) {
  Draw(*mgr, {"..........", ".........."});
  agent->Speed = 1.0f;
  agent->SetDest(9.5f, 0.5f, 0);
  EXPECT_TRUE(agent->IsSearch);
  // The agent is moved while the worker still searches from the old place; this must neither
  // cancel the search nor drop its result.
  agent->SetPosition(0.5f, 0, 1.5f);
  // Both calls are needed: the first waits for the search to end, the second runs the frame that
  // brings the result to the agent.
  Lumora::GameFramework::Loom::WaitForWorkers();
  Step();
  ASSERT_TRUE(agent->IsPathing);
  EXPECT_NEAR(agent->paths.back().x, 9.5f, 1e-5f);
  // The walk starts from the new place.
  EXPECT_NEAR(agent->PathLen(), engine::Vector3::Distance(T()->LocalPosition(), agent->paths[0]) +
                                     engine::Vector3::Distance(agent->paths[0], agent->paths.back()),
              1e-3f);
  agent->SetDest(2.5f, 0.5f, 0);  // a new request stops the walk
  EXPECT_EQ(events.back(), "stop");
  // The new search is also left to finish, so no worker is still busy when the test is torn down.
  Lumora::GameFramework::Loom::WaitForWorkers();
  Step();
}

TEST_F(PathAgentTest, NoPathAndFixedPath) {
  mgr->enableThread = false;
  // The open cell (5, 2) is enclosed by blocked ones, so no path reaches it. The drawing is the
  // same from top and bottom, so the row order does not matter.
  Draw(*mgr, {"........", "....###.", "....#.#.", "....###.", "........"});
  T()->SetLocalPosition(engine::Vector3(0.5f, 0, 2.5f));
  agent->isFix = true;
  agent->SetDest(5.5f, 2.5f, 0);
  // The second flag says that the path leads to a replacement for the unreachable destination.
  EXPECT_EQ(events[0], "result true true");
  agent->Stop();
  agent->isFix = false;
  // The list is emptied after Stop, so the comparison below sees only what the second request
  // fires: a failed result and no start.
  events.clear();
  agent->SetDest(5.5f, 2.5f, 0);
  EXPECT_EQ(events, (std::vector<std::string>{"result false false"}));
  EXPECT_FALSE(agent->IsSearch);
  // A blocked start without piercing fails; with it the search goes out.
  T()->SetLocalPosition(engine::Vector3(4.5f, 0, 1.5f));
  agent->isPierce = false;
  events.clear();
  agent->SetDest(0.5f, 0.5f, 0);
  EXPECT_EQ(events, (std::vector<std::string>{"result false false"}));
}

TEST_F(PathAgentTest, ShowPathTwiceKeepsOneLine) {
  auto* mat = engine::Material::Create("line", engine::Shader::Create("Path/Line"));
  agent->lineMat = engine::Ref<engine::Material>(mat);
  agent->ShowPath(true);
  agent->ShowPath(true);
  engine::GameObject* arrow = agent->lingGo.Get();
  ASSERT_NE(arrow, nullptr);
  EXPECT_EQ(arrow->Name(), "PathArrow");
  EXPECT_EQ(arrow->transform()->Parent(), T());
  engine::LineRenderer* line = agent->line.Get();
  ASSERT_NE(line, nullptr);
  EXPECT_FLOAT_EQ(line->startWidth(), 0.2f);
  EXPECT_EQ(line->alignment(), engine::LineAlignment::TransformZ);
  EXPECT_EQ(line->sortingOrder(), 10);
  agent->Speed = 1.0f;
  Walk({{0, 0, 2}, {3, 0, 2}});
  agent->UpdateLogic(0.5f);
  // The line runs from the agent through the points still ahead: its own place and two points make
  // 3.
  EXPECT_EQ(line->positionCount(), 3);
  EXPECT_NEAR(line->GetPosition(0).y, PathAgent::Height, 1e-6f);
  const engine::Vector4 st = agent->mMat.Get()->GetVector("_MainTex_ST");
  // The texture repeats once per unit of the way left, here 5 - 0.5 = 4.5, so the pattern keeps
  // its size as the line gets shorter.
  EXPECT_NEAR(st.x, agent->RemainDistance(), 1e-5f);
  // The repeat count is written to the material, so a shared one would change for every user of
  // lineMat.
  EXPECT_NE(agent->mMat.Get(), mat);  // its own instance
  agent->Stop();
  EXPECT_EQ(line->positionCount(), 0);
  // Hiding removes the line component but keeps its object, so the line pointer taken above must
  // not be used from here on.
  agent->ShowPath(false);
  EXPECT_EQ(arrow->GetComponent<engine::LineRenderer>(), nullptr);
  agent->ShowPath(true);
  // Showing the path again reuses the kept object and adds a new line component to it.
  EXPECT_EQ(agent->lingGo.Get(), arrow);
  EXPECT_NE(arrow->GetComponent<engine::LineRenderer>(), nullptr);
}

}  // namespace
