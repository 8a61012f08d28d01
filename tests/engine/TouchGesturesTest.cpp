// The gesture package's recogniser over injected touches: taps, long taps,
// swipes over nothing and drags of a picked object, pinches, cancels, and the
// driver's switches.
#include "engine/gesture/TouchGestures.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/EngineFixture.h"
#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Physics.h"

namespace {

using engine::Input;
using engine::TouchPhase;
using engine::Vector2;
using engine::gesture::Gesture;
using engine::gesture::GestureEvent;
using engine::gesture::SwipeDirection;
using engine::gesture::TouchGestures;
using Strings = std::vector<std::string>;

// Fixture that subscribes one recording handler to each gesture event under test. Tests inject a
// touch, run a step and compare the event names in the order they were raised; details of the
// latest event are read from last.
class TouchGesturesTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::Screen::SetResolution(800, 600);
    // The events are static and outlive a fixture, so each test starts from empty handler lists.
    TouchGestures::ClearEvents();
    struct Named {
      GestureEvent* event;
      const char* name;
    } events[] = {{&TouchGestures::On_TouchStart, "down"},   {&TouchGestures::On_TouchUp, "up"},
                  {&TouchGestures::On_Cancel, "cancel"},     {&TouchGestures::On_SimpleTap, "tap"},
                  {&TouchGestures::On_LongTapStart, "long start"}, {&TouchGestures::On_LongTap, "long"},
                  {&TouchGestures::On_LongTapEnd, "long end"}, {&TouchGestures::On_DragStart, "drag start"},
                  {&TouchGestures::On_Drag, "drag"},         {&TouchGestures::On_DragEnd, "drag end"},
                  {&TouchGestures::On_SwipeStart, "swipe start"}, {&TouchGestures::On_Swipe, "swipe"},
                  {&TouchGestures::On_SwipeEnd, "swipe end"}, {&TouchGestures::On_Pinch, "pinch"},
                  {&TouchGestures::On_PinchEnd, "pinch end"}};
    for (const Named& n : events) {
      // The handler captures this, which is why TearDown has to clear the events before the
      // fixture is gone. When a step raises several events, last holds the Gesture of the final
      // one.
      n.event->Add([this, name = std::string(n.name)](const Gesture& g) {
        log.push_back(name);
        last = g;
      });
    }
    driver = engine::GameObject::Create("Gestures")->AddComponent<TouchGestures>();
    Step();
  }
  void TearDown() override {
    TouchGestures::ClearEvents();
    EngineTest::TearDown();
  }
  // Injects one touch and returns just the names raised in the step that follows, since the log is
  // cleared first. An empty result means the touch raised none of the recorded events.
  Strings Touch(int finger, const Vector2& p, TouchPhase phase) {
    log.clear();
    Input::InjectTouch(finger, p, phase);
    Step();
    return log;
  }

  TouchGestures* driver = nullptr;
  Strings log;
  Gesture last;
};

TEST_F(TouchGesturesTest, TapSwipeAndCancelOverNothing) {
  EXPECT_EQ(TouchGestures::instance(), driver);
  EXPECT_EQ(Touch(0, {100, 100}, TouchPhase::Began), Strings{"down"});
  EXPECT_EQ(Touch(0, {103, 100}, TouchPhase::Moved), Strings{}) << "within the start threshold";
  // The 3 pixel move did not start a swipe, so lifting the finger still counts as a tap, and the
  // tap is raised before the up.
  EXPECT_EQ(Touch(0, {103, 100}, TouchPhase::Ended), (Strings{"tap", "up"}));
  Step();

  Touch(0, {100, 100}, TouchPhase::Began);
  // The first move past the threshold raises both the start event and the first swipe in the same
  // step.
  EXPECT_EQ(Touch(0, {100, 200}, TouchPhase::Moved), (Strings{"swipe start", "swipe"}));
  EXPECT_EQ(last.swipe, SwipeDirection::Up);
  EXPECT_EQ(last.swipeVector, Vector2(0, 100));
  EXPECT_EQ(last.startPosition, Vector2(100, 100));
  EXPECT_EQ(last.pickedObject.Get(), nullptr);
  // This move alone is (-100, 0), which would be Left. Measured from the start at (100, 100) the
  // finger is now at (-100, 100), hence UpLeft below.
  EXPECT_EQ(Touch(0, {0, 200}, TouchPhase::Moved), Strings{"swipe"});
  EXPECT_EQ(last.deltaPosition, Vector2(-100, 0));
  EXPECT_EQ(last.swipe, SwipeDirection::UpLeft) << "from the start";
  EXPECT_EQ(Touch(0, {0, 200}, TouchPhase::Ended), (Strings{"swipe end", "up"}));
  Step();

  Touch(0, {100, 100}, TouchPhase::Began);
  // A canceled touch ends with cancel alone, without a tap or an up, and the canceled finger still
  // counts in touchCount.
  EXPECT_EQ(Touch(0, {100, 100}, TouchPhase::Canceled), Strings{"cancel"});
  EXPECT_EQ(last.touchCount, 1);
}

TEST_F(TouchGesturesTest, APickedObjectIsDraggedAndAStillFingerLongTaps) {
  auto* camera = engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
  engine::GameObject* box = engine::GameObject::Create("Box");
  // The camera keeps its default pose, so a box straight ahead at z = 5 lies behind the middle of
  // the 800 x 600 screen, pixel (400, 300).
  box->transform()->SetPosition({0, 0, 5});
  box->AddComponent<engine::BoxCollider>();
  TouchGestures::AddCamera(camera);
  // Adding the same camera twice must leave one entry.
  TouchGestures::AddCamera(camera);
  EXPECT_EQ(driver->pickCameras.size(), 1u);
  Step();
  EXPECT_EQ(Touch(0, {400, 300}, TouchPhase::Began), Strings{"down"});
  EXPECT_EQ(last.pickedObject.Get(), box);
  // With a picked object the same kind of move raises drag events in place of swipe events, yet
  // the swipe direction is still filled in.
  EXPECT_EQ(Touch(0, {450, 300}, TouchPhase::Moved), (Strings{"drag start", "drag"}));
  EXPECT_EQ(last.swipe, SwipeDirection::Right);
  EXPECT_EQ(Touch(0, {450, 300}, TouchPhase::Ended), (Strings{"drag end", "up"}));
  Step();
  // Held still past the long-tap time.
  Touch(0, {400, 300}, TouchPhase::Began);
  // Drops the "down" of the touch above so that front() is the first event of the hold.
  log.clear();
  // The cast rounds down, so one more step carries the hold past the limit. For example, a limit
  // of 1 s with steps of 0.3 s gives 3 + 1 = 4 steps, or 1.2 s.
  Step(static_cast<int>(engine::gesture::GestureThresholds::kLongTapSeconds / kStep) + 1);
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front(), "long start");
  // After a long tap the lift raises "long end" and no plain tap.
  EXPECT_EQ(Touch(0, {400, 300}, TouchPhase::Ended), (Strings{"long end", "up"}));
  // Picking follows the 3D layers switch.
  Step();
  // A mask of 0 selects no layer, so the touch that picked the box before now picks nothing.
  TouchGestures::Set3DPickableLayer(0);
  Touch(0, {400, 300}, TouchPhase::Began);
  EXPECT_EQ(last.pickedObject.Get(), nullptr);
}

TEST_F(TouchGesturesTest, PinchReportsTheChangeOfTheTwoFingersDistance) {
  Touch(0, {300, 300}, TouchPhase::Began);
  Touch(1, {500, 300}, TouchPhase::Began);
  // Finger 0 stays at x = 300 while finger 1 goes from 500 to 540: the distance grows from 200 to
  // 240, so deltaPinch is 40. The move is reported as a pinch only, not as a swipe as well.
  Strings seen = Touch(1, {540, 300}, TouchPhase::Moved);
  EXPECT_EQ(seen, Strings{"pinch"});
  EXPECT_FLOAT_EQ(last.deltaPinch, 40.0f);
  EXPECT_EQ(last.touchCount, 2);
  // Lifting one of the two fingers ends the pinch, and no "up" comes with it.
  EXPECT_EQ(Touch(1, {540, 300}, TouchPhase::Ended), Strings{"pinch end"});
  // No Ended was injected for finger 0, so the next Began of finger 1 makes a pair again. Only the
  // switch keeps the 60 pixel move silent.
  TouchGestures::SetEnablePinch(false);
  Step();
  Touch(1, {500, 300}, TouchPhase::Began);
  EXPECT_EQ(Touch(1, {560, 300}, TouchPhase::Moved), Strings{});
}

TEST_F(TouchGesturesTest, NothingIsRaisedWhileSwitchedOffOrWithoutADriver) {
  TouchGestures::SetEnabled(false);
  EXPECT_EQ(Touch(0, {100, 100}, TouchPhase::Began), Strings{});
  // The finger is lifted while the driver is still off, so no touch is left held when it is
  // switched on again.
  Touch(0, {100, 100}, TouchPhase::Ended);
  TouchGestures::SetEnabled(true);
  // The handlers stay subscribed after the driver is destroyed, so an empty log below means that
  // nothing raised the events.
  engine::Object::DestroyImmediate(driver->gameObject());
  EXPECT_EQ(TouchGestures::instance(), nullptr);
  Step();
  EXPECT_EQ(Touch(0, {100, 100}, TouchPhase::Began), Strings{});
  TouchGestures::SetEnabled(true);  // no driver: nothing to switch
}

TEST(SwipeDirectionTest, EightSectorsAroundTheAxes) {
  // Each sector is 45 degrees wide and centred on an axis or a diagonal, so it reaches 22.5
  // degrees to either side. (1, 0.4) lies at about 21.8 degrees and is still Right, while (1, 1)
  // at 45 degrees is UpRight. A zero vector has no direction and gives None.
  struct Case {
    Vector2 v;
    SwipeDirection d;
  } cases[] = {{{0, 0}, SwipeDirection::None},      {{1, 0}, SwipeDirection::Right},
               {{1, 0.4f}, SwipeDirection::Right},  {{1, 1}, SwipeDirection::UpRight},
               {{0, 1}, SwipeDirection::Up},        {{-1, 1}, SwipeDirection::UpLeft},
               {{-1, 0}, SwipeDirection::Left},     {{-1, -1}, SwipeDirection::DownLeft},
               {{0, -1}, SwipeDirection::Down},     {{1, -1}, SwipeDirection::DownRight},
               {{1, -0.4f}, SwipeDirection::Right}};
  for (const Case& c : cases) EXPECT_EQ(engine::gesture::SwipeDirectionOf(c.v), c.d) << c.v.x << "," << c.v.y;
}

}  // namespace
