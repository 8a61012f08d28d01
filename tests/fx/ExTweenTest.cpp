// The scripts' tween runner on a scripted clock: ids and their wrap, the
// frame after the last step as the completion, loops and ping-pong, cancel,
// pause and destroyed targets, each tween kind's end values, the rolled
// numbers, the wrapping slider, the zero-duration cases that once wrote NaN,
// and a runner destroyed by a script, from inside its walk or under handles
// still held.
#include "fx/tween/ExTween.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "common/EngineFixture.h"
#include "engine/GameObject.h"
#include "engine/Quaternion.h"
#include "engine/SpriteRenderer.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;
using TweenEx::ExTween;
using TweenEx::LoopMode;
using TweenEx::TweenInterface;

void ExpectNear(const Vector3& got, const Vector3& want, float tolerance = 1e-4f) {
  EXPECT_NEAR(got.x, want.x, tolerance);
  EXPECT_NEAR(got.y, want.y, tolerance);
  EXPECT_NEAR(got.z, want.z, tolerance);
}

void ExpectSameRotation(const Quaternion& got, const Quaternion& want) {
  EXPECT_NEAR(std::abs(Quaternion::Dot(got, want)), 1.0f, 1e-5f);
}

class ExTweenTest : public testing_support::EngineTest {
 protected:
  static constexpr float kQuarter = 0.25f;
  GameObject* NewObject(const std::string& name = "tweened") { return GameObject::Create(name); }
  GameObject* NewUi(const std::string& name = "ui") {
    return GameObject::Create(name, nullptr, std::make_unique<engine::RectTransform>(), true);
  }
  Vector3 Local(GameObject* go) { return go->transform()->LocalPosition(); }
};

TEST_F(ExTweenTest, TheRunnerIsOneHiddenObjectAndIdsCountFromOneAndWrap) {
  GameObject* go = NewObject();
  TweenInterface* first = ExTween::MoveLocal(go, Vector3(1, 0, 0), 1.0f);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->id(), 1u);
  EXPECT_EQ(ExTween::MoveLocal(go, Vector3(1, 0, 0), 1.0f)->id(), 2u);
  ExTween* runner = ExTween::Instance();
  EXPECT_EQ(runner->gameObject()->Name(), "~ExTween");
  EXPECT_TRUE(runner->gameObject()->scene()->IsDontDestroyOnLoad());
  EXPECT_EQ(runner->tweens().size(), 2u);

  ExTween::Cancel(first->id());
  ExTween::Cancel(runner->tweens()[1]->id());
  Step();
  EXPECT_TRUE(runner->tweens().empty());
  EXPECT_EQ(ExTween::MoveLocal(go, Vector3(1, 0, 0), 1.0f)->id(), 3u);

  // A runner made after the last was destroyed counts from 0 again.
  engine::Object::DestroyImmediate(runner->gameObject());
  EXPECT_EQ(ExTween::MoveLocal(go, Vector3(1, 0, 0), 1.0f)->id(), 1u);
}

TEST(ExTweenIdTest, IdsSkipZeroAndTheLastValue) {
  EXPECT_EQ(ExTween::NextId(0), 1u);
  EXPECT_EQ(ExTween::NextId(41), 42u);
  EXPECT_EQ(ExTween::NextId(4294967293u), 4294967294u);
  EXPECT_EQ(ExTween::NextId(4294967294u), 1u);
}

TEST_F(ExTweenTest, ATweenCompletesOneUpdateAfterItsLastStep) {
  GameObject* go = NewObject();
  go->transform()->SetLocalPosition(Vector3(1, 2, 3));
  int done = 0;
  std::vector<Vector3> atCompletion;
  ExTween::MoveLocalX(go, 5, 1.0f)->SetOnComplete([&] {
    ++done;
    atCompletion.push_back(Local(go));
  });
  Step(2, kQuarter);
  ExpectNear(Local(go), Vector3(3, 2, 3));
  Step(2, kQuarter);
  ExpectNear(Local(go), Vector3(5, 2, 3));
  EXPECT_EQ(done, 0);  // the final step only marks it
  Step();
  EXPECT_EQ(done, 1);
  ExpectNear(atCompletion.at(0), Vector3(5, 2, 3));
  EXPECT_TRUE(ExTween::Instance()->tweens().empty());

  // No duration: the end value at the first step, the callback at the next.
  int instant = 0;
  ExTween::MoveLocal(go, Vector3(7, 7, 7), 0.0f)->SetOnComplete([&] { ++instant; });
  Step();
  ExpectNear(Local(go), Vector3(7, 7, 7));
  EXPECT_EQ(instant, 0);
  Step();
  EXPECT_EQ(instant, 1);
}

TEST_F(ExTweenTest, ZeroDurationsAtTimeScaleZeroLandOnTheTarget) {
  engine::Time::SetTimeScale(0.0f);
  GameObject* go = NewObject();
  auto* sprite = go->AddComponent<engine::SpriteRenderer>();
  GameObject* textObject = NewUi("text");
  auto* text = textObject->AddComponent<engine::Text>();
  int done = 0;
  ExTween::MoveLocal(go, Vector3(4, 5, 6), 0.0f)->SetOnComplete([&] { ++done; });
  ExTween::Color(sprite, Color(0.5f, 0.25f, 0, 0.75f), 0.0f);
  ExTween::JumpVal(text, 10.0, 1234.0, 0.0f);
  Step(2);
  engine::Time::SetTimeScale(1.0f);
  ExpectNear(Local(go), Vector3(4, 5, 6));
  EXPECT_FLOAT_EQ(sprite->color().g, 0.25f);
  EXPECT_FLOAT_EQ(sprite->color().a, 0.75f);
  EXPECT_EQ(text->text(), "1,234");
  EXPECT_EQ(done, 1);
}

TEST_F(ExTweenTest, LoopsPingPongAndTheSetterThatOnlySets) {
  GameObject* go = NewObject();
  TweenInterface* h = ExTween::MoveLocal(go, Vector3(4, 0, 0), 1.0f);
  h->SetPingPong(true).SetLoop(false);
  EXPECT_EQ(h->loopMode(), LoopMode::PingPong);
  h->SetPingPong(false);
  EXPECT_EQ(h->loopMode(), LoopMode::PingPong);
  Step(4, kQuarter);
  EXPECT_NEAR(Local(go).x, 4.0f, 1e-4f);
  Step(2, kQuarter);
  EXPECT_NEAR(Local(go).x, 2.0f, 1e-4f);  // on its way back
  Step(2, kQuarter);
  EXPECT_NEAR(Local(go).x, 0.0f, 1e-4f);
  EXPECT_FALSE(h->IsDestroy());  // a looping handle never ends by itself

  GameObject* other = NewObject("loop");
  ExTween::MoveLocal(other, Vector3(2, 0, 0), 1.0f)->SetLoop(true);
  Step(4, kQuarter);
  Step(2, kQuarter);
  EXPECT_NEAR(Local(other).x, 1.0f, 1e-4f);  // started over from 0
}

TEST_F(ExTweenTest, PingPongAlternatesBothColourKinds) {
  GameObject* ui = NewUi();
  auto* image = ui->AddComponent<engine::Image>();
  image->SetColor(Color(1, 0, 0, 1));
  GameObject* go = NewObject();
  auto* sprite = go->AddComponent<engine::SpriteRenderer>();
  sprite->SetColor(Color(1, 0, 0, 1));
  ExTween::Color(image, Color(0, 0, 1, 0), 1.0f)->SetPingPong(true);
  ExTween::Color(sprite, Color(0, 0, 1, 0), 1.0f)->SetPingPong(true);
  const float expected[][2] = {{0.5f, 0.5f}, {0.0f, 1.0f}, {0.5f, 0.5f}, {1.0f, 0.0f}, {0.5f, 0.5f}};
  for (const auto& e : expected) {
    Step(2, kQuarter);
    EXPECT_NEAR(image->color().r, e[0], 1e-4f);
    EXPECT_NEAR(image->color().b, e[1], 1e-4f);
    EXPECT_NEAR(sprite->color().r, e[0], 1e-4f);
    EXPECT_NEAR(sprite->color().a, e[0], 1e-4f);
  }
}

TEST_F(ExTweenTest, CancelPauseAndDestroyedTargets) {
  GameObject* a = NewObject("a");
  GameObject* b = NewObject("b");
  int calls = 0;
  auto count = [&] { ++calls; };
  TweenInterface* quick = ExTween::MoveLocal(a, Vector3(1, 0, 0), 0.25f);
  quick->SetOnComplete(count);
  const uint32_t quickId = quick->id();
  Step(1, kQuarter);  // it completed in this frame
  ExTween::Cancel(quickId);
  Step();
  EXPECT_EQ(calls, 0);  // the cancel suppressed the callback

  TweenInterface* paused = ExTween::MoveLocal(a, Vector3(0, 4, 0), 1.0f);
  paused->SetOnComplete(count);
  ExTween::Pause(paused->id());
  Step(2, kQuarter);
  EXPECT_EQ(Local(a).y, 0.0f);
  ExTween::Resume(paused->id());
  Step(1, kQuarter);
  EXPECT_NEAR(Local(a).y, 1.0f, 1e-4f);
  ExTween::Cancel(a);  // by object
  ExTween::Cancel(uint32_t{0});  // nothing
  ExTween::Cancel(uint32_t{999999});  // not live: nothing

  TweenInterface* doomed = ExTween::MoveLocal(b, Vector3(9, 0, 0), 1.0f);
  doomed->SetOnComplete(count);
  Step();
  engine::Object::DestroyImmediate(b);
  Step();  // marked at its step
  EXPECT_EQ(ExTween::Instance()->tweens().size(), 1u);
  Step();  // removed one update later, without its callback
  EXPECT_TRUE(ExTween::Instance()->tweens().empty());
  EXPECT_EQ(calls, 0);
}

TEST_F(ExTweenTest, EachKindEndsOnItsTarget) {
  GameObject* go = NewObject();
  go->transform()->SetLocalEulerAngles(Vector3(10, 20, 30));
  ExTween::RotateLocalX(go, 90, 1.0f);
  GameObject* spin = NewObject("spin");
  spin->transform()->SetEulerAngles(Vector3(0, 350, 0));
  ExTween::RotateMinAngle(spin, Vector3(0, 10, 0), 1.0f);
  GameObject* back = NewObject("back");
  back->transform()->SetEulerAngles(Vector3(0, 10, 0));
  ExTween::RotateMinAngle(back, Vector3(0, 350, 0), 1.0f);
  GameObject* scaled = NewObject("scaled");
  ExTween::Scale(scaled, Vector3(2, 3, 4), 1.0f);
  GameObject* ui = NewUi();
  auto* rt = static_cast<engine::RectTransform*>(ui->transform());
  rt->SetAnchoredPosition(Vector2(10, 20));
  rt->SetSizeDelta(Vector2(100, 50));
  ExTween::MoveY(rt, 60, 1.0f);
  ExTween::CreateSizeDeltaX(rt, 300, 1.0f);
  auto* image = ui->AddComponent<engine::Image>();
  image->SetFillAmount(0.0f);
  ExTween::ImageFillAmount(image, 0.5f, 1.0f);
  image->SetColor(Color(1, 1, 1, 1));
  ExTween::Alpha(image, 0.0f, 1.0f);

  Step(2, kQuarter);
  EXPECT_NEAR(spin->transform()->EulerAngles().y, 0.0f, 1e-3f);  // +10 of +20: through 360
  EXPECT_NEAR(back->transform()->EulerAngles().y, 0.0f, 1e-3f);  // -10 of -20
  EXPECT_NEAR(rt->anchoredPosition().y, 40.0f, 1e-4f);
  EXPECT_NEAR(image->color().a, 0.5f, 1e-4f);
  Step(2, kQuarter);
  ExpectSameRotation(go->transform()->LocalRotation(), Quaternion::Euler(Vector3(90, 20, 0)));
  ExpectSameRotation(spin->transform()->Rotation(), Quaternion::Euler(Vector3(0, 10, 0)));
  ExpectSameRotation(back->transform()->Rotation(), Quaternion::Euler(Vector3(0, -10, 0)));
  ExpectNear(scaled->transform()->LocalScale(), Vector3(2, 3, 4));
  EXPECT_NEAR(rt->anchoredPosition().x, 10.0f, 1e-4f);
  EXPECT_NEAR(rt->anchoredPosition().y, 60.0f, 1e-4f);
  EXPECT_NEAR(rt->sizeDelta().x, 300.0f, 1e-3f);
  EXPECT_NEAR(rt->sizeDelta().y, 50.0f, 1e-4f);
  EXPECT_NEAR(image->fillAmount(), 0.5f, 1e-5f);
  EXPECT_NEAR(image->color().a, 0.0f, 1e-5f);
  EXPECT_EQ(image->color().g, 1.0f);
}

TEST_F(ExTweenTest, ClosestRotPicksTheNearestTurn) {
  struct Case {
    float from, to, expected;
  };
  // A tie between to and to - 360 goes to to - 360.
  const Case cases[] = {{350, 10, 370}, {10, 350, -10}, {0, 90, 90}, {0, 180, -180}, {-170, 170, -190}};
  for (const Case& c : cases) EXPECT_EQ(ExTween::closestRot(c.from, c.to), c.expected) << c.from << " " << c.to;
}

TEST_F(ExTweenTest, RolledNumbersAreGroupedWithTheSignInFront) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {{"0", "0"},         {"123", "123"},           {"1234", "1,234"},
                        {"1234567", "1,234,567"}, {"-123456", "-123,456"}, {"-1234", "-1,234"},
                        {"-12", "-12"},     {"", ""}};
  for (const Case& c : cases) EXPECT_EQ(ExTween::GetJumpVal(c.in), c.out) << c.in;

  GameObject* ui = NewUi();
  auto* text = ui->AddComponent<engine::Text>();
  ExTween::JumpVal(text, 0.0, 1234567.0, 1.0f);
  Step(2, kQuarter);
  EXPECT_EQ(text->text(), "617,283");
  Step(2, kQuarter);
  EXPECT_EQ(text->text(), "1,234,567");
  ExTween::JumpVal(text, 999.9, 999.9, 0.0f);
  Step(2);
  EXPECT_EQ(text->text(), "999");
  ExTween::JumpVal(text, -123456.0, -123456.0, 0.0f);
  Step(2);
  EXPECT_EQ(text->text(), "-123,456");
}

TEST_F(ExTweenTest, TheWrappingSliderRunsTwoLegsThroughTheEnd) {
  GameObject* ui = NewUi();
  auto* slider = ui->AddComponent<engine::Slider>();
  slider->SetValue(0.8f);
  // Each leg gets its share of the wrapped distance: 0.2 of 0.4 each.
  TweenInterface* direct = ExTween::SliderMoveDirect(slider, 0.2f, 1.0f, true);
  auto* legs = dynamic_cast<TweenEx::TweenSliderDirectObj*>(direct->tween());
  ASSERT_NE(legs, nullptr);
  EXPECT_NEAR(legs->_time, 0.5f, 1e-6f);
  EXPECT_NEAR(legs->_remainTime, 0.5f, 1e-6f);
  EXPECT_EQ(legs->_curTargetVal, 1.0f);
  Step(1, kQuarter);
  EXPECT_NEAR(slider->value(), 0.9f, 1e-5f);
  ExTween::Cancel(slider->gameObject());
  Step();

  slider->SetValue(0.75f);
  int done = 0;
  ExTween::SliderMoveDirect(slider, 0.25f, 1.0f, true)->SetOnComplete([&] { ++done; });
  Step(1, kQuarter);
  EXPECT_EQ(slider->value(), 0.875f);
  Step(1, kQuarter);  // the first leg ends at 1 after 0.5 s
  EXPECT_EQ(slider->value(), 1.0f);
  Step(1, kQuarter);
  EXPECT_EQ(slider->value(), 0.125f);
  Step(1, kQuarter);
  EXPECT_EQ(slider->value(), 0.25f);
  EXPECT_EQ(done, 0);
  Step();
  EXPECT_EQ(done, 1);

  slider->SetValue(0.8f);
  ExTween::SliderMoveDirect(slider, 0.2f, 1.0f, false);
  Step(2, kQuarter);
  EXPECT_NEAR(slider->value(), 0.5f, 1e-5f);  // one leg downwards
  Step(2, kQuarter);
  EXPECT_NEAR(slider->value(), 0.2f, 1e-5f);
}

TEST_F(ExTweenTest, AWrappedDistanceOfZeroStaysFiniteAndCompletes) {
  struct Case {
    float from, to;
    bool direct;
  };
  for (const Case c : {Case{1.0f, 0.0f, true}, Case{0.0f, 1.0f, false}}) {
    GameObject* ui = NewUi();
    auto* slider = ui->AddComponent<engine::Slider>();
    slider->SetValue(c.from);
    std::vector<float> seen;
    const int listener = slider->onValueChanged().AddListener([&](float v) { seen.push_back(v); });
    int done = 0;
    ExTween::SliderMoveDirect(slider, c.to, 1.0f, c.direct)->SetOnComplete([&] { ++done; });
    Step(6, kQuarter);
    EXPECT_EQ(slider->value(), c.to) << c.from;
    EXPECT_EQ(done, 1) << c.from;
    for (float v : seen) EXPECT_TRUE(std::isfinite(v));
    slider->onValueChanged().RemoveListener(listener);
  }
}

TEST_F(ExTweenTest, LookAtFacesAlongThePathUnderATurnedParent) {
  GameObject* parent = NewObject("parent");
  parent->transform()->SetPosition(Vector3(5, 0, 0));
  parent->transform()->SetRotation(Quaternion::Euler(Vector3(0, 90, 0)));
  GameObject* go = GameObject::Create("walker", parent->transform());
  ExTween::MoveLocalLookAt(go, Vector3(0, 0, 10), 1.0f);
  Step(1, kQuarter);
  // Local +z under a parent turned 90 degrees about y is world +x.
  ExpectNear(go->transform()->Forward(), Vector3(1, 0, 0), 1e-3f);
  ExpectNear(go->transform()->LocalPosition(), Vector3(0, 0, 2.5f));

  // Under an untouched parent the local and world points agree.
  GameObject* plain = NewObject("plain");
  GameObject* child = GameObject::Create("child", plain->transform());
  ExTween::MoveLocalLookAt(child, Vector3(10, 0, 0), 1.0f);
  Step(1, kQuarter);
  ExpectNear(child->transform()->Forward(), Vector3(1, 0, 0), 1e-3f);
}

TEST_F(ExTweenTest, FuncMoveHandsTheHeightToItsCallbacks) {
  GameObject* ui = NewUi();
  auto* rt = static_cast<engine::RectTransform*>(ui->transform());
  auto* group = ui->AddComponent<engine::CanvasGroup>();
  rt->SetAnchoredPosition(Vector2(3, 0));
  ExTween::FuncMove(
      rt, 100.0f, 1.0f, [](float y) { return Vector2(7, y); }, [](float y) { return y / 100.0f; });
  Step(2, kQuarter);
  EXPECT_NEAR(rt->anchoredPosition().y, 50.0f, 1e-4f);
  EXPECT_EQ(rt->anchoredPosition().x, 7.0f);
  EXPECT_NEAR(group->alpha, 0.5f, 1e-5f);

  // Without a canvas group only the position is set.
  GameObject* bare = NewUi("bare");
  auto* bareRt = static_cast<engine::RectTransform*>(bare->transform());
  ExTween::FuncMove(
      bareRt, 10.0f, 0.5f, [](float y) { return Vector2(0, y); }, [](float y) { return y; });
  Step(2, kQuarter);
  EXPECT_NEAR(bareRt->anchoredPosition().y, 10.0f, 1e-4f);
}

TEST_F(ExTweenTest, WarmPoolsHandOutTheSameObjects) {
  GameObject* go = NewObject();
  ExTween::MoveLocal(go, Vector3::One(), 0.0f);
  Step(2);
  ExTween* runner = ExTween::Instance();
  const size_t made = runner->TweenRtPosPool.MadeCount() + runner->ImplementPool.MadeCount();
  for (int i = 0; i < 10; ++i) {
    ExTween::MoveLocal(go, Vector3::One(), 0.0f);
    Step(2);
  }
  EXPECT_EQ(runner->TweenRtPosPool.MadeCount() + runner->ImplementPool.MadeCount(), made);
}

// A tween keeps the transform it resolved until something is destroyed. Its
// target destroyed, and a new object made at once (likely in the freed slot
// and memory): between frames, by the completion of a tween walked earlier in
// the same frame, by a step delegate walked earlier, or while paused. The new
// object is never moved, and the tween ends without calling back.
TEST_F(ExTweenTest, ATargetDestroyedAndReplacedIsNeverWrittenThrough) {
  enum class When { BetweenFrames, EarlierCompletion, EarlierDelegate, WhilePaused };
  for (const When when : {When::BetweenFrames, When::EarlierCompletion, When::EarlierDelegate, When::WhilePaused}) {
    SCOPED_TRACE(static_cast<int>(when));
    GameObject* victim = NewObject("victim");
    int victimDone = 0;
    TweenInterface* h = ExTween::MoveLocal(victim, Vector3(8, 0, 0), 1.0f);
    h->SetOnComplete([&] { ++victimDone; });
    Step(1, kQuarter);
    ExpectNear(Local(victim), Vector3(2, 0, 0));
    GameObject* replacement = nullptr;
    auto replace = [&] {
      if (replacement) return;
      engine::Object::DestroyImmediate(victim);
      replacement = NewObject("replacement");
    };
    switch (when) {
      case When::BetweenFrames: replace(); break;
      case When::EarlierCompletion:
        // Made later, so walked first: it completes now and calls back at the next update.
        ExTween::MoveLocal(NewObject("trigger"), Vector3(1, 0, 0), 0.0f)->SetOnComplete(replace);
        Step(1, kQuarter);
        ExpectNear(Local(victim), Vector3(4, 0, 0));
        break;
      case When::EarlierDelegate:
        ExTween::FuncMove(
            static_cast<engine::RectTransform*>(NewUi()->transform()), 10.0f, 1.0f,
            [&](float y) {
              replace();
              return Vector2(0, y);
            },
            nullptr);
        break;
      case When::WhilePaused:
        h->Pause();
        Step(1, kQuarter);
        replace();
        break;
    }
    Step(1, kQuarter);
    ASSERT_NE(replacement, nullptr);
    Step(4, kQuarter);
    ExpectNear(Local(replacement), Vector3::Zero());
    EXPECT_EQ(victimDone, 0);
    const std::vector<TweenInterface*>& live = ExTween::Instance()->tweens();
    EXPECT_EQ(std::find(live.begin(), live.end(), h), live.end()) << "the victim's tween was removed";
    for (TweenInterface* other : live) other->SDCancel();
    Step();
  }
}

// A pooled tween handed out again drives its new object, also when nothing
// was destroyed in between.
TEST_F(ExTweenTest, ARecycledTweenDrivesItsNewTarget) {
  GameObject* first = NewObject("first");
  GameObject* second = NewObject("second");
  TweenEx::TweenObjectBase* used = ExTween::MoveLocal(first, Vector3(1, 0, 0), 0.0f)->tween();
  Step(2);  // stepped, then removed and recycled
  ExpectNear(Local(first), Vector3(1, 0, 0));
  TweenInterface* again = ExTween::MoveLocal(second, Vector3(4, 0, 0), 1.0f);
  ASSERT_EQ(again->tween(), used);
  Step(1, kQuarter);
  ExpectNear(Local(first), Vector3(1, 0, 0));
  ExpectNear(Local(second), Vector3(1, 0, 0));
}

}  // namespace

// A script may destroy the runner (found by name) from inside the walk: from
// a completion, from a position delegate, from a slider's value listener.
// The walk stops there; the next tween call makes a new runner, ids from 1.
TEST_F(ExTweenTest, ARunnerDestroyedFromInsideItsWalkStopsThere) {
  enum class From { Completion, Delegate, SliderListener };
  for (const From from : {From::Completion, From::Delegate, From::SliderListener}) {
    SCOPED_TRACE(static_cast<int>(from));
    auto destroyRunner = [] { engine::Object::DestroyImmediate(GameObject::Find("~ExTween")); };
    GameObject* other = NewObject("other");
    int otherDone = 0;
    // Made first, so that the walk (from the back) would reach it afterwards.
    ExTween::MoveLocal(other, Vector3(1, 0, 0), 0.25f)->SetOnComplete([&] { ++otherDone; });
    GameObject* ui = NewUi();
    auto* slider = ui->AddComponent<engine::Slider>();
    int listener = 0;
    switch (from) {
      case From::Completion:
        ExTween::MoveLocal(NewObject(), Vector3(1, 0, 0), 0.0f)->SetOnComplete(destroyRunner);
        break;
      case From::Delegate:
        ExTween::FuncMove(
            static_cast<engine::RectTransform*>(ui->transform()), 10.0f, 1.0f,
            [&](float y) {
              destroyRunner();
              return Vector2(0, y);
            },
            nullptr);
        break;
      case From::SliderListener:
        listener = slider->onValueChanged().AddListener([&](float) { destroyRunner(); });
        ExTween::SliderMove(slider, 1.0f, 1.0f);
        break;
    }
    Step(3, kQuarter);
    EXPECT_EQ(GameObject::Find("~ExTween"), nullptr);
    EXPECT_EQ(otherDone, 0) << "a destroyed runner calls nobody back";
    EXPECT_EQ(ExTween::MoveLocal(other, Vector3(2, 0, 0), 0.25f)->id(), 1u);
    Step(2, kQuarter);
    EXPECT_NEAR(Local(other).x, 2.0f, 1e-4f) << "the new runner steps";
    if (listener != 0) slider->onValueChanged().RemoveListener(listener);
    engine::Object::DestroyImmediate(ExTween::Instance()->gameObject());
  }
}

// What the scripts hold (the shared handle) outlives the runner and reads as
// finished; calls on it change nothing, and the next runner's tweens never
// reach it.
TEST_F(ExTweenTest, AHandleHeldPastItsRunnerReadsAsFinished) {
  GameObject* go = NewObject();
  int done = 0;
  std::shared_ptr<TweenInterface> held = ExTween::MoveLocal(go, Vector3(4, 0, 0), 1.0f)->Shared();
  ASSERT_NE(held, nullptr);
  held->SetOnComplete([&] { ++done; }).SetLoop(true);
  Step(1, kQuarter);
  engine::Object::Destroy(GameObject::Find("~ExTween"));
  Step();  // gone at the end of the frame
  EXPECT_TRUE(held->IsDestroy());
  EXPECT_EQ(held->id(), 0u);
  EXPECT_EQ(held->gameObject(), nullptr);
  held->SetPingPong(true).Pause().Resume().SetOnComplete([&] { ++done; });
  held->SDCancel();
  for (int i = 0; i < 3; ++i) ExTween::MoveLocal(go, Vector3(0, 1, 0), 0.25f);
  Step(3, kQuarter);
  EXPECT_TRUE(held->IsDestroy());
  EXPECT_EQ(held->id(), 0u);
  EXPECT_EQ(done, 0);
}
