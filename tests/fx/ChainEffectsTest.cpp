// The chain and its head, the tail, their bounded fixed steps, the round-trip
// mover and its direction follower.
#include <gtest/gtest.h>

#include <cmath>

#include "core/CoreFixture.h"
#include "engine/AnimationCurve.h"
#include "engine/GameObject.h"
#include "engine/LineRenderer.h"
#include "engine/Transform.h"
#include "fx/sprite/LineRendererVerletKusarigama.h"
#include "fx/sprite/LineRendererVerletTail.h"
#include "fx/sprite/RoundTripCurvePosController.h"
#include "fx/sprite/RoundTripDirectionController.h"
#include "fx/EffectSteps.h"
#include "fx/vfx/TrailResets.h"

namespace {

using engine::AnimationCurve;
using engine::GameObject;
using engine::Vector3;
using namespace Lumora::GameFramework;

constexpr float kFrame = 0.0625f;

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

class ChainEffectsTest : public testing_support::CoreTest {
 protected:
  // A chain of 10 nodes from a hand at the origin to a head, built by one frame.
  LineRendererVerletKusarigama* Chain(const Vector3& head) {
    GameObject* go = GameObject::Create("Chain");
    go->AddComponent<engine::LineRenderer>();
    auto* chain = go->AddComponent<LineRendererVerletKusarigama>();
    chain->startNodeObj = GameObject::Create("Hand")->transform();
    chain->endNodeObj = GameObject::Create("Head")->transform();
    chain->endNodeObj->SetPosition(head);
    TimeController::isGlobalPause = true;
    Step();
    TimeController::isGlobalPause = false;
    return chain;
  }
  RoundTripCurvePosController* Mover() {
    GameObject* go = GameObject::Create("Mover");
    auto* mover = go->AddComponent<RoundTripCurvePosController>();
    mover->goProgressCurve = AnimationCurve::Linear(0, 0, 1, 1);
    mover->backProgressCurve = AnimationCurve::Linear(0, 0, 1, 1);
    back = GameObject::Create("Back")->transform();
    back->SetPosition(Vector3(0, 0, -3));
    return mover;
  }
  engine::Transform* back = nullptr;
};

TEST_F(ChainEffectsTest, TheHandHeadDistanceDecidesHowManyNodesHangFree) {
  LineRendererVerletKusarigama* chain = Chain(Vector3(0.5f, 0, 0));
  ASSERT_EQ(chain->GetNodes().size(), 10u);
  EXPECT_EQ(chain->GetSegments().size(), 9u);
  EXPECT_EQ(chain->GetSegment(9), nullptr);
  chain->ComputePos(0.02f);
  EXPECT_EQ(chain->curEndNodeIndex, 8);
  for (int i = 0; i <= 8; ++i) {
    EXPECT_TRUE(chain->GetNodes()[i].locked) << i;
    EXPECT_FLOAT_EQ(chain->GetNodes()[i].position.x, 0.5f) << i;
  }
  EXPECT_TRUE(chain->GetNodes()[9].locked);
  EXPECT_FLOAT_EQ(chain->GetNodes()[9].position.x, 0.0f);

  chain->endNodeObj->SetPosition(Vector3(7, 0, 0));
  chain->ComputePos(0.02f);
  EXPECT_EQ(chain->curEndNodeIndex, 5);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(chain->GetNodes()[i].locked, i < 6 || i == 9) << i;
}

// ceil(distance / longest segment) into int: past its range with a longest
// segment of 1e-10, and n minus it overflowed.
TEST_F(ChainEffectsTest, MoreSpansThanNodesPayOutEveryNode) {
  struct Case {
    float segmentLengthMax;
    int endIndex;
  };
  const Case cases[] = {{2.0f, 5}, {0.5f, 0}, {0.7f, 0}, {1e-10f, 0}, {1e-38f, 0}, {0.0f, 0}};
  LineRendererVerletKusarigama* chain = Chain(Vector3(7, 0, 0));
  for (const Case& c : cases) {
    chain->segmentLengthMax = c.segmentLengthMax;
    chain->ComputePos(0.02f);
    EXPECT_EQ(chain->curEndNodeIndex, c.endIndex) << c.segmentLengthMax;
    for (const auto& n : chain->GetNodes()) EXPECT_TRUE(Finite(n.position)) << c.segmentLengthMax;
  }
}

TEST_F(ChainEffectsTest, TheChainStepsAtItsFixedTimeOnTheEffectClock) {
  LineRendererVerletKusarigama* chain = Chain(Vector3(7, 0, 0));
  auto* line = chain->lineRenderer.Get();
  ASSERT_EQ(line->positionCount(), 10);
  Step(1, 0.05f);
  EXPECT_NEAR(chain->lapseTime, 0.01f, 1e-5f);
  EXPECT_FLOAT_EQ(line->GetPosition(0).x, 7.0f);  // written after the steps

  const Vector3 before = chain->GetNodes()[7].position;
  TimeController::isGlobalPause = true;
  Step(3, 0.05f);
  EXPECT_NEAR(chain->lapseTime, 0.01f, 1e-5f);
  EXPECT_EQ(chain->GetNodes()[7].position, before);
  TimeController::isGlobalPause = false;

  TimeController::globalTimeScale = 0.5f;
  Step(1, 0.04f);  // 0.02 of effect time: one step
  EXPECT_NEAR(chain->lapseTime, 0.01f, 1e-5f);

  chain->updateTime = 0.0f;  // no steps, still a line
  Step(2, 0.05f);
  EXPECT_NEAR(chain->lapseTime, 0.01f, 1e-5f);
  for (const auto& n : chain->GetNodes()) EXPECT_TRUE(Finite(n.position));
}

TEST(EffectStepsTest, AFrameTakesAtMostEightStepsAndATinyStepNone) {
  struct Case {
    float step, carried, elapsed;
    int steps;
    float carriedAfter;
  };
  const float nan = std::nanf("");
  const Case cases[] = {
      {0.02f, 0.0f, 0.05f, 2, 0.01f},
      {0.02f, 0.01f, 0.01f, 1, 0.0f},
      {0.02f, 0.0f, 0.01f, 0, 0.01f},
      {0.02f, 0.0f, 0.16f, 8, 0.0f},
      {0.02f, 0.0f, 1.0f, 8, 0.0f},  // a long frame: the rest is dropped
      {0.02f, 0.0f, INFINITY, 8, 0.0f},
      {1e-4f, 0.0f, 0.05f, 8, 0.0f},
      // Below the minimum, 0 or not a number: like a step of 0, the clock kept.
      {1e-10f, 0.3f, 0.05f, 0, 0.3f},
      {5e-5f, 0.0f, 0.05f, 0, 0.0f},
      {0.0f, 0.3f, 0.05f, 0, 0.3f},
      {-0.02f, 0.0f, 0.05f, 0, 0.0f},
      {nan, 0.0f, 0.05f, 0, 0.0f},
  };
  for (const Case& c : cases) {
    float carried = c.carried;
    EXPECT_EQ(EffectSteps::Take(carried, c.elapsed, c.step), c.steps) << c.step << " " << c.elapsed;
    EXPECT_NEAR(carried, c.carriedAfter, 1e-6f) << c.step << " " << c.elapsed;
    EXPECT_EQ(EffectSteps::Runs(c.step), c.step >= EffectSteps::kMinStep) << c.step;
  }
  EXPECT_EQ(EffectSteps::kMaxPerFrame, engine::FixedStep::kMaxStepsPerFrame);
}

// Without the minimum the frame never returned: a step of 1e-10 never drains the clock.
TEST_F(ChainEffectsTest, ATinyStepRunsNoStepAndTheFrameReturns) {
  LineRendererVerletKusarigama* chain = Chain(Vector3(7, 0, 0));
  chain->updateTime = 1e-10f;
  chain->ComputePos(0.02f);
  const std::vector<LineRendererVerletKusarigama::Node> nodes = chain->GetNodes();
  Step(2, 0.05f);
  EXPECT_EQ(chain->lapseTime, 0.0f);
  for (size_t i = 0; i < nodes.size(); ++i) {
    EXPECT_EQ(chain->GetNodes()[i].position, nodes[i].position) << i;
    EXPECT_EQ(chain->lineRenderer->GetPosition(static_cast<int>(i)), nodes[i].position) << "the line follows";
  }

  GameObject* go = GameObject::Create("Tail");
  auto* line = go->AddComponent<engine::LineRenderer>();
  line->SetPositions({Vector3(0, 0, 0), Vector3(0, 0, 1)});
  auto* tail = go->AddComponent<LineRendererVerletTail>();
  tail->customFixedDeltaTime = 1e-10f;
  Step(2, 0.05f);
  tail->CustomFixedUpdate();
  EXPECT_EQ(tail->accumulatedTime, 0.0f);
  EXPECT_EQ(line->GetPosition(1), Vector3(0, 0, 1)) << "no step ran";
}

// A frame of 1 s at steps of 0.02 s: the first eight steps run, the rest is dropped.
TEST_F(ChainEffectsTest, ALongFrameRunsAtMostEightStepsAndDropsTheRest) {
  LineRendererVerletKusarigama* chain = Chain(Vector3(7, 0, 0));
  LineRendererVerletKusarigama* reference = Chain(Vector3(7, 0, 0));
  reference->updateTime = 0.0f;  // steps by hand below
  Step(1, 1.0f);
  for (int i = 0; i < EffectSteps::kMaxPerFrame; ++i) reference->ComputePos(0.02f);
  EXPECT_EQ(chain->lapseTime, 0.0f);
  for (size_t i = 0; i < chain->GetNodes().size(); ++i) {
    EXPECT_EQ(chain->GetNodes()[i].position, reference->GetNodes()[i].position) << i;
  }

  auto makeTail = [](const char* name) {
    GameObject* go = GameObject::Create(name);
    go->AddComponent<engine::LineRenderer>()->SetPositions({Vector3(0, 0, 0), Vector3(0, 1, 0), Vector3(0, 2, 0)});
    auto* tail = go->AddComponent<LineRendererVerletTail>();
    tail->isPlaying = false;  // started, not stepped
    return tail;
  };
  LineRendererVerletTail* tail = makeTail("Tail");
  LineRendererVerletTail* byHand = makeTail("ByHand");
  Step(1, 0.0f);
  tail->isPlaying = true;
  Step(1, 1.0f);
  for (int i = 0; i < EffectSteps::kMaxPerFrame; ++i) byHand->Simulation();
  EXPECT_EQ(tail->accumulatedTime, 0.0f);
  ASSERT_EQ(tail->GetNodes().size(), 3u);
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(tail->GetNodes()[i].position, byHand->GetNodes()[i].position) << i;
}

TEST_F(ChainEffectsTest, TheHeadFacesAlongTheLastSegment) {
  LineRendererVerletKusarigama* chain = Chain(Vector3(7, 0, 0));
  auto* head = chain->gameObject()->AddComponent<KusarigamaHeadController>();
  EXPECT_TRUE(head->isValid);
  chain->ComputePos(0.02f);
  Step(1, 0.0f);
  const auto& last = chain->GetSegments().back();
  const Vector3 expected = (last.nodeA->position - last.nodeB->position).Normalized();
  EXPECT_NEAR(Vector3::Distance(head->transform()->Forward(), expected), 0.0f, 1e-3f);
  auto* lonely = GameObject::Create("Lonely")->AddComponent<KusarigamaHeadController>();
  EXPECT_FALSE(lonely->isValid);
}

TEST_F(ChainEffectsTest, ARoundTripGoesHoldsReturnsAndEndsAtTheReturnTarget) {
  RoundTripCurvePosController* mover = Mover();
  int starts = 0, backs = 0, ends = 0;
  mover->onStart = [&] { ++starts; };
  mover->onBack = [&] { ++backs; };
  mover->onEnd = [&] { ++ends; };
  mover->StartPlay(0.5f, 0.2f, 1.0f, Vector3(0, 0, 0), Vector3(5, 0, 0), nullptr, back);
  EXPECT_FLOAT_EQ(mover->GoTime(), 0.5f);
  EXPECT_EQ(starts, 1);
  Step(4, kFrame);  // 0.25: half way, straight without offset curves
  EXPECT_EQ(starts, 2);
  EXPECT_NEAR(Vector3::Distance(mover->transform()->Position(), Vector3(2.5f, 0, 0)), 0.0f, 1e-4f);
  Step(5, kFrame);  // 0.5625: held
  EXPECT_NEAR(Vector3::Distance(mover->transform()->Position(), Vector3(5, 0, 0)), 0.0f, 1e-4f);
  Step(2, kFrame);  // 0.6875: still held
  EXPECT_NEAR(Vector3::Distance(mover->transform()->Position(), Vector3(5, 0, 0)), 0.0f, 1e-4f);
  EXPECT_EQ(backs, 0);
  Step(1, kFrame);  // 0.75: returning
  EXPECT_EQ(backs, 1);
  Step(15, kFrame);  // 1.6875
  EXPECT_EQ(ends, 0);
  EXPECT_TRUE(mover->isPlaying);
  Step(1, kFrame);  // 1.75
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(mover->isPlaying);
  EXPECT_NEAR(Vector3::Distance(mover->transform()->Position(), Vector3(0, 0, -3)), 0.0f, 1e-4f);
  EXPECT_EQ(starts, 2);
  EXPECT_EQ(backs, 1);

  // At half the effect time scale it has gone half as far.
  TimeController::globalTimeScale = 0.5f;
  mover->StartPlay(0.5f, 0.2f, 1.0f, Vector3(0, 0, 0), Vector3(5, 0, 0), nullptr, back);
  Step(4, kFrame);
  EXPECT_NEAR(mover->transform()->Position().x, 1.25f, 1e-4f);
}

TEST_F(ChainEffectsTest, TheOffsetCurvesBendTheGoingPathSideways) {
  RoundTripCurvePosController* mover = Mover();
  mover->startPos = Vector3(0, 0, 0);
  mover->targetPos = Vector3(0, 0, 4);
  mover->goDistanceMax = 8.0f;
  mover->goOffsetMax = 2.0f;
  mover->StartPlay();
  EXPECT_FLOAT_EQ(mover->distanceRate, 0.5f);
  mover->UpdateWhenGoing(0.5f);
  EXPECT_NEAR(Vector3::Distance(mover->transform()->Position(), Vector3(0, 0, 2)), 0.0f, 1e-5f);
  mover->offsetAttenCurve = AnimationCurve::Linear(0, 1, 1, 1);
  mover->goOffsetCurve = AnimationCurve::Linear(0, 1, 1, 1);
  mover->UpdateWhenGoing(0.5f);
  // Sideways (u.y, 0, -u.x) of the horizontal direction (0, 1): +x, by 1 * 0.5 * 2.
  EXPECT_NEAR(Vector3::Distance(mover->transform()->Position(), Vector3(1, 0, 2)), 0.0f, 1e-5f);
}

TEST_F(ChainEffectsTest, TheFollowerRunsItsCurvePointInStepWithTheTrip) {
  RoundTripCurvePosController* mover = Mover();
  auto* follower = mover->gameObject()->AddComponent<RoundTripDirectionController>();
  follower->dirOffsetCurve = AnimationCurve::Linear(0, 0, 1, 1);
  follower->dirOffsetAngleBase = 90.0f;
  ASSERT_TRUE(follower->isValid);
  mover->StartPlay(0.5f, 0.2f, 1.0f, Vector3(0, 0, 0), Vector3(5, 0, 0), nullptr, back);
  Step(4, kFrame);
  EXPECT_NEAR(follower->curvePoint(), 0.25f, 1e-5f);
  Step(4, kFrame);
  EXPECT_NEAR(follower->curvePoint(), 0.5f, 1e-5f);
  Step(2, kFrame);  // 0.625 of 0.5 + 0.2
  EXPECT_NEAR(follower->curvePoint(), 0.5f + 0.125f / 0.2f * 0.1f, 1e-5f);
  Step(6, kFrame);  // 1.0
  EXPECT_NEAR(follower->curvePoint(), 0.6f + 0.3f * 0.4f, 1e-5f);
  Step(12, kFrame);
  EXPECT_FLOAT_EQ(follower->curvePoint(), 1.0f);
  EXPECT_FALSE(follower->isPlaying);
  // Start direction +x turned by 90 degrees on the horizontal plane.
  EXPECT_NEAR(Vector3::Distance(follower->transform()->Forward(), Vector3(0, 0, 1)), 0.0f, 1e-3f);
}

TEST_F(ChainEffectsTest, ATripToItsOwnStartStaysFiniteAndEnds) {
  RoundTripCurvePosController* mover = Mover();
  auto* follower = mover->gameObject()->AddComponent<RoundTripDirectionController>();
  int ends = 0;
  mover->onEnd = [&] { ++ends; };
  mover->StartPlay(0.5f, 0.2f, 1.0f, Vector3(1, 0, 1), Vector3(1, 0, 1), nullptr, back);
  EXPECT_FLOAT_EQ(mover->GoTime(), 0.0f);
  EXPECT_FLOAT_EQ(mover->distanceRate, 0.0f);
  for (int i = 0; i < 20; ++i) {
    Step(1, kFrame);
    EXPECT_TRUE(Finite(mover->transform()->Position()));
    EXPECT_TRUE(std::isfinite(follower->curvePoint()));
  }
  EXPECT_EQ(ends, 1);
  mover->goSpeed = 0.0f;
  mover->targetPos = Vector3(4, 0, 1);
  mover->StartPlay();
  EXPECT_FLOAT_EQ(mover->GoTime(), 0.0f);
  Step(1, kFrame);
  EXPECT_TRUE(Finite(mover->transform()->Position()));
}

TEST_F(ChainEffectsTest, ATailWithCoincidentPointsStaysFinite) {
  GameObject* go = GameObject::Create("Tail");
  auto* line = go->AddComponent<engine::LineRenderer>();
  line->SetPositions({Vector3(0, 0, 0), Vector3(0, 0, 0)});
  auto* tail = go->AddComponent<LineRendererVerletTail>();
  Step(10, 0.05f);
  ASSERT_EQ(tail->GetNodes().size(), 2u);
  for (const auto& p : line->positions()) EXPECT_TRUE(Finite(p));
  // The force pushes the free node along local +z.
  EXPECT_GT(line->GetPosition(1).z, 0.0f);
  tail->customFixedDeltaTime = 0.0f;
  Step(2, 0.05f);
  for (const auto& p : line->positions()) EXPECT_TRUE(Finite(p));
}

}  // namespace
