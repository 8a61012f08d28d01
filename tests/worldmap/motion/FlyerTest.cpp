// Flyers on straight curves of a curve asset: the ratio flyer's wrap and its
// followers, the anchors' animations, the step flyer's chords and turns.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/CoreFixture.h"
#include "engine/GameObject.h"
#include "engine/Quaternion.h"
#include "fx/avatar/AnimatorSequence.h"
#include "worldmap/motion/BezierCurveConfig.h"
#include "worldmap/motion/BezierFlyerRatio.h"
#include "worldmap/motion/BezierFlyerStep.h"

namespace {

using namespace Lumora::GameFramework;
using engine::Vector3;

// Two straight segments along a direction, anchors at 0, 3 and 6.
BezierCurve Line(const Vector3& direction, float length, float y = 0) {
  BezierCurve c;
  c.Points.clear();
  for (int i = 0; i < 7; ++i) {
    BezierCurve::Point p;
    p.Position = direction * (length * static_cast<float>(i) / 6.0f) + Vector3(0, y, 0);
    c.Points.push_back(p);
  }
  return c;
}

// A straight first segment of 6 along x, then a bend towards +z: the bend
// gives the second segment's anchor curve points of its own early on.
BezierCurve Bent() {
  BezierCurve c;
  c.Points.clear();
  for (const Vector3& v : {Vector3(0, 0, 0), Vector3(2, 0, 0), Vector3(4, 0, 0), Vector3(6, 0, 0), Vector3(9, 0, 0),
                           Vector3(12, 0, 3), Vector3(12, 0, 6)}) {
    BezierCurve::Point p;
    p.Position = v;
    c.Points.push_back(p);
  }
  return c;
}

class FlyerTest : public testing_support::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    config = BezierCurveConfig::Create("curves");
  }
  BezierCurveConfig::CurveInfo& Add(const std::string& name, BezierCurve curve) {
    auto info = std::make_shared<BezierCurveConfig::CurveInfo>();
    info->name = name;
    info->curve = std::move(curve);
    config->curves.push_back(info);
    config->OnValidate();
    return *info;
  }
  template <typename F>
  F* MakeFlyer(const Vector3& at) {
    auto* go = engine::GameObject::Create("Flyer");
    go->transform()->SetLocalPosition(at);
    auto* flyer = go->AddComponent<F>();
    flyer->Config = config;
    return flyer;
  }
  BezierCurveConfig* config = nullptr;
};

TEST_F(FlyerTest, ARatioFlyerWrapsRoundItsCurveAtItsSpeed) {
  Add("line", Line(Vector3(1, 0, 0), 10, 3));
  auto* flyer = MakeFlyer<BezierFlyerRatio>(Vector3(100, 7, 50));
  flyer->Speed = 2;
  ASSERT_TRUE(flyer->SetCurveName("line", 0));
  EXPECT_EQ(flyer->transform()->LocalPosition(), Vector3(100, 3, 50)) << "the root's x and z, the curve's height";
  EXPECT_FLOAT_EQ(flyer->Curve()->Length(), 10.0f);
  Step(49, 0.1f);
  EXPECT_NEAR(flyer->Distance(), 9.8f, 1e-3f);
  Step(2, 0.1f);
  EXPECT_NEAR(flyer->Distance(), 0.2f, 1e-3f) << "ratio 0 passed again 5 s later";
  EXPECT_NEAR(flyer->transform()->LocalPosition().x, 100.2f, 1e-3f);
  EXPECT_FALSE(flyer->SetCurveName("missing", 0));
  EXPECT_EQ(flyer->Curve(), nullptr);
}

TEST_F(FlyerTest, ASceneFlyerStartsHalfWayAndDrivesItsFollowers) {
  BezierCurveConfig::CurveInfo& info = Add("group", Line(Vector3(1, 0, 0), 10, 2));
  info.subCurves = {Line(Vector3(1, 0, 0), 10, 4)};
  auto* leader = MakeFlyer<BezierFlyerRatio>(Vector3(0, 0, 5));
  leader->CurveName = "group";
  auto* follower = MakeFlyer<BezierFlyerRatio>(Vector3(0, 0, 0));
  auto* spare = MakeFlyer<BezierFlyerRatio>(Vector3(0, 0, 0));
  leader->SubTargets = {follower, spare};
  Step();
  ASSERT_NE(leader->Curve(), nullptr);
  EXPECT_NEAR(leader->Distance(), 5.0f, 0.05f) << "plus one frame's flight";
  EXPECT_FALSE(follower->enabled()) << "the leader drives it";
  EXPECT_TRUE(follower->gameObject()->activeSelf());
  EXPECT_FALSE(spare->gameObject()->activeSelf()) << "no sub-curve for it";
  EXPECT_NEAR(follower->transform()->LocalPosition().y, 4.0f, 1e-3f);
  EXPECT_NEAR(follower->transform()->LocalPosition().x, leader->transform()->LocalPosition().x, 1e-2f);
  Step(10, 0.1f);
  EXPECT_NEAR(follower->transform()->LocalPosition().x, leader->transform()->LocalPosition().x, 1e-2f);
}

TEST_F(FlyerTest, AnchorsSetTheNextAnimationByState) {
  struct Case {
    int32_t state;
    std::string expected;
  };
  for (const Case& c : {Case{1, "glide"}, Case{2, "fly"}, Case{-1, "keep"}, Case{-2, "keep"}}) {
    BezierCurve line = Bent();
    line.Points[0].State = 1;  // not applied: the flyer starts in the first segment
    line.Points[3].State = c.state;
    config->curves.clear();
    Add("line", line);
    auto* flyer = MakeFlyer<BezierFlyerRatio>(Vector3(0, 0, 0));
    auto* player = flyer->gameObject()->AddComponent<AnimatorSequence>();
    player->SetNextAnimationName("keep");
    flyer->Player = player;
    flyer->AnimNames = {"fly", "glide"};
    flyer->Speed = 1;
    ASSERT_TRUE(flyer->SetCurveName("line", 0));
    Step(15, 0.1f);
    EXPECT_EQ(player->NextAnimationName(), "keep") << "still in the first segment";
    Step(60, 0.1f);
    EXPECT_EQ(player->NextAnimationName(), c.expected) << c.state;
    engine::Object::DestroyImmediate(flyer->gameObject());
  }
  // Without names a state changes nothing.
  BezierCurve line = Bent();
  line.Points[3].State = 0;
  config->curves.clear();
  Add("line", line);
  auto* flyer = MakeFlyer<BezierFlyerRatio>(Vector3(0, 0, 0));
  auto* player = flyer->gameObject()->AddComponent<AnimatorSequence>();
  flyer->Player = player;
  ASSERT_TRUE(flyer->SetCurveName("line", 0));
  Step(75, 0.1f);
  EXPECT_EQ(player->NextAnimationName(), "");
}

TEST_F(FlyerTest, AStepFlyerTurnsTheShortWayAndStopsAtTheEndOfAnOpenCurve) {
  const float yaw = 10.0f * 3.14159265f / 180.0f;
  Add("bent", Line(Vector3(std::sin(yaw), 0, std::cos(yaw)), 6));
  auto* flyer = MakeFlyer<BezierFlyerStep>(Vector3(0, 0, 0));
  flyer->Speed = 1;
  ASSERT_TRUE(flyer->SetCurveName("bent", 0));
  flyer->transform()->SetLocalEulerAngles(Vector3(0, 350, 0));
  Step(1, 0.01f);
  EXPECT_NEAR(flyer->RotateDelta().y, 20.0f, 1e-2f) << "through 360, not back 340";
  Step(100, 0.1f);
  EXPECT_TRUE(flyer->Ended());
  const Vector3 end = flyer->transform()->LocalPosition();
  EXPECT_NEAR(end.z, 6 * std::cos(yaw), 1e-3f);
  Step(5, 0.1f);
  EXPECT_EQ(flyer->transform()->LocalPosition(), end);
}

TEST_F(FlyerTest, AStepFlyerOnALoopStartsOverAtItsFirstPoint) {
  BezierCurve loop = Line(Vector3(1, 0, 0), 6);
  loop.Loop = true;
  Add("loop", loop);
  auto* flyer = MakeFlyer<BezierFlyerStep>(Vector3(0, 0, 0));
  flyer->Speed = 10;
  ASSERT_TRUE(flyer->SetCurveName("loop", 0));
  // Out to the last point, then the chord back to the first.
  bool reachedEnd = false, cameBack = false;
  for (int i = 0; i < 30; ++i) {
    Step(1, 0.05f);
    const float x = flyer->transform()->LocalPosition().x;
    if (x > 5.9f) reachedEnd = true;
    if (reachedEnd && x < 3.0f) cameBack = true;
  }
  EXPECT_FALSE(flyer->Ended());
  EXPECT_TRUE(reachedEnd);
  EXPECT_TRUE(cameBack);
  EXPECT_LT(flyer->CurveIndex(), static_cast<int>(flyer->Curve()->CurvePoints().size()));
}

// A step that a chord never shrinks (1e30, or an endless speed) went round the
// loop for ever within one frame.
TEST_F(FlyerTest, AStepFlyerGoesRoundALoopAtMostOnceAFrame) {
  BezierCurve loop = Line(Vector3(1, 0, 0), 6);
  loop.Loop = true;
  Add("loop", loop);
  for (const float speed : {1e30f, INFINITY}) {
    auto* flyer = MakeFlyer<BezierFlyerStep>(Vector3(0, 0, 0));
    flyer->Speed = speed;
    ASSERT_TRUE(flyer->SetCurveName("loop", 0));
    Step(3, 0.05f);
    const Vector3 at = flyer->transform()->LocalPosition();
    EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z)) << speed;
    EXPECT_GE(at.x, 0.0f) << speed;
    EXPECT_LE(at.x, 6.0f) << speed;
    EXPECT_FALSE(flyer->Ended()) << speed;
    EXPECT_LT(flyer->CurveIndex(), static_cast<int>(flyer->Curve()->CurvePoints().size())) << speed;
    engine::Object::Destroy(flyer->gameObject());
  }
}

}  // namespace
