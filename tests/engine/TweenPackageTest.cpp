// The tween package on a scripted clock: ids from 1 in every engine, values
// along the way and completion once, ping-pong legs, pause/resume/cancel by
// id, by object and all, tweens of no duration, destroyed objects, delays
// and the time scale, callbacks that change the tween list, and the eases.
#include "engine/TweenPackage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/EngineFixture.h"
#include "engine/AnimationCurve.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/TweenMath.h"

namespace {

using engine::GameObject;
using engine::TweenHandle;
using engine::TweenPackage;
using engine::Vector3;

void ExpectNear(const Vector3& got, const Vector3& want, float tolerance = 1e-4f) {
  EXPECT_NEAR(got.x, want.x, tolerance);
  EXPECT_NEAR(got.y, want.y, tolerance);
  EXPECT_NEAR(got.z, want.z, tolerance);
}

class TweenPackageTest : public testing_support::EngineTest {
 protected:
  static constexpr float kQuarter = 0.25f;
  GameObject* NewObject(const std::string& name = "tweened") { return GameObject::Create(name); }
  float ScaleX(GameObject* go) { return go->transform()->LocalScale().x; }
};

TEST_F(TweenPackageTest, AScaleTweenRunsItsCourseAndCompletesOnce) {
  GameObject* go = NewObject();
  int completions = 0;
  std::vector<float> progress;
  TweenHandle h = TweenPackage::Scale(go, Vector3(3, 3, 3), 1.0f)
                      .SetOnUpdate([&](float f) { progress.push_back(f); })
                      .SetOnComplete([&] { ++completions; });
  EXPECT_EQ(h.id(), 1);  // ids count from 1
  EXPECT_EQ(TweenPackage::Value(nullptr, 0.0f, 1.0f, 5.0f).id(), 2);
  EXPECT_TRUE(h.IsRunning());
  EXPECT_EQ(ScaleX(go), 1.0f);  // nothing moves before the first step
  for (int step = 1; step <= 3; ++step) {
    Step(1, kQuarter);
    EXPECT_NEAR(ScaleX(go), 1.0f + 2.0f * kQuarter * step, 1e-5f) << "step " << step;
  }
  EXPECT_EQ(completions, 0);
  Step(1, kQuarter);
  ExpectNear(go->transform()->LocalScale(), Vector3(3, 3, 3));
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(h.IsRunning());
  Step(4, kQuarter);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(progress, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
  // A handle of an ended tween does nothing.
  h.SetOnComplete([&] { completions += 100; }).Pause();
  EXPECT_FALSE(h.IsPaused());
}

TEST_F(TweenPackageTest, ATweenOfNoDurationDeliversItsEndAtTheNextStep) {
  GameObject* go = NewObject();
  go->transform()->SetPosition(Vector3(1, 1, 1));
  std::vector<float> values;
  bool done = false;
  TweenPackage::Move(go, Vector3(5, 6, 7), 0.0f).SetOnComplete([&] { done = true; });
  TweenPackage::Value(nullptr, 10.0f, 20.0f, 0.0f).SetOnUpdate([&](float v) { values.push_back(v); });
  ExpectNear(go->transform()->Position(), Vector3(1, 1, 1));
  EXPECT_FALSE(done);
  Step();
  ExpectNear(go->transform()->Position(), Vector3(5, 6, 7));
  EXPECT_TRUE(done);
  EXPECT_EQ(values, std::vector<float>{20.0f});
  EXPECT_EQ(TweenPackage::RunningCount(), 0);
}

TEST_F(TweenPackageTest, PingPongRunsItsLegsThereAndBack) {
  GameObject* go = NewObject();
  int completions = 0;
  // The jump pulse: to 1.2 over 0.5 s and back, two legs.
  TweenPackage::Scale(go, Vector3(1.2f, 1.2f, 1.2f), 0.5f).SetLoopPingPong(2).SetOnComplete([&] { ++completions; });
  const float expected[] = {1.1f, 1.2f, 1.1f, 1.0f};
  for (float want : expected) {
    Step(1, kQuarter);
    EXPECT_NEAR(ScaleX(go), want, 1e-5f);
  }
  EXPECT_EQ(completions, 1);
  Step(2, kQuarter);
  EXPECT_NEAR(ScaleX(go), 1.0f, 1e-5f);

  // For ever: still turning after many legs; a clamp loop starts each run over.
  GameObject* other = NewObject("other");
  TweenHandle forever = TweenPackage::MoveLocal(other, Vector3(4, 0, 0), 1.0f).SetLoopPingPong(0);
  Step(20, kQuarter);  // five legs: ends the fifth going out
  EXPECT_TRUE(forever.IsRunning());
  EXPECT_NEAR(other->transform()->LocalPosition().x, 4.0f, 1e-4f);
  Step(1, kQuarter);
  EXPECT_NEAR(other->transform()->LocalPosition().x, 3.0f, 1e-4f);
  forever.Cancel();
  std::vector<float> runs;
  TweenPackage::Value(nullptr, 0.0f, 1.0f, 0.5f).SetLoopClamp(2).SetOnUpdate([&](float v) { runs.push_back(v); });
  Step(5, kQuarter);
  EXPECT_EQ(runs, (std::vector<float>{0.5f, 1.0f, 0.5f, 1.0f}));
}

TEST_F(TweenPackageTest, PauseResumeAndCancelByIdObjectOrAll) {
  GameObject* a = NewObject("a");
  GameObject* b = NewObject("b");
  int completions = 0;
  auto complete = [&] { ++completions; };
  TweenHandle a1 = TweenPackage::MoveLocal(a, Vector3(1, 0, 0), 1.0f).SetOnComplete(complete);
  TweenHandle a2 = TweenPackage::Scale(a, Vector3(2, 2, 2), 2.0f).SetOnComplete(complete);
  TweenHandle b1 = TweenPackage::MoveLocal(b, Vector3(1, 0, 0), 2.0f).SetOnComplete(complete);
  Step(1, kQuarter);

  // By id: a paused tween keeps its place and goes on from there.
  a1.Pause();
  EXPECT_TRUE(a1.IsPaused() && a1.IsRunning());
  Step(2, kQuarter);
  EXPECT_NEAR(a->transform()->LocalPosition().x, 0.25f, 1e-5f);
  EXPECT_NEAR(ScaleX(a), 1.375f, 1e-5f);
  TweenPackage::Resume(a1.id());
  Step(1, kQuarter);
  EXPECT_NEAR(a->transform()->LocalPosition().x, 0.5f, 1e-5f);

  // By object: only that object's tweens.
  TweenPackage::Pause(a);
  EXPECT_TRUE(a1.IsPaused() && a2.IsPaused() && !b1.IsPaused());
  TweenPackage::Resume(a);
  EXPECT_FALSE(a1.IsPaused() || a2.IsPaused());
  EXPECT_TRUE(TweenPackage::IsTweening(a));
  TweenPackage::Cancel(b);
  EXPECT_FALSE(TweenPackage::IsTweening(b));
  EXPECT_FALSE(b1.IsRunning());
  Step(4, kQuarter);
  EXPECT_EQ(completions, 2);  // a's two; the cancelled one never completes
  EXPECT_NEAR(b->transform()->LocalPosition().x, 0.5f, 1e-5f);  // where the cancel left it

  // All.
  TweenHandle c = TweenPackage::Value(a, 0.0f, 1.0f, 1.0f).SetOnComplete(complete);
  TweenHandle d = TweenPackage::Value(nullptr, 0.0f, 1.0f, 1.0f).SetOnComplete(complete);
  TweenPackage::PauseAll();
  EXPECT_TRUE(c.IsPaused() && d.IsPaused());
  TweenPackage::ResumeAll();
  EXPECT_EQ(TweenPackage::KillAll(), 2);
  EXPECT_FALSE(c.IsRunning() || d.IsRunning());
  EXPECT_EQ(TweenPackage::KillAll(), 0);
  EXPECT_EQ(TweenPackage::KillAllCount(), 2);
  Step(8, kQuarter);
  EXPECT_EQ(completions, 2);
  // Cancelling an id that is not running touches nothing.
  TweenPackage::Cancel(12345);
  TweenPackage::Cancel(0);
}

TEST_F(TweenPackageTest, ATweenOfADestroyedObjectEndsSilently) {
  GameObject* go = NewObject();
  int calls = 0;
  TweenHandle owned = TweenPackage::Value(go, 0.0f, 1.0f, 1.0f)
                          .SetOnUpdate([&](float) { ++calls; })
                          .SetOnComplete([&] { calls += 100; });
  TweenHandle scale = TweenPackage::Scale(go, Vector3(2, 2, 2), 1.0f).SetOnComplete([&] { calls += 100; });
  TweenHandle free = TweenPackage::Value(nullptr, 0.0f, 1.0f, 1.0f);
  Step(1, kQuarter);
  EXPECT_EQ(calls, 1);
  engine::Object::Destroy(go);  // gone at the end of this frame
  Step(1, kQuarter);
  EXPECT_EQ(calls, 2);  // the tween ran in the frame the object was still there
  Step(4, kQuarter);
  EXPECT_EQ(calls, 2);
  EXPECT_FALSE(owned.IsRunning() || scale.IsRunning());
  EXPECT_FALSE(free.IsRunning());  // it finished its own second
  EXPECT_FALSE(TweenPackage::Scale(nullptr, Vector3::One(), 1.0f).IsRunning());  // nothing to scale
}

TEST_F(TweenPackageTest, MovesTurnsAndValuesFollowTheirEase) {
  GameObject* parent = NewObject("parent");
  parent->transform()->SetPosition(Vector3(10, 0, 0));
  GameObject* go = GameObject::Create("child", parent->transform());
  go->transform()->SetLocalPosition(Vector3(1, 0, 0));
  std::vector<Vector3> positions;
  TweenPackage::Move(go, Vector3(15, 4, 0), 1.0f).SetOnUpdateVector([&](const Vector3& p) { positions.push_back(p); });
  TweenPackage::RotateAround(go, Vector3::Up(), 90.0f, 1.0f);
  std::vector<Vector3> values;
  engine::AnimationCurve curve;  // eased: the square of the time
  curve.AddKey(0.0f, 0.0f);
  curve.AddKey(0.5f, 0.25f);
  curve.AddKey(1.0f, 1.0f);
  TweenPackage::Value(nullptr, Vector3(0, 0, 0), Vector3(8, 0, 0), 1.0f)
      .SetEaseCurve(curve)
      .SetOnUpdateVector([&](const Vector3& v) { values.push_back(v); });
  Step(2, kQuarter);
  ExpectNear(go->transform()->Position(), Vector3(13, 2, 0));  // world, from 11 to 15
  ExpectNear(positions.back(), Vector3(13, 2, 0));
  ExpectNear(go->transform()->LocalEulerAngles(), Vector3(0, 45, 0), 1e-3f);
  EXPECT_NEAR(values.back().x, 8.0f * curve.Evaluate(0.5f), 1e-4f);
  Step(2, kQuarter);
  ExpectNear(go->transform()->LocalEulerAngles(), Vector3(0, 90, 0), 1e-3f);
  EXPECT_NEAR(values.back().x, 8.0f, 1e-4f);
}

TEST_F(TweenPackageTest, DelaysAndTheTimeScale) {
  GameObject* go = NewObject();
  TweenPackage::MoveLocal(go, Vector3(4, 0, 0), 1.0f).SetDelay(0.5f);
  go->transform()->SetLocalPosition(Vector3(2, 0, 0));  // the start is taken when the delay is over
  Step(2, kQuarter);
  EXPECT_EQ(go->transform()->LocalPosition().x, 2.0f);
  Step(1, kQuarter);
  EXPECT_NEAR(go->transform()->LocalPosition().x, 2.5f, 1e-5f);

  engine::Time::SetTimeScale(0.5f);
  GameObject* scaled = NewObject("scaled");
  GameObject* real = NewObject("real");
  TweenPackage::MoveLocal(scaled, Vector3(1, 0, 0), 1.0f);
  TweenPackage::MoveLocal(real, Vector3(1, 0, 0), 1.0f).SetIgnoreTimeScale(true);
  Step(2, kQuarter);
  EXPECT_NEAR(scaled->transform()->LocalPosition().x, 0.25f, 1e-5f);
  EXPECT_NEAR(real->transform()->LocalPosition().x, 0.5f, 1e-5f);
  engine::Time::SetTimeScale(1.0f);
}

TEST_F(TweenPackageTest, CallbacksMayChangeTheTweens) {
  GameObject* go = NewObject();
  std::vector<std::string> log;
  int later = 0;
  TweenHandle second;
  TweenPackage::Value(go, 0.0f, 1.0f, 0.5f).SetOnUpdate([&](float v) {
    log.push_back("first " + std::to_string(v));
    if (v >= 1.0f) {
      // Started from a callback: stepped from the next frame.
      later = TweenPackage::Value(nullptr, 0.0f, 1.0f, 0.0f)
                  .SetOnComplete([&] { log.push_back("later done"); })
                  .id();
      second.Cancel();
    }
  });
  second = TweenPackage::Value(nullptr, 0.0f, 1.0f, 10.0f).SetOnUpdate([&](float) { log.push_back("second"); });
  TweenPackage::Value(nullptr, 0.0f, 1.0f, 1.0f).SetOnUpdate([](float) { throw std::runtime_error("update broke"); });
  Step(1, kQuarter);
  Step(1, kQuarter);  // the first completes and cancels the second before it steps
  EXPECT_EQ(log, (std::vector<std::string>{"first 0.500000", "second", "first 1.000000"}));
  EXPECT_TRUE(m_log.Contains("update broke"));
  Step(1, kQuarter);
  EXPECT_EQ(log.back(), "later done");
  EXPECT_GT(later, 3);
}

// A callback that replaces its own tween's callback must not free the
// function that is running: the words it captured are read after the swap.
TEST_F(TweenPackageTest, ACallbackMayReplaceItsOwnTweensCallbacks) {
  std::vector<std::string> log;
  const std::string words(64, 'w');  // on the heap, so a freed capture shows
  TweenHandle h = TweenPackage::Value(nullptr, 0.0f, 1.0f, 0.5f);
  h.SetOnUpdate([&log, &h, words](float) {
    h.SetOnUpdate([&log](float) { log.push_back("new update"); });
    log.push_back("update " + words.substr(0, 2));
  });
  h.SetOnComplete([&log, &h, words] {
    h.SetOnComplete([&log] { log.push_back("new completion"); });
    log.push_back("completion " + words.substr(0, 2));
  });
  TweenHandle v = TweenPackage::Value(nullptr, Vector3::Zero(), Vector3::One(), 0.25f);
  v.SetOnUpdateVector([&log, &v, words](const Vector3&) {
    v.SetOnUpdateVector(nullptr);
    log.push_back("vector " + words.substr(0, 2));
  });
  Step(2, kQuarter);
  EXPECT_EQ(log, (std::vector<std::string>{"update ww", "vector ww", "new update", "completion ww"}));
}

class TweenEnginesTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    m_autoStart = false;
    EngineTest::SetUp();
  }
};

TEST_F(TweenEnginesTest, EveryEngineStartsFromIdOneWithNoTweens) {
  EXPECT_EQ(TweenPackage::Value(nullptr, 0.0f, 1.0f, 1.0f).id(), 0);  // no engine: no tween
  EXPECT_EQ(TweenPackage::KillAll(), 0);
  StartEngine(MakeOptions());
  TweenPackage::Value(nullptr, 0.0f, 1.0f, 1.0f);
  EXPECT_EQ(TweenPackage::Value(nullptr, 0.0f, 1.0f, 1.0f).id(), 2);
  StopEngine();
  StartEngine(MakeOptions());
  EXPECT_EQ(TweenPackage::RunningCount(), 0);
  EXPECT_EQ(TweenPackage::Value(nullptr, 0.0f, 1.0f, 1.0f).id(), 1);
}

TEST(TweenMathTest, EasesClampTheirTimeAndDrawByNumberOrTheCurve) {
  using engine::TweenMath;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  engine::AnimationCurve square;
  square.AddKey(0.0f, 0.0f);
  square.AddKey(0.5f, 0.25f);
  square.AddKey(1.0f, 1.0f);
  struct Case {
    int ease;
    float t;
    float expected;
  };
  const Case cases[] = {
      {1, 0.3f, 0.3f},  {0, 0.3f, 0.3f},  {1, -2.0f, 0.0f}, {1, 7.0f, 1.0f},  {1, nan, 0.0f},
      {5, 0.4f, 0.064f}, {31, 0.9f, TweenMath::EaseInOutElastic(0.9f, 1.0f, 0.3f)},
      {38, 0.5f, square.Evaluate(0.5f)},  {38, 2.0f, square.Evaluate(1.0f)},
      {38, nan, square.Evaluate(0.0f)},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(TweenMath::EvaluateEase(c.ease, c.t, 1.0f, 0.3f, &square), c.expected)
        << "ease " << c.ease << " at " << c.t;
  }
  EXPECT_FLOAT_EQ(TweenMath::EvaluateEase(38, 0.4f, 1.0f, 0.3f, nullptr), 0.4f);  // no curve: linear
  EXPECT_DOUBLE_EQ(TweenMath::Lerp(10.0, 20.0, 0.25f), 12.5);
  EXPECT_DOUBLE_EQ(TweenMath::Lerp(10.0, 20.0, 3.0f), 20.0);
  EXPECT_DOUBLE_EQ(TweenMath::Lerp(10.0, 20.0, nan), 10.0);
}

}  // namespace

namespace {

TEST_F(TweenPackageTest, ADelayedCallRunsOnceAfterItsTimeUnlessCancelled) {
  std::vector<std::string> calls;
  TweenHandle first = TweenPackage::DelayedCall(0.5f, [&] { calls.push_back("first"); });
  TweenHandle second = TweenPackage::DelayedCall(0.5f, [&] { calls.push_back("second"); });
  EXPECT_NE(first.id(), second.id());
  Step(1, kQuarter);
  first.Cancel();
  EXPECT_TRUE(calls.empty());
  Step(1, kQuarter);
  EXPECT_EQ(calls, std::vector<std::string>{"second"});
  Step(4, kQuarter);
  EXPECT_EQ(calls, std::vector<std::string>{"second"});
  EXPECT_FALSE(first.IsRunning());
  EXPECT_FALSE(second.IsRunning());
}

}  // namespace

namespace {

TEST_F(TweenPackageTest, DelayedCallsOnATargetEndWithItOrCompleteWhenCancelledSo) {
  std::vector<std::string> calls;
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b");
  TweenPackage::DelayedCall(a, 0.5f, [&] { calls.push_back("a1"); });
  TweenPackage::DelayedCall(a, 0.75f, [&] { calls.push_back("a2"); });
  TweenPackage::DelayedCall(b, 0.5f, [&] { calls.push_back("b"); });
  EXPECT_EQ(TweenPackage::DelayedCall(nullptr, 0.5f, [&] { calls.push_back("none"); }).id(), 0);
  EXPECT_TRUE(TweenPackage::IsTweening(a));
  // Cancelled with completion: each runs once, at once.
  TweenPackage::Cancel(a, true);
  EXPECT_EQ(calls, (std::vector<std::string>{"a1", "a2"}));
  EXPECT_FALSE(TweenPackage::IsTweening(a));
  // A destroyed target ends its calls silently.
  engine::Object::Destroy(b);
  Step(4, kQuarter);
  EXPECT_EQ(calls, (std::vector<std::string>{"a1", "a2"}));
  TweenPackage::DelayedCall(a, 0.25f, [&] { calls.push_back("later"); });
  TweenPackage::Cancel(a, false);
  Step(2, kQuarter);
  EXPECT_EQ(calls.size(), 2u);
}

}  // namespace
