// Bezier paths (counts, measured lengths and time shares, evaluation and
// sampling), the controller that moves along them (delays, durations from
// speed, loops and ping-pong, orientation, scale, references, dynamic control
// points, Flip) and the small followers.
#include "fx/motion/SimpleBezierCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/EngineFixture.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/RectTransform.h"
#include "fx/motion/Followers.h"
#include "fx/motion/SimpleBezierCurveController.h"
#include "ui/ImageEx.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using namespace Lumora::GameFramework;

void ExpectNear(const Vector3& got, const Vector3& want, float tolerance = 1e-4f) {
  EXPECT_NEAR(got.x, want.x, tolerance);
  EXPECT_NEAR(got.y, want.y, tolerance);
  EXPECT_NEAR(got.z, want.z, tolerance);
}

// A straight curve along x through the path points, control points a third
// of the way in from each end.
SimpleBezierCurve Straight(std::vector<float> xs) {
  SimpleBezierCurve c;
  std::vector<Vector3> points;
  for (size_t i = 0; i + 1 < xs.size(); ++i) {
    const float a = xs[i];
    const float b = xs[i + 1];
    if (i == 0) points.push_back(Vector3(a, 0, 0));
    points.push_back(Vector3(a + (b - a) / 3, 0, 0));
    points.push_back(Vector3(a + 2 * (b - a) / 3, 0, 0));
    points.push_back(Vector3(b, 0, 0));
  }
  c.ReplacePoints(points);
  c.Refresh();
  return c;
}

TEST(SimpleBezierCurveTest, CountsFollowThePointList) {
  struct Case {
    int points, segments, pathPoints;
  };
  const Case cases[] = {{0, 0, 0}, {1, 0, 0}, {3, 0, 0}, {4, 1, 2}, {5, 1, 2}, {6, 1, 3}, {7, 2, 3}, {10, 3, 4}};
  for (const Case& c : cases) {
    SimpleBezierCurve curve;
    std::vector<Vector3> points;
    for (int i = 0; i < c.points; ++i) points.push_back(Vector3(static_cast<float>(i), 0, 0));
    curve.ReplacePoints(points);
    curve.Refresh();
    EXPECT_EQ(curve.SegmentCount(), c.segments) << c.points;
    EXPECT_EQ(curve.PathPointCount(), c.pathPoints) << c.points;
  }
  // 5 points: the last path point is point 3; point 4 belongs to no segment.
  SimpleBezierCurve five;
  five.ReplacePoints({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {9, 9, 9}});
  five.Refresh();
  EXPECT_EQ(five.LastPathPoint(), Vector3(3, 0, 0));
  EXPECT_EQ(five.Evaluate(1.0f), Vector3(3, 0, 0));

  // 3 points or fewer: the first stored point at t <= 0, zero otherwise.
  SimpleBezierCurve three;
  three.ReplacePoints({{4, 5, 6}, {1, 1, 1}, {2, 2, 2}});
  three.Refresh();
  EXPECT_EQ(three.Evaluate(0.0f), Vector3(4, 5, 6));
  EXPECT_EQ(three.Evaluate(-1.0f), Vector3(4, 5, 6));
  EXPECT_EQ(three.Evaluate(0.5f), Vector3::Zero());
  EXPECT_EQ(three.Evaluate(1.0f), Vector3::Zero());
  EXPECT_EQ(three.EvaluateIndexAndRate(0.5f), (std::pair<int, float>{0, 1.0f}));
}

TEST(SimpleBezierCurveTest, LengthsLeaveOutTheLastChordAndShareTheTime) {
  SimpleBezierCurve c = Straight({0, 3, 9});
  // Estimates 4.5 and 9: 45 and 90 samples; along a line the last chord's
  // 1/m of the length is left out.
  const float first = 3.0f * 44.0f / 45.0f;
  const float second = 6.0f * 89.0f / 90.0f;
  EXPECT_NEAR(c.GetSegmentLength(0), first, 1e-4f);
  EXPECT_NEAR(c.GetSegmentLength(1), second, 1e-4f);
  EXPECT_NEAR(c.TotalLength(), first + second, 1e-4f);
  EXPECT_NEAR(c.GetSegmentDuration(0) + c.GetSegmentDuration(1), 1.0f, 1e-6f);
  EXPECT_NEAR(c.GetSegmentDuration(0), first / (first + second), 1e-5f);
  EXPECT_EQ(c.GetSegmentLength(2), 0.0f);
  EXPECT_EQ(c.GetSegmentDuration(-1), 0.0f);

  // Estimate x accuracy below 2: measured 0, no time.
  SimpleBezierCurve two = Straight({0, 0.3f, 2.3f});
  EXPECT_NEAR(two.GetSegmentLength(0), 0.24f, 1e-5f);  // 0.45 * 10 rounds up to 5: 4/5 of 0.3
  SimpleBezierCurve tinier = Straight({0, 0.05f, 2.05f});
  EXPECT_EQ(tinier.GetSegmentLength(0), 0.0f);
  EXPECT_EQ(tinier.GetSegmentDuration(0), 0.0f);
  ExpectNear(tinier.Evaluate(0.5f), Vector3(1.05f, 0, 0), 1e-3f);  // all the time goes to the second

  // A curve of length 0 shares equally.
  SimpleBezierCurve point;
  point.ReplacePoints(std::vector<Vector3>(7, Vector3(1, 1, 1)));
  point.Refresh();
  EXPECT_EQ(point.TotalLength(), 0.0f);
  EXPECT_EQ(point.GetSegmentDuration(0), 0.5f);
  EXPECT_EQ(point.GetSegmentDuration(1), 0.5f);
}

TEST(SimpleBezierCurveTest, EvaluationEndsExactlyAndSamplesWithoutTheEnd) {
  SimpleBezierCurve c;
  c.ReplacePoints({{0.1f, 0.2f, 0.3f}, {1, 5, 0}, {4, -3, 2}, {5.5f, 1.25f, -0.75f}});
  c.Refresh();
  EXPECT_EQ(c.Evaluate(0.0f), Vector3(0.1f, 0.2f, 0.3f));
  EXPECT_EQ(c.Evaluate(1.0f), Vector3(5.5f, 1.25f, -0.75f));
  const Vector3 mid = c.EvaluateSegment(0, 0.5f);
  ExpectNear(mid, (Vector3(0.1f, 0.2f, 0.3f) + Vector3(1, 5, 0) * 3 + Vector3(4, -3, 2) * 3 +
                   Vector3(5.5f, 1.25f, -0.75f)) *
                      0.125f);
  EXPECT_EQ(c.EvaluateSegment(-1, 0.5f), c.FirstPathPoint());
  EXPECT_EQ(c.EvaluateSegment(1, 0.5f), c.LastPathPoint());

  std::vector<Vector3> samples = {Vector3(9, 9, 9)};
  SimpleBezierCurve line = Straight({0, 2});
  line.EvaluateCurvePoints(samples, 2.0f);
  const size_t m = static_cast<size_t>(std::ceil(line.TotalLength() * 2.0f));
  ASSERT_EQ(samples.size(), m);
  EXPECT_EQ(samples.front(), Vector3(0, 0, 0));
  EXPECT_LT(samples.back().x, 2.0f);  // the end point is not included
  line.EvaluateCurvePoints(samples, 0.0f);
  EXPECT_TRUE(samples.empty());

  // Arrays are only grown.
  SimpleBezierCurve grown = Straight({0, 1, 2, 3});
  grown.ReplacePoints({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
  grown.Refresh();
  EXPECT_EQ(grown.SegmentCount(), 1);
  EXPECT_EQ(grown.m_SegmentLengths.size(), 3u);
}

TEST(SimpleBezierCurveTest, PointAccessorsStayInRange) {
  SimpleBezierCurve c = Straight({0, 3});
  Vector3 p, c1, c2;
  EXPECT_TRUE(c.TryGetPathPointAt(1, p));
  EXPECT_EQ(p, Vector3(3, 0, 0));
  EXPECT_FALSE(c.TryGetPathPointAt(2, p));
  EXPECT_EQ(p, Vector3::Zero());
  EXPECT_TRUE(c.TryGetControlPointAt(0, c1, c2));
  EXPECT_FALSE(c.TryGetControlPointAt(1, c1, c2));
  c.SetPointAt(7, Vector3(1, 1, 1));  // ignored
  c.SetControlPointAt(1, Vector3(1, 1, 1), Vector3(1, 1, 1));  // ignored
  c.SetPathPointAt(1, Vector3(6, 0, 0));
  EXPECT_EQ(c.GetPathPointOrDefaultAt(1), Vector3(6, 0, 0));
  EXPECT_EQ(c.GetPointOrDefaultAt(-1), Vector3::Zero());
  std::vector<Vector3> out;
  c.GetPoints(out);
  EXPECT_EQ(out.size(), 4u);
  c.ReplacePoints(nullptr);
  EXPECT_EQ(c.PointCount(), 0);
  EXPECT_NEAR(SimpleBezierCurve::EstimateCurveLength({0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}), 2.5f, 1e-6f);
}

class BezierControllerTest : public testing_support::EngineTest {
 protected:
  SimpleBezierCurveController* Controller(std::vector<float> xs, bool autoPlay = false) {
    GameObject* go = GameObject::Create("mover");
    go->SetActive(false);
    auto* c = go->AddComponent<SimpleBezierCurveController>();
    *c->m_Curve = Straight(std::move(xs));
    c->m_UseAverageSpeed = false;
    c->m_DurationParam = 1.0f;
    c->m_AutoPlayOnEnable = autoPlay;
    go->SetActive(true);
    return c;
  }
  float X(SimpleBezierCurveController* c) { return c->transform()->Position().x; }
};

TEST_F(BezierControllerTest, DelayOvershootLoopsAndPingPong) {
  SimpleBezierCurveController* c = Controller({0, 4});
  c->m_AutoPlayDelay = 0.5f;
  c->m_LoopCount = 2;
  c->m_IsPingPong = true;
  int ends = 0;
  c->SetOnAnimationEnd(LuaFunction::FromNative([&](const LuaFunction::Arguments&) {
    ++ends;
    return std::any();
  }));
  c->StartAnimation(false);
  EXPECT_EQ(X(c), 0.0f);
  EXPECT_FALSE(c->UpdateAnimation(0.25f));
  EXPECT_EQ(X(c), 0.0f);
  EXPECT_FALSE(c->UpdateAnimation(0.5f));  // 0.25 past the delay
  EXPECT_NEAR(X(c), 1.0f, 1e-4f);
  EXPECT_FALSE(c->UpdateAnimation(1.0f));  // through the end, 0.25 back
  EXPECT_TRUE(c->IsPingPongReversePhase());
  EXPECT_NEAR(X(c), 3.0f, 1e-4f);
  EXPECT_TRUE(c->UpdateAnimation(0.75f));
  EXPECT_EQ(X(c), 0.0f);  // ended at the start
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(c->IsAutoRunning());

  // Loop count 0 never ends.
  c->m_LoopCount = 0;
  c->m_AutoPlayDelay = 0.0f;
  c->StartAnimation(false);
  for (int i = 0; i < 20; ++i) EXPECT_FALSE(c->UpdateAnimation(0.25f));
  EXPECT_EQ(c->LoopTimes(), 5);
}

// Subtracting 1e-10 from the elapsed time changes nothing in float: with
// endless loops the frame never returned. Such durations end as 0 does.
TEST_F(BezierControllerTest, ADurationBelowTheMinimumEndsAsZeroDoes) {
  struct Case {
    bool averageSpeed;
    float param;
  };
  const Case cases[] = {{false, 1e-10f}, {false, 5e-5f}, {false, std::nanf("")}, {true, 1e12f}};
  for (const Case& c : cases) {
    SimpleBezierCurveController* m = Controller({0, 4});
    m->m_UseAverageSpeed = c.averageSpeed;
    m->m_DurationParam = c.param;
    m->m_LoopCount = 0;
    m->m_IsPingPong = true;
    int ends = 0;
    m->SetOnAnimationEnd(LuaFunction::FromNative([&](const LuaFunction::Arguments&) {
      ++ends;
      return std::any();
    }));
    m->StartAnimation(true);
    EXPECT_FALSE(m->Duration() >= SimpleBezierCurveController::kMinDuration) << c.param;
    EXPECT_TRUE(m->UpdateAnimation(0.05f)) << c.param;
    EXPECT_EQ(ends, 1) << c.param;
    EXPECT_FALSE(m->IsAutoRunning()) << c.param;
    EXPECT_EQ(m->LoopTimes(), 0) << c.param;
  }
}

// A frame takes at most eight wraps; the time past them is dropped to what is
// left of a pass, which moves at once. An endless loop with an elapsed time
// of 1e30 or more never returned.
TEST_F(BezierControllerTest, AFrameWrapsAtMostEightTimesAndDropsTheRest) {
  struct Case {
    int loopCount;
    bool pingPong;
    float elapsed;
    bool ended;
    int loops;
    float elapsedAfter;
    bool reverse;
  };
  const Case cases[] = {
      {0, false, 2.5f, false, 2, 0.5f, false},
      {0, true, 3.25f, false, 3, 0.25f, true},
      {0, false, 8.25f, false, 8, 0.25f, false},
      {0, false, 100.25f, false, 8, 0.25f, false},
      {0, true, 101.25f, false, 8, 0.25f, false},
      {0, true, 1e30f, false, 8, 0.0f, false},
      {0, false, INFINITY, false, 8, 0.0f, false},
      {3, false, 100.0f, true, 3, 0.0f, false},  // the end comes first
      {8, false, 100.0f, true, 8, 0.0f, false},
  };
  for (const Case& c : cases) {
    SimpleBezierCurveController* m = Controller({0, 4});
    m->m_LoopCount = c.loopCount;
    m->m_IsPingPong = c.pingPong;
    m->StartAnimation(false);
    EXPECT_EQ(m->UpdateAnimation(c.elapsed), c.ended) << c.elapsed;
    EXPECT_EQ(m->LoopTimes(), c.loops) << c.elapsed;
    EXPECT_EQ(m->IsPingPongReversePhase(), c.reverse) << c.elapsed;
    if (c.ended) continue;
    EXPECT_NEAR(m->ElapsedTime(), c.elapsedAfter, 1e-6f) << c.elapsed;
    EXPECT_NEAR(X(m), 4.0f * (c.reverse ? 1.0f - c.elapsedAfter : c.elapsedAfter), 1e-4f) << c.elapsed;
  }

  // More loops than a frame takes: the count goes on over the next frames, then the end.
  SimpleBezierCurveController* m = Controller({0, 4});
  m->m_LoopCount = 20;
  int ends = 0;
  m->SetOnAnimationEnd(LuaFunction::FromNative([&](const LuaFunction::Arguments&) {
    ++ends;
    return std::any();
  }));
  m->StartAnimation(false);
  EXPECT_FALSE(m->UpdateAnimation(1000.0f));
  EXPECT_EQ(m->LoopTimes(), 8);
  EXPECT_FALSE(m->UpdateAnimation(1000.0f));
  EXPECT_EQ(m->LoopTimes(), 16);
  EXPECT_TRUE(m->UpdateAnimation(1000.0f));
  EXPECT_EQ(m->LoopTimes(), 20);
  EXPECT_EQ(ends, 1);
}

// The end callback may destroy the controller and throw: its log line used to
// read the destroyed object's name.
TEST_F(BezierControllerTest, AnEndCallbackThatDestroysTheControllerAndThrowsIsLogged) {
  SimpleBezierCurveController* m = Controller({0, 4});
  GameObject* go = m->gameObject();
  m->SetOnAnimationEnd(LuaFunction::FromNative([go](const LuaFunction::Arguments&) -> std::any {
    engine::Object::DestroyImmediate(go);
    throw std::runtime_error("boom");
  }));
  m->StartAnimation(false);
  EXPECT_TRUE(m->UpdateAnimation(2.0f));
  EXPECT_TRUE(m_log.Contains("SimpleBezierCurveController on 'mover': end callback: boom"));
}

TEST_F(BezierControllerTest, AverageSpeedOfZeroEndsAtTheFirstUpdateAfterTheDelay) {
  SimpleBezierCurveController* c = Controller({0, 4});
  c->m_UseAverageSpeed = true;
  c->m_DurationParam = 0.0f;
  c->m_AutoPlayDelay = 0.2f;
  int ends = 0;
  c->SetOnAnimationEnd(LuaFunction::FromNative([&](const LuaFunction::Arguments&) {
    ++ends;
    return std::any();
  }));
  c->StartAnimation(true);
  EXPECT_EQ(c->Duration(), 0.0f);
  Step(1, 0.125f);
  EXPECT_EQ(ends, 0);
  Step(1, 0.125f);
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(c->IsAutoRunning());

  // Speed 2 over a measured length: duration = length / 2; frames scale by SpeedScale.
  c->m_DurationParam = 2.0f;
  c->m_AutoPlayDelay = 0.0f;
  c->SetSpeedScale(2.0f);
  c->StartAnimation(true);
  EXPECT_NEAR(c->Duration(), c->Curve()->TotalLength() / 2.0f, 1e-6f);
  Step(1, 0.25f);
  EXPECT_NEAR(X(c), c->Curve()->Evaluate(0.5f / c->Duration()).x, 1e-4f);
}

TEST_F(BezierControllerTest, OrientationScaleAndEase) {
  SimpleBezierCurveController* c = Controller({0, 4});
  c->m_RotateMode = SimpleBezierCurveController::RotateMode::Rotate2D;
  c->m_FirstEulerAngles = Vector3(0, 0, 45);
  c->m_IsEnableScale = true;
  c->m_ScaleSettings->m_FirstScale = Vector3(1, 1, 1);
  c->m_ScaleSettings->m_ScaleSettings = {Vector3(3, 3, 3)};
  c->StartAnimation(false);
  EXPECT_NEAR(c->transform()->EulerAngles().z, 45.0f, 1e-3f);  // reset after placing at 0
  c->EvaluateAndUpdate(0.5f);
  EXPECT_NEAR(c->transform()->EulerAngles().z, 270.0f, 1e-3f);  // atan2(0, +x) - 90
  ExpectNear(c->transform()->LocalScale(), Vector3(2, 2, 2));
  const engine::Quaternion before = c->transform()->Rotation();
  c->EvaluateAndUpdate(0.5f);  // no step: the rotation stays
  EXPECT_EQ(c->transform()->Rotation(), before);

  c->m_RotateMode = SimpleBezierCurveController::RotateMode::Rotate3D;
  c->transform()->SetRotation(engine::Quaternion::Identity());
  c->EvaluateAndUpdate(0.75f);
  ExpectNear(c->transform()->Forward(), Vector3(1, 0, 0), 1e-4f);

  c->m_IsEnableGlobalScaleCurve = true;
  c->m_GlobalScaleCurve = engine::AnimationCurve::Linear(0, 1, 1, 5);
  ExpectNear(c->EvaluateScale(0.5f), Vector3(3, 3, 3));

  c->m_TweenType = 3;  // in-quad
  ExpectNear(c->Evaluate(0.5f), c->Curve()->Evaluate(0.25f));
  c->m_Curve.reset();  // no curve: the object's position, nothing moves
  const Vector3 at = c->transform()->Position();
  EXPECT_EQ(c->Evaluate(0.9f), at);
  c->EvaluateAndUpdate(0.9f);
  EXPECT_EQ(c->transform()->Position(), at);
  c->Refresh();
}

TEST_F(BezierControllerTest, ReferencesSwitchToWorldAndDynamicSegmentsFlip) {
  SimpleBezierCurveController* c = Controller({0, 4, 8});
  GameObject* parent = GameObject::Create("parent");
  parent->transform()->SetPosition(Vector3(100, 0, 0));
  c->transform()->SetParent(parent->transform(), false);
  c->m_IsLocalTransform = true;
  GameObject* ref = GameObject::Create("ref");
  ref->transform()->SetPosition(Vector3(0, 10, 0));
  c->m_IsEnableTransformReference = true;
  const engine::Ref<engine::Transform> none;
  c->m_TransformReferenceSettings->m_TransformReferences = {none, ref->transform(), none};
  c->StartAnimation(false);
  EXPECT_FALSE(c->m_IsLocalTransform);
  EXPECT_EQ(c->Curve()->GetPathPointOrDefaultAt(0), Vector3(100, 0, 0));  // its own position
  EXPECT_EQ(c->Curve()->GetPathPointOrDefaultAt(1), Vector3(0, 10, 0));
  EXPECT_EQ(c->Curve()->GetPathPointOrDefaultAt(2), Vector3(0, 10, 0));  // repeats the one before

  c->m_IsEnableTransformReference = false;
  c->m_IsDynamicCurve = true;
  SimpleBezierCurveDynamicSegment seg;
  seg.c1Ratio = Vector3(0.5f, 0.5f, 0.5f);
  seg.c1Offset = Vector3(1, 2, 0);
  seg.c2Offset = Vector3(-3, 0, 0);
  SimpleBezierCurveDynamicSegment off;
  off.isEnable = false;
  c->m_DynamicSegmentSettings->m_DynamicSegments = {seg, off};
  c->Refresh();
  Vector3 c1, c2;
  ASSERT_TRUE(c->Curve()->TryGetControlPointAt(0, c1, c2));
  EXPECT_EQ(c1, Vector3(51, 7, 0));
  EXPECT_EQ(c2, Vector3(-3, 10, 0));
  c->Flip();
  EXPECT_EQ(c->m_DynamicSegmentSettings->m_DynamicSegments[0].c1Offset, Vector3(-1, 2, 0));
  ASSERT_TRUE(c->Curve()->TryGetControlPointAt(0, c1, c2));
  EXPECT_EQ(c1, Vector3(51, 7, 0));  // applies from the next refresh
  c->Flip();
  EXPECT_EQ(c->m_DynamicSegmentSettings->m_DynamicSegments[0].c1Offset, Vector3(1, 2, 0));
  EXPECT_EQ(c->m_DynamicSegmentSettings->m_DynamicSegments[0].c2Offset, Vector3(-3, 0, 0));

  c->m_IsDynamicCurve = false;
  c->Flip();  // without a dynamic curve: nothing
  EXPECT_EQ(c->m_DynamicSegmentSettings->m_DynamicSegments[0].c1Offset, Vector3(1, 2, 0));
}

TEST_F(BezierControllerTest, AutoPlayOnEnableRunsEveryFrame) {
  SimpleBezierCurveController* c = Controller({0, 4}, true);
  EXPECT_TRUE(c->IsAutoRunning());
  Step(2, 0.25f);
  EXPECT_NEAR(X(c), 2.0f, 1e-4f);
  Step(2, 0.25f);
  EXPECT_FALSE(c->IsAutoRunning());
  EXPECT_EQ(X(c), 4.0f);
}

// --- followers ---------------------------------------------------------------------

class FollowersTest : public testing_support::EngineTest {};

TEST_F(FollowersTest, FollowersTrackAndTurnOffWhenTheirTargetIsGone) {
  GameObject* target = GameObject::Create("target");
  target->transform()->SetPosition(Vector3(1, 2, 3));
  target->transform()->SetRotation(engine::Quaternion::Euler(0, 90, 0));
  auto* pos = GameObject::Create("pos")->AddComponent<PositionFollowController>();
  pos->Active(target->transform(), 0, 1, 0);
  auto* follow = GameObject::Create("follow")->AddComponent<TransformFollowController>();
  follow->Active(target->transform(), 7.0f, true);
  Step();
  EXPECT_EQ(pos->transform()->Position(), Vector3(1, 3, 3));
  EXPECT_EQ(follow->transform()->Position(), Vector3(1, 7, 3));
  EXPECT_EQ(follow->transform()->Rotation(), target->transform()->Rotation());
  follow->Active(target->transform(), false);
  target->transform()->SetPosition(Vector3(5, 5, 5));
  Step();
  EXPECT_EQ(follow->transform()->Position(), Vector3(5, 5, 5));

  engine::Object::DestroyImmediate(target);
  Step();
  EXPECT_FALSE(pos->isActive);
  EXPECT_FALSE(follow->isActive);
  EXPECT_EQ(pos->transform()->Position(), Vector3(5, 6, 5));  // where it last followed
}

TEST_F(FollowersTest, TheFillMarkerClampsAndFlips) {
  GameObject* track = GameObject::Create("track", nullptr, std::make_unique<engine::RectTransform>(), true);
  auto* trackRect = static_cast<engine::RectTransform*>(track->transform());
  trackRect->SetSizeDelta(engine::Vector2(200, 20));
  GameObject* fill = GameObject::Create("fill", nullptr, std::make_unique<engine::RectTransform>(), true);
  auto* image = fill->AddComponent<ImageEx>();
  GameObject* marker =
      GameObject::Create("marker", track->transform(), std::make_unique<engine::RectTransform>(), true);
  auto* follow = marker->AddComponent<FollowImageFillAmount>();
  follow->imageEx = image;
  follow->parentRect = trackRect;
  auto* markerRect = static_cast<engine::RectTransform*>(marker->transform());
  markerRect->SetAnchoredPosition(engine::Vector2(0, 4));
  struct Case {
    float fill;
    bool flipped;
    float x;
  };
  const Case cases[] = {{0, false, 100}, {1, false, -100}, {0.25f, false, 50}, {-3, false, 100},
                        {7, false, -100}, {0, true, -100}, {0.25f, true, -50}};
  for (const Case& c : cases) {
    image->SetFillAmount(c.fill);
    if (follow->isFlipped != c.flipped) follow->Flip();
    Step();
    EXPECT_FLOAT_EQ(markerRect->anchoredPosition().x, c.x) << c.fill << " " << c.flipped;
    EXPECT_EQ(markerRect->anchoredPosition().y, 4.0f);
  }
  follow->Flip();
  follow->Flip();
  EXPECT_TRUE(follow->isFlipped);  // two flips restore
  marker->SetActive(false);
  image->SetFillAmount(1.0f);
  Step();
  EXPECT_FLOAT_EQ(markerRect->anchoredPosition().x, -50.0f);  // inactive: not updated
}

TEST_F(FollowersTest, FixedRotationsSpinsAndOneTimeCopies) {
  auto* fixed = GameObject::Create("fixed")->AddComponent<RotationFixed>();
  fixed->m_rotation = Vector3(0, 30, 0);
  Step();
  EXPECT_NEAR(fixed->transform()->EulerAngles().y, 30.0f, 1e-3f);
  // Matching angles are not rewritten: the negated quaternion (the same
  // turn, the same angles) stays as it was set.
  const engine::Quaternion q = engine::Quaternion::Euler(0, 30, 0);
  fixed->transform()->SetRotation(engine::Quaternion(-q.x, -q.y, -q.z, -q.w));
  Step();
  EXPECT_LT(fixed->transform()->Rotation().w, 0.0f);
  fixed->m_rotation = Vector3(0, 45, 0);
  Step();
  EXPECT_NEAR(fixed->transform()->EulerAngles().y, 45.0f, 1e-3f);

  auto* keep = GameObject::Create("keep")->AddComponent<KeepRotationController>();
  keep->rotation = Vector3(0, 0, 90);  // after creation: no effect
  Step();
  EXPECT_EQ(keep->transform()->Rotation(), engine::Quaternion::Identity());

  auto* spin = GameObject::Create("spin")->AddComponent<SimpleRotateController>();
  spin->rotateAxis = Vector3(0, 1, 0);
  spin->speed = 90.0f;
  Step(2, 0.5f);
  EXPECT_NEAR(spin->transform()->EulerAngles().y, 90.0f, 1e-3f);

  GameObject* target = GameObject::Create("target");
  target->transform()->SetPosition(Vector3(1, 1, 1));
  target->transform()->SetLocalScale(Vector3(2, 2, 2));
  GameObject* copy = GameObject::Create("copy");
  copy->SetActive(false);
  auto* once = copy->AddComponent<TransformFollowOnce>();
  once->target = target->transform();
  once->isFollowOnEnable = true;
  once->isFollowScale = true;
  once->posOffset = Vector3(0, 1, 0);
  copy->SetActive(true);
  EXPECT_EQ(copy->transform()->Position(), Vector3(1, 2, 1));
  EXPECT_EQ(copy->transform()->LocalScale(), Vector3(2, 2, 2));
  target->transform()->SetPosition(Vector3(3, 3, 3));
  Step();  // start copies nothing with isFollowOnEnable
  EXPECT_EQ(copy->transform()->Position(), Vector3(1, 2, 1));
  copy->SetActive(false);
  copy->SetActive(true);
  EXPECT_EQ(copy->transform()->Position(), Vector3(3, 4, 3));

  auto* atStart = GameObject::Create("at start")->AddComponent<TransformFollowOnce>();
  atStart->target = target->transform();
  EXPECT_EQ(atStart->transform()->Position(), Vector3::Zero());
  Step();
  EXPECT_EQ(atStart->transform()->Position(), Vector3(3, 3, 3));
}

}  // namespace
