// The Bezier march movers on the scripted real-time clock: uniform speed by
// ratio, the variable chord walk with anchor factors, the catch-up of a late
// curve, rescaling at anchors, the finish callback, the test component, and
// the curve asset loaded through the loading interface.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "assets/LoadingFixture.h"
#include "core/CoreFixture.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "worldmap/motion/MarchBezierMoverTest.h"
#include "worldmap/motion/MarchBezierUniformSpeedMover.h"
#include "worldmap/motion/MarchBezierVariableSpeedMover.h"

namespace {

using namespace Lumora::GameFramework;
using engine::Vector3;

// Resolves a curve the way a late asset does.
class LateVariableMover : public MarchBezierVariableSpeedMover {
 public:
  using MarchBezierMover::InitBezierCurve;
};

BezierCurve CurveOf(const std::vector<Vector3>& positions) {
  BezierCurve c;
  c.Points.clear();
  for (const Vector3& p : positions) {
    BezierCurve::Point point;
    point.Position = p;
    c.Points.push_back(point);
  }
  return c;
}

// Two bent segments from (0, 0, 0) to (8, 0, 0).
BezierCurve Bent() { return CurveOf({{0, 0, 0}, {1, 0, 2}, {3, 0, -2}, {4, 0, 0}, {5, 0, 2}, {7, 0, -2}, {8, 0, 0}}); }

// The point at arc distance s along the flattened polyline.
Vector3 AlongPolyline(BezierCurve& c, float s) {
  const auto& pts = c.CurvePoints();
  for (size_t i = 1; i < pts.size(); ++i) {
    const float len = Vector3::Distance(pts[i - 1].Position, pts[i].Position);
    if (s <= len) return Vector3::Lerp(pts[i - 1].Position, pts[i].Position, s / len);
    s -= len;
  }
  return pts.back().Position;
}

class MarchMoverTest : public testing_support::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    config = BezierCurveConfig::Create("curves");
    Add("straight", CurveOf({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {10, 0, 0}}));
    Add("bent", Bent());
  }
  BezierCurve& Add(const std::string& name, BezierCurve curve) {
    auto info = std::make_shared<BezierCurveConfig::CurveInfo>();
    info->name = name;
    info->curve = std::move(curve);
    config->curves.push_back(info);
    config->OnValidate();
    return info->curve;
  }
  BezierCurve& Curve(const std::string& name) { return *config->FindMainCurve(name); }
  template <typename M>
  M* Make() {
    auto* mover = engine::GameObject::Create("march")->AddComponent<M>();
    mover->_bezierCurveConfig = config;
    mover->_onMoveFinished = [this] { ++finished; };
    return mover;
  }
  static Vector3 Pos(engine::Component* c) { return c->transform()->LocalPosition(); }
  static Vector3 Forward(engine::Component* c) { return c->transform()->Forward(); }

  BezierCurveConfig* config = nullptr;
  int finished = 0;
};

TEST_F(MarchMoverTest, UniformMoverFollowsTheClockAlongTheLength) {
  auto* m = Make<MarchBezierUniformSpeedMover>();
  m->StartMoving("straight", 0.5f, 10.0f, 100, 0, 0);
  Step(1, 0.0f);
  EXPECT_EQ(Pos(m), Vector3(105, 0, 0)) << "the length midpoint, at the placement origin";
  Step(19, 0.5f);
  EXPECT_NEAR(Pos(m).x, 105 + 5 * 9.5f / 10, 1e-3f);
  EXPECT_EQ(finished, 0);
  Step(1, 0.5f);
  EXPECT_EQ(Pos(m), Vector3(110, 0, 0));
  EXPECT_FALSE(m->IsMoving());
  Step(5, 0.5f);
  EXPECT_EQ(finished, 1);
  EXPECT_NEAR(Forward(m).x, 1.0f, 1e-5f);
}

TEST_F(MarchMoverTest, NoTimeLeftArrivesAtTheFirstUpdate) {
  for (float dt : {0.0f, kStep}) {
    finished = 0;
    auto* m = Make<MarchBezierUniformSpeedMover>();
    m->StartMoving("straight", 0.0f, 0.0f, 0, 0, 0);
    Step(1, dt);
    EXPECT_EQ(Pos(m), Vector3(10, 0, 0)) << dt;
    EXPECT_EQ(finished, 1) << dt;
  }
}

TEST_F(MarchMoverTest, VariableMoverTakesTheFactorOfTheAnchorAChordEndsIn) {
  BezierCurve& curve = Curve("bent");
  curve.Points[3].Speed = 0.5f;
  auto* m = Make<MarchBezierVariableSpeedMover>();
  m->StartMoving("bent", 2.0f, 0.0f, 0, 0, 0);
  const float dt = 0.002f;
  int checked[2] = {0, 0};
  for (int frame = 0; frame < 20000 && m->IsMoving(); ++frame) {
    const Vector3 before = Pos(m);
    const int chord = m->_lastCurveIndex;
    Step(1, dt);
    if (!m->IsMoving() || chord != m->_lastCurveIndex || chord == 0) continue;  // a corner inside the frame
    const int anchor = curve.CurvePoints()[static_cast<size_t>(chord)].AnchorIndex;
    const float expected = anchor == 3 ? 1.0f * dt : 2.0f * dt;
    EXPECT_NEAR(Vector3::Distance(before, Pos(m)), expected, 1e-4f) << frame;
    ++checked[anchor == 3 ? 1 : 0];
  }
  EXPECT_GT(checked[0], 100);
  EXPECT_GT(checked[1], 100);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(Pos(m), Vector3(8, 0, 0));
}

TEST_F(MarchMoverTest, ALateCurveIsCaughtUpToWithinOneStep) {
  auto* m = engine::GameObject::Create("march")->AddComponent<LateVariableMover>();
  m->StartMoving("bent", 2.0f, 0.0f, 0, 0, 0);
  Step(6, 0.5f);
  EXPECT_EQ(Pos(m), Vector3(0, 0, 0)) << "waiting for its curve";
  m->_bezierCurveConfig = config;
  m->InitBezierCurve("bent");
  const Vector3 expected = AlongPolyline(Curve("bent"), 2.0f * 3.0f);
  EXPECT_LT(Vector3::Distance(Pos(m), expected), 2.0f * 0.033f + 1e-3f) << Pos(m).ToString();
  EXPECT_TRUE(m->IsMoving());
}

// A step of 1e-10 s, or 0.033 s off ten million, never shrank the time left
// in float: the catch-up never returned.
TEST_F(MarchMoverTest, ACatchUpEndsWhateverItsStepAndItsLength) {
  struct Case {
    float fixDeltaTime, speed, elapsed, tolerance;
  };
  const Case cases[] = {
      {0.033f, 2.0f, 3.0f, 2.0f * 0.033f},
      {1e-10f, 2.0f, 3.0f, 2.0f * 0.033f},  // as no step given
      {0.0f, 2.0f, 3.0f, 2.0f * 0.033f},
      {0.033f, 1e-7f, 1e7f, 1e-3f},  // in longer steps
      {1e-10f, 1e-7f, 1e7f, 1e-3f},
  };
  for (const Case& c : cases) {
    auto* m = Make<MarchBezierVariableSpeedMover>();
    m->_fixDeltaTime = c.fixDeltaTime;
    m->StartMoving("bent", c.speed, c.elapsed, 0, 0, 0);
    const Vector3 expected = AlongPolyline(Curve("bent"), c.speed * c.elapsed);
    EXPECT_LT(Vector3::Distance(Pos(m), expected), c.tolerance + 1e-3f) << c.fixDeltaTime << " " << c.elapsed;
    EXPECT_TRUE(m->IsMoving()) << c.fixDeltaTime << " " << c.elapsed;
    engine::Object::Destroy(m->gameObject());
  }
  EXPECT_EQ(finished, 0);
}

TEST_F(MarchMoverTest, AnElapsedTimeBeyondTheTravelEndsAtTheEndFacingTheLastChord) {
  auto* m = Make<MarchBezierVariableSpeedMover>();
  m->StartMoving("bent", 2.0f, 1000.0f, 1, 0, 1);
  EXPECT_EQ(Pos(m), Vector3(9, 0, 1));
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(m->IsMoving());
  const auto& pts = Curve("bent").CurvePoints();
  const Vector3 last = (pts.back().Position - pts[pts.size() - 2].Position).Normalized();
  EXPECT_LT(Vector3::Distance(Forward(m), last), 1e-4f);
}

TEST_F(MarchMoverTest, AScalingAnchorReachesItsScaleInItsDurationAndFinishRestoresIt) {
  BezierCurve& curve = Curve("bent");
  curve.Points[3].IsScaling = true;
  curve.Points[3].ScalingDuration = 0.5f;
  curve.Points[3].Scale = Vector3(2, 2, 2);
  auto* m = Make<MarchBezierUniformSpeedMover>();
  m->transform()->SetLocalScale({1.5f, 1.5f, 1.5f});
  m->StartMoving("bent", 0.0f, 20.0f, 0, 0, 0);
  int frames = 0;
  while (m->_lastAnchorIndex != 3 && frames++ < 1000) Step(1, 0.05f);
  ASSERT_EQ(m->_lastAnchorIndex, 3);
  EXPECT_LT(m->transform()->LocalScale().x, 2.0f);
  Step(8, 0.05f);
  EXPECT_LT(m->transform()->LocalScale().x, 2.0f);
  Step(1, 0.05f);
  EXPECT_EQ(m->transform()->LocalScale(), Vector3(2, 2, 2)) << "0.5 s after entering the segment";
  m->FinishMoving();
  EXPECT_EQ(m->transform()->LocalScale(), Vector3(1.5f, 1.5f, 1.5f));
  EXPECT_EQ(finished, 1);
  m->FinishMoving();
  EXPECT_EQ(finished, 2) << "the callback stays set";
}

// The finish callback is the scripts': it may destroy the march at once, or
// set another in its place, at the end of a frame's walk or inside the
// catch-up of a late curve. The mover then stops quietly, and a callback that
// replaced itself runs to its end.
TEST_F(MarchMoverTest, AFinishCallbackMayDestroyTheMarchOrReplaceItself) {
  enum class Mover { Uniform, Variable, VariableCatchUp };
  enum class Act { DestroyObject, ReplaceItself };
  const std::string tag = "a tag too long to be kept inside the string itself";
  struct Case {
    const char *name;
    Mover mover;
    Act act;
  } cases[] = {
      {"uniform destroys", Mover::Uniform, Act::DestroyObject},
      {"uniform replaces itself", Mover::Uniform, Act::ReplaceItself},
      {"variable destroys", Mover::Variable, Act::DestroyObject},
      {"variable replaces itself", Mover::Variable, Act::ReplaceItself},
      {"catch-up destroys", Mover::VariableCatchUp, Act::DestroyObject},
      {"catch-up replaces itself", Mover::VariableCatchUp, Act::ReplaceItself},
  };
  // An elapsed time a hair under the whole travel, whose catch-up walks past
  // the last point (the end of the travel itself ends without a catch-up).
  BezierCurve &bent = Curve("bent");
  if (!bent.IsFlattened())
    bent.Refresh();
  const int points = static_cast<int>(bent.CurvePoints().size());
  float travel = (bent.GetSegmentLength(0) + bent.GetSegmentLength(1)) / 2.0f;
  bool found = false;
  for (int ulp = 0; ulp < 64; ++ulp, travel = std::nextafter(travel, 0.0f)) {
    auto *probe = Make<MarchBezierVariableSpeedMover>();
    probe->StartMoving("bent", 2.0f, travel, 0, 0, 0);
    found = !probe->IsMoving() && probe->_lastCurveIndex == points;
    engine::Object::DestroyImmediate(probe->gameObject());
    if (found)
      break;
  }
  ASSERT_TRUE(found);
  finished = 0;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    MarchBezierMover *m = nullptr;
    if (c.mover == Mover::Uniform)
      m = Make<MarchBezierUniformSpeedMover>();
    if (c.mover != Mover::Uniform)
      m = Make<MarchBezierVariableSpeedMover>();
    engine::GameObject *go = m->gameObject();
    const engine::Ref<engine::GameObject> ref(go);
    std::vector<std::string> heard;
    m->_onMoveFinished = [&heard, &c, go, m, tag] {
      if (c.act == Act::DestroyObject)
        engine::Object::DestroyImmediate(go);
      if (c.act == Act::ReplaceItself)
        m->_onMoveFinished = [&heard] { heard.push_back("the other"); };
      heard.push_back("finished " + tag);
    };
    if (c.mover == Mover::Uniform)
      static_cast<MarchBezierUniformSpeedMover *>(m)->StartMoving(
          "bent", 0.0f, 0.5f, 0, 0, 0);
    if (c.mover == Mover::Variable)
      static_cast<MarchBezierVariableSpeedMover *>(m)->StartMoving(
          "bent", 2.0f, 0.0f, 0, 0, 0);
    if (c.mover == Mover::VariableCatchUp) {
      static_cast<MarchBezierVariableSpeedMover *>(m)->StartMoving(
          "bent", 2.0f, travel, 0, 0, 0);
      EXPECT_EQ(heard.size(), 1u) << "finished inside the catch-up";
    }
    for (int frame = 0; frame < 400 && ref && heard.empty(); ++frame)
      Step(1, 0.05f);
    EXPECT_EQ(heard, std::vector<std::string>{"finished " + tag});
    EXPECT_EQ(ref.Get() != nullptr, c.act == Act::ReplaceItself);
    if (ref) {
      EXPECT_FALSE(m->IsMoving());
      m->FinishMoving();
      EXPECT_EQ(heard.back(), "the other");
      engine::Object::DestroyImmediate(go);
    }
  }
  EXPECT_EQ(finished, 0);
}

TEST_F(MarchMoverTest, StopMovingLeavesTheObjectAndAnUnknownNameWaits) {
  auto* m = Make<MarchBezierUniformSpeedMover>();
  m->StartMoving("nowhere", 0.0f, 1.0f, 0, 0, 0);
  EXPECT_FALSE(m->Curve());
  m->StartMoving("straight", 0.0f, 1.0f, 0, 0, 0);
  Step(1, 0.5f);
  m->StopMoving();
  const Vector3 at = Pos(m);
  Step(4, 0.5f);
  EXPECT_EQ(Pos(m), at);
  EXPECT_EQ(finished, 0);
  m->StartMoving("nowhere", 0.0f, 1.0f, 0, 0, 0);
  EXPECT_EQ(m->Curve(), config->FindMainCurve("straight")) << "a missing name keeps the curve it had";
}

TEST_F(MarchMoverTest, TheTestComponentRestartsItsMoverWheneverItEnds) {
  auto* go = engine::GameObject::Create("test");
  auto* test = go->AddComponent<Lumora::GameFramework::Test::MarchBezierMoverTest>();
  test->CurveConfig = config;
  test->BezierCurveName = "straight";
  test->RemainingMovingTime = 1.0f;
  int ended = 0;
  test->OnMoveEndedCallback = [&ended] { ++ended; };
  Step(1, 0.0f);
  ASSERT_NE(test->Mover(), nullptr);
  EXPECT_NE(dynamic_cast<MarchBezierUniformSpeedMover*>(test->Mover()), nullptr);
  Step(5, 0.5f);
  EXPECT_GE(ended, 2);
  // Each end starts the march again (the restart of the last end may still wait for its frame).
  EXPECT_GE(test->Starts(), ended);
  EXPECT_LE(test->Starts(), ended + 1);

  auto* vgo = engine::GameObject::Create("variable");
  auto* variable = vgo->AddComponent<Lumora::GameFramework::Test::MarchBezierMoverTest>();
  variable->IsUnifromSpeedMover = false;
  variable->CurveConfig = config;
  variable->BezierCurveName = "straight";
  variable->ElapsedMovingTime = 1000.0f;  // ends as it starts: restarts once a frame
  Step(3);
  EXPECT_NE(dynamic_cast<MarchBezierVariableSpeedMover*>(variable->Mover()), nullptr);
  EXPECT_GE(variable->Starts(), 3);
  EXPECT_LE(variable->Starts(), 4);
}

class MarchMoverLoadTest : public loading_testing::LoadingTest {};

TEST_F(MarchMoverLoadTest, InitLoadsTheAssetOnceAndTheLastPathWins) {
  const std::string curves = R"({"curves": [{"name": "c", "curve": {"Points": [
      {"Position": [0, 0, 0]}, {"Position": [1, 0, 0]}, {"Position": [2, 0, 0]}, {"Position": [3, 0, 0]}]}}]})";
  const std::string others = R"({"curves": [{"name": "c", "curve": {"Points": [
      {"Position": [0, 0, 0]}, {"Position": [0, 0, 1]}, {"Position": [0, 0, 2]}, {"Position": [0, 0, 3]}]}}]})";
  AddBundle("march", {{"scene/march/a.asset", curves}});
  AddBundle("march_b", {{"scene/march/b.asset", others}});
  Publish();
  auto* m = engine::GameObject::Create("march")->AddComponent<MarchBezierUniformSpeedMover>();
  int ended = 0;
  m->Init("scene/march/a.asset", false, [&ended] { ++ended; });
  ASSERT_NE(m->_bezierCurveConfig.Get(), nullptr);
  EXPECT_EQ(Count("march"), 1);
  m->Init("scene/march/a.asset", false, [&ended] { ended += 10; });
  EXPECT_EQ(Count("march"), 1) << "the same path with its asset loaded: no load";
  m->StartMoving("c", 0.0f, 0.0f, 0, 0, 0);
  Step(1, 0.0f);
  EXPECT_EQ(m->transform()->LocalPosition(), Vector3(3, 0, 0));
  EXPECT_EQ(ended, 10) << "the newer callback";

  // Two loads in flight: the last path's asset is the one kept, whatever arrives first.
  auto* late = engine::GameObject::Create("late")->AddComponent<MarchBezierUniformSpeedMover>();
  late->StartMoving("c", 0.0f, 0.0f, 0, 0, 0);
  late->Init("scene/march/a.asset", true, nullptr);
  late->Init("scene/march/b.asset", true, nullptr);
  for (int i = 0; i < 100 && !late->_bezierCurveConfig.Get(); ++i) Frame();
  for (int i = 0; i < 10; ++i) Frame();
  ASSERT_NE(late->_bezierCurveConfig.Get(), nullptr);
  EXPECT_EQ(late->_bezierCurveConfigPath, "scene/march/b.asset");
  EXPECT_EQ(late->transform()->LocalPosition(), Vector3(0, 0, 3));
}

}  // namespace
