// The gesture recognisers: the edge swipe-back, the two-finger pinch in a
// rectangle, the circle judgement over compass codes, the slide's reports and
// the simulated swipe's frame-by-frame drag events, driven by injected
// touches and frames.
#include "ui/GestureListeners.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/CoreFixture.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/ui/UiTestUtil.h"

namespace {

using namespace Lumora::GameFramework;
using engine::Input;
using engine::TouchPhase;
using engine::Vector2;
using Strings = std::vector<std::string>;

constexpr float kDeg = 3.1415927f / 180.0f;

class GestureTest : public testing_support::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    engine::Screen::SetResolution(800, 600);
    canvas = ui_test::NewCanvas("Canvas");
  }
  void Touch(int finger, const Vector2& p, TouchPhase phase) {
    Input::InjectTouch(finger, p, phase);
    Step();
  }
  ui_test::CanvasParts canvas{};
};

// --- swipe back ------------------------------------------------------------------

class BackFingerTest : public GestureTest {
 protected:
  void SetUp() override {
    GestureTest::SetUp();
    listener = canvas.rect->gameObject()->AddComponent<BackFingerGestureListener>();
    listener->Left_Transform = {ui_test::NewRect("Left", canvas.rect, {100, 600}, {-350, 0})};
    listener->Right_Transform = {ui_test::NewRect("Right", canvas.rect, {100, 600}, {350, 0})};
    listener->AddOnBackFingerGesture([this] { ++raised; });
    Step();
  }
  // One finger from start, moved by length at the angle (degrees, from the x axis), lifted.
  void Swipe(const Vector2& start, float degrees, float length) {
    const Vector2 end = start + Vector2(std::cos(degrees * kDeg), std::sin(degrees * kDeg)) * length;
    Touch(0, start, TouchPhase::Began);
    Touch(0, (start + end) * 0.5f, TouchPhase::Moved);
    Touch(0, end, TouchPhase::Ended);
    Step();
  }
  BackFingerGestureListener* listener = nullptr;
  int raised = 0;
};

TEST_F(BackFingerTest, InwardSwipesCloseToHorizontalFromAnEdge) {
  struct Case {
    const char* name;
    Vector2 start;
    float degrees;
    int raised;
  } cases[] = {
      {"right edge, leftwards 20° up", {780, 200}, 160, 1},
      {"right edge, leftwards 20° down", {780, 400}, 200, 1},
      {"right edge, leftwards 40° up", {780, 200}, 140, 0},
      {"right edge, rightwards", {710, 300}, -10, 0},
      {"left edge, rightwards 10°", {20, 300}, 10, 1},
      {"left edge, leftwards", {90, 300}, 180, 0},
      {"middle, leftwards", {400, 300}, 180, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    raised = 0;
    Swipe(c.start, c.degrees, 60.0f);
    EXPECT_EQ(raised, c.raised);
    EXPECT_EQ(listener->backFingerGestureType, BackFingerGestureListener::BackFingerGestureType::None)
        << "disarmed at every ended touch";
  }
}

TEST_F(BackFingerTest, ACancelledTouchKeepsTheGestureArmed) {
  Touch(0, {780, 300}, TouchPhase::Began);
  EXPECT_EQ(listener->backFingerGestureType, BackFingerGestureListener::BackFingerGestureType::Right);
  Touch(0, {770, 300}, TouchPhase::Canceled);
  Step();
  // The next touch starts in the middle; it is judged from the earlier start.
  Touch(0, {400, 300}, TouchPhase::Began);
  Touch(0, {300, 310}, TouchPhase::Ended);
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(listener->startPosition, Vector2(780, 300));
  EXPECT_EQ(listener->endPosition, Vector2(300, 310));
}

TEST_F(BackFingerTest, AngleAndRegionsEdgeCases) {
  EXPECT_FLOAT_EQ(BackFingerGestureListener::Angle({0, 0}, {1, 0}), 0.0f);
  EXPECT_NEAR(BackFingerGestureListener::Angle({1, 1}, {1, 0}), 45.0f, 1e-4f);
  EXPECT_FALSE(listener->IsStartGestture({}, {10, 10}));
  EXPECT_TRUE(listener->IsStartGestture(listener->Left_Transform, {10, 10}));
  listener->SetEnable(false);
  Swipe({780, 300}, 180, 60);
  EXPECT_EQ(raised, 0) << "switched off";
}

// --- pinch -----------------------------------------------------------------------

class PinchTest : public GestureTest {
 protected:
  void SetUp() override {
    GestureTest::SetUp();
    area = ui_test::NewRect("Area", canvas.rect, {400, 400}, {0, 0});  // x 200..600, y 100..500
    UIPinchListener::AddPinch(area, [this](float d) { pinches.push_back(d); });
    UIPinchListener::AddPinch(area, [this](float d) { pinches.push_back(d); });  // replaces
    listener = area->gameObject()->GetComponent<UIPinchListener>();
    Step();
  }
  engine::RectTransform* area = nullptr;
  UIPinchListener* listener = nullptr;
  std::vector<float> pinches;
};

TEST_F(PinchTest, TwoFingersStartingInsideReportTheChangeOfDistance) {
  ASSERT_NE(listener, nullptr);
  EXPECT_EQ(listener->m_RectTransform.Get(), area);
  Touch(0, {300, 300}, TouchPhase::Began);
  Touch(1, {500, 300}, TouchPhase::Began);
  EXPECT_TRUE(listener->isPunching);
  Touch(1, {550, 300}, TouchPhase::Moved);
  Touch(0, {310, 300}, TouchPhase::Moved);
  EXPECT_EQ(pinches, (std::vector<float>{50.0f, -10.0f}));
  // A third finger stops the callbacks while it lasts, the pinch stays on.
  Touch(2, {400, 200}, TouchPhase::Began);
  Touch(1, {600, 300}, TouchPhase::Moved);
  EXPECT_EQ(pinches.size(), 2u);
  EXPECT_TRUE(listener->isPunching);
  Touch(2, {400, 200}, TouchPhase::Ended);
  EXPECT_EQ(pinches.size(), 2u) << "the ended third finger still counts in its frame";
  Step();
  Touch(1, {610, 300}, TouchPhase::Moved);
  // Back to two: the spread made meanwhile, from the last pinch step's touches, then the new step.
  EXPECT_EQ(pinches, (std::vector<float>{50.0f, -10.0f, 50.0f, 10.0f}));
  Touch(0, {310, 300}, TouchPhase::Ended);
  EXPECT_FALSE(listener->isPunching);
}

TEST_F(PinchTest, ASecondFingerStartingOutsideNeverStarts) {
  Touch(0, {300, 300}, TouchPhase::Began);
  Touch(1, {700, 300}, TouchPhase::Began);
  Touch(1, {750, 300}, TouchPhase::Moved);
  EXPECT_FALSE(listener->isPunching);
  EXPECT_TRUE(pinches.empty());
}

TEST_F(PinchTest, DragsPauseDuringAPinchButTheEndArrives) {
  Strings calls;
  UIPinchListener::AddBeginDrag(area, [&](engine::Transform*, engine::PointerEventData*) { calls.push_back("begin"); });
  UIPinchListener::AddDrag(area, [&](engine::Transform*, engine::PointerEventData*) { calls.push_back("drag"); });
  UIPinchListener::AddEndDrag(area, [&](engine::Transform*, engine::PointerEventData*) { calls.push_back("end"); });
  UIPinchListener::AddClick(area, [&](engine::Transform* t, engine::PointerEventData*) {
    calls.push_back(t == area ? "click" : "click elsewhere");
  });
  engine::PointerEventData e;
  listener->isPunching = true;
  listener->OnBeginDrag(e);
  listener->OnDrag(e);
  listener->OnEndDrag(e);
  EXPECT_EQ(calls, Strings{"end"});
  listener->isPunching = false;
  calls.clear();
  listener->OnBeginDrag(e);
  listener->OnDrag(e);
  listener->OnPointerClick(e);
  EXPECT_EQ(calls, (Strings{"begin", "drag", "click"}));
  UIPinchListener::RemoveAll(area);
  EXPECT_EQ(area->gameObject()->GetComponent<UIPinchListener>(), nullptr);
}

// RemoveAll destroys the listener at once, its callbacks with it: a callback
// that calls it from inside itself still runs to its end (each records after
// the removal, reading what it captured).
TEST_F(PinchTest, ACallbackMayRemoveTheListenerFromInsideItself) {
  const std::string tag = "a tag too long to be kept inside the string itself";
  Strings calls;
  UIPinchListener::AddPinch(area, [&calls, tag, this](float) {
    UIPinchListener::RemoveAll(area);
    calls.push_back("pinch " + tag);
  });
  Touch(0, {300, 300}, TouchPhase::Began);
  Touch(1, {500, 300}, TouchPhase::Began);
  Touch(1, {550, 300}, TouchPhase::Moved);
  EXPECT_EQ(calls, Strings{"pinch " + tag});
  EXPECT_EQ(area->gameObject()->GetComponent<UIPinchListener>(), nullptr);
  Touch(1, {600, 300}, TouchPhase::Moved);
  EXPECT_EQ(calls.size(), 1u);

  using Add = void (*)(engine::Component*, UIEventBase::BaseEventDelegate);
  struct Case {
    const char* name;
    Add add;
    void (UIPinchListener::*raise)(engine::PointerEventData&);
  } cases[] = {
      {"click", &UIPinchListener::AddClick, &UIPinchListener::OnPointerClick},
      {"begin drag", &UIPinchListener::AddBeginDrag, &UIPinchListener::OnBeginDrag},
      {"drag", &UIPinchListener::AddDrag, &UIPinchListener::OnDrag},
      {"end drag", &UIPinchListener::AddEndDrag, &UIPinchListener::OnEndDrag},
  };
  for (const Case& c : cases) {
    calls.clear();
    c.add(area, [&calls, tag, name = std::string(c.name)](engine::Transform* t, engine::PointerEventData*) {
      UIPinchListener::RemoveAll(t);
      calls.push_back(name + " " + tag);
    });
    auto* l = area->gameObject()->GetComponent<UIPinchListener>();
    ASSERT_NE(l, nullptr);
    engine::PointerEventData e;
    (l->*c.raise)(e);
    EXPECT_EQ(calls, Strings{std::string(c.name) + " " + tag});
    EXPECT_EQ(area->gameObject()->GetComponent<UIPinchListener>(), nullptr) << c.name;
  }
}

// --- circle ----------------------------------------------------------------------

std::vector<Vector2> Arc(float fromDeg, float toDeg, int steps, float radius = 100.0f) {
  std::vector<Vector2> points;
  for (int i = 0; i <= steps; ++i) {
    const float a = (fromDeg + (toDeg - fromDeg) * static_cast<float>(i) / static_cast<float>(steps)) * kDeg;
    points.emplace_back(400.0f + radius * std::cos(a), 300.0f + radius * std::sin(a));
  }
  return points;
}

bool Judge(const std::vector<Vector2>& path, CircleGestureHelper& helper) {
  helper.Init();
  helper.swipeDatas = path;
  helper.Motion();
  return helper.isCircle;
}

TEST(CircleGestureTest, DirectionCodesFollowTheTables) {
  struct Case {
    Vector2 to;
    int code;
  } cases[] = {{{10, 0}, 1},   {{10, 10}, 2},   {{0, 10}, 3},  {{-10, 10}, 4}, {{-10, 0}, 5},
               {{-10, -10}, 6}, {{0, -10}, 7},   {{10, -10}, 8}, {{10, 4}, 1},  {{10, -4}, 1},
               {{4, 10}, 3},    {{-10, -4}, 5}};
  for (const Case& c : cases) {
    EXPECT_EQ(CircleGestureHelper::DirectionCode({0, 0}, c.to), c.code) << c.to.x << "," << c.to.y;
  }
}

TEST(CircleGestureTest, LoopsInEitherSenseAreCircles) {
  CircleGestureHelper helper;
  // From the bottom, counter-clockwise: rightwards first, codes 1 up to 8 and back to 1.
  EXPECT_TRUE(Judge(Arc(-90, 280, 64), helper));
  EXPECT_EQ(helper.ints, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 1}));
  // From the top, clockwise: descending codes.
  EXPECT_TRUE(Judge(Arc(90, -280, 64), helper));
  EXPECT_EQ(helper.ints.front(), 1);
  EXPECT_EQ(helper.ints[1], 8);
  EXPECT_EQ(helper.swipeDatas, helper.arrMotion) << "the thinned path replaces the raw one";
}

TEST(CircleGestureTest, ShortRunsAndTinyPathsAreNot) {
  CircleGestureHelper helper;
  EXPECT_FALSE(Judge(Arc(-90, 150, 40), helper)) << "fewer than 8 codes";
  EXPECT_LT(helper.ints.size(), 8u);
  // Every point within 10 pixels of the first: no codes.
  EXPECT_FALSE(Judge(Arc(-90, 270, 64, 4.0f), helper));
  EXPECT_EQ(helper.arrMotion.size(), 1u);
  EXPECT_TRUE(helper.dirsArr.empty());
  // An empty path keeps the verdict.
  helper.isCircle = true;
  helper.Init();
  helper.Motion();
  EXPECT_TRUE(helper.isCircle);
  // Runs: back and forth is not a circle however long.
  EXPECT_FALSE(CircleGestureHelper::IsCircleCodes({1, 5, 1, 5, 1, 5, 1, 5, 1}));
  EXPECT_TRUE(CircleGestureHelper::IsCircleCodes({3, 4, 5, 6, 7, 8, 1, 2}));
}

// --- slide -----------------------------------------------------------------------

TEST_F(GestureTest, SlideReportsFromThePressPoint) {
  auto* slide = canvas.rect->gameObject()->AddComponent<InteractiveSlide>();
  std::vector<float> drag, end;
  int begins = 0;
  slide->onBeginDrag = [&](engine::PointerEventData*) { ++begins; };
  slide->onDrag = [&](float l, float dx, float dy, float px, float py, float sx, float sy) {
    drag = {l, dx, dy, px, py, sx, sy};
  };
  slide->onSlideEnd = [&](float l, float angle) { end = {l, angle}; };
  engine::PointerEventData e;
  e.pointerPressRaycast.screenPosition = {100, 100};
  e.pointerCurrentRaycast.screenPosition = {130, 140};
  e.position = {131, 141};
  slide->OnBeginDrag(e);
  slide->OnDrag(e);
  EXPECT_EQ(begins, 1);
  EXPECT_EQ(drag, (std::vector<float>{50, 0.6f, 0.8f, 131, 141, 100, 100}));
  e.pointerCurrentRaycast.screenPosition = {100, 100};
  slide->OnDrag(e);
  EXPECT_EQ(drag[1], 0.0f);
  EXPECT_EQ(drag[2], 0.0f);
  struct Case {
    Vector2 to;
    float angle;
  } cases[] = {{{100, 150}, 90}, {{50, 100}, 180}, {{150, 100}, 0}, {{100, 50}, -90}};
  for (const Case& c : cases) {
    e.pointerCurrentRaycast.screenPosition = c.to;
    slide->OnEndDrag(e);
    EXPECT_FLOAT_EQ(end[0], 50.0f);
    EXPECT_NEAR(end[1], c.angle, 1e-4f);
  }
}

// The slide's callbacks may clear themselves from inside: each is copied
// before the call, so it runs to its end.
TEST_F(GestureTest, SlideCallbacksMayClearThemselves) {
  auto* slide = canvas.rect->gameObject()->AddComponent<InteractiveSlide>();
  const std::string tag = "a tag too long to be kept inside the string itself";
  Strings calls;
  slide->onBeginDrag = [&calls, tag, slide](engine::PointerEventData*) {
    slide->onBeginDrag = nullptr;
    calls.push_back("begin " + tag);
  };
  slide->onDrag = [&calls, tag, slide](float, float, float, float, float, float, float) {
    slide->onDrag = nullptr;
    calls.push_back("drag " + tag);
  };
  slide->onSlideEnd = [&calls, tag, slide](float, float) {
    slide->onSlideEnd = nullptr;
    calls.push_back("end " + tag);
  };
  engine::PointerEventData e;
  for (int i = 0; i < 2; ++i) {
    slide->OnBeginDrag(e);
    slide->OnDrag(e);
    slide->OnEndDrag(e);
  }
  EXPECT_EQ(calls, (Strings{"begin " + tag, "drag " + tag, "end " + tag}));
}

// --- simulated swipe -------------------------------------------------------------

class DragLog : public engine::Behaviour,
                public engine::IBeginDragHandler,
                public engine::IDragHandler,
                public engine::IEndDragHandler {
 public:
  Strings* log = nullptr;
  void OnBeginDrag(engine::PointerEventData& e) override { Put("begin", e); }
  void OnDrag(engine::PointerEventData& e) override { Put("drag", e); }
  void OnEndDrag(engine::PointerEventData& e) override { Put("end", e); }

 private:
  void Put(const char* what, const engine::PointerEventData& e) {
    log->push_back(fmt::format("{}@{} {:.2f},{:.0f} d{:.2f}", what, engine::Time::FrameCount(), e.position.x,
                               e.position.y, e.delta.x));
  }
};

class SimulateSwipeTest : public GestureTest {
 protected:
  void SetUp() override {
    GestureTest::SetUp();
    ui_test::NewEventSystem();
    parent = engine::GameObject::Create("Parent");
    parent->AddComponent<DragLog>()->log = &parentLog;
    engine::GameObject* go = engine::GameObject::Create("Swiper", parent->transform());
    go->AddComponent<DragLog>()->log = &log;
    swiper = go->AddComponent<SimulateSwipeController>();
    Step(1, 0.1f);
  }
  engine::GameObject* parent = nullptr;
  SimulateSwipeController* swiper = nullptr;
  Strings log, parentLog;
};

TEST_F(SimulateSwipeTest, DefaultSwipeStepsOncePerFrameAndEndsTheFrameAfter) {
  const int f = engine::Time::FrameCount();
  auto at = [f](int k) { return std::to_string(f + k); };
  swiper->SwipeLeftToRight();
  EXPECT_TRUE(swiper->GetIsSwiping());
  Step(4, 0.1f);
  EXPECT_EQ(log, (Strings{"begin@" + at(0) + " 400.00,300 d0.00", "drag@" + at(0) + " 433.33,300 d33.33",
                          "drag@" + at(1) + " 466.67,300 d33.33", "drag@" + at(2) + " 500.00,300 d33.33",
                          "end@" + at(3) + " 500.00,300 d0.00"}));
  EXPECT_FALSE(swiper->GetIsSwiping());
  EXPECT_TRUE(parentLog.empty()) << "only the controller's own object";
}

TEST_F(SimulateSwipeTest, ARestartDropsTheFirstSwipeWithoutItsEnd) {
  swiper->SwipeLeftToRight();
  Step(1, 0.1f);
  swiper->SwipeRightToLeft();
  Step(4, 0.1f);
  ASSERT_EQ(log.size(), 8u);
  EXPECT_EQ(log[3].substr(0, 5), "begin");
  EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& s) { return s.starts_with("end"); }), 1);
  EXPECT_TRUE(log.back().find("300.00,300") != std::string::npos) << log.back();
  // Stopping mid-swipe sends the end drag at once.
  log.clear();
  swiper->SwipeLeftToRight();
  swiper->StopSwipe();
  EXPECT_FALSE(swiper->GetIsSwiping());
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[2].substr(0, 3), "end");
  Step(2, 0.1f);
  EXPECT_EQ(log.size(), 3u);
}

// Destroys its object at once on one kind of drag event, as a script's
// handler closing the view it swipes.
class DragKiller : public engine::Behaviour,
                   public engine::IBeginDragHandler,
                   public engine::IDragHandler,
                   public engine::IEndDragHandler {
 public:
  std::string on;
  void OnBeginDrag(engine::PointerEventData&) override { Kill("begin"); }
  void OnDrag(engine::PointerEventData&) override { Kill("drag"); }
  void OnEndDrag(engine::PointerEventData&) override { Kill("end"); }

 private:
  void Kill(const char* what) {
    if (on == what) engine::Object::DestroyImmediate(gameObject());
  }
};

// A handler that destroys the swiping object at once ends the swipe
// quietly, whether it runs inside the call that starts the swipe, in a
// later frame's step or inside StopSwipe.
TEST_F(SimulateSwipeTest, AHandlerThatDestroysTheObjectEndsTheSwipeQuietly) {
  struct Case {
    const char* kill;
    bool stopMidway;
    size_t heard;
  } cases[] = {{"begin", false, 1}, {"drag", false, 2}, {"end", false, 5}, {"end", true, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kill) + (c.stopMidway ? ", stopped" : ""));
    log.clear();
    engine::GameObject* go = engine::GameObject::Create("Doomed", parent->transform());
    go->AddComponent<DragLog>()->log = &log;
    go->AddComponent<DragKiller>()->on = c.kill;
    auto* doomed = go->AddComponent<SimulateSwipeController>();
    const engine::Ref<engine::GameObject> ref(go);
    Step(1, 0.1f);
    doomed->SwipeLeftToRight();
    if (c.stopMidway && ref) doomed->StopSwipe();
    Step(5, 0.1f);
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_EQ(log.size(), c.heard) << testing::PrintToString(log);
  }
  EXPECT_TRUE(parentLog.empty());
}

TEST_F(GestureTest, SimulatedSwipeWithoutAnEventSystemDoesNothing) {
  engine::GameObject* go = engine::GameObject::Create("Swiper");
  Strings log;
  go->AddComponent<DragLog>()->log = &log;
  auto* swiper = go->AddComponent<SimulateSwipeController>();
  EXPECT_EQ(m_log.Messages(engine::LogType::Error), Strings{"场景中未找到EventSystem，请添加后再使用！"});
  swiper->SwipeRightToLeft();
  Step(3);
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(swiper->GetIsSwiping());
}

}  // namespace
