// The facade's hot keys, gesture switches and on-screen keyboard, driven by
// tests/facade/scripts/LuaHelperInput.lua.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/CoreFixture.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/KeyCode.h"
#include "engine/Scene.h"
#include "engine/TouchScreenKeyboard.h"
#include "engine/gesture/TouchGestures.h"
#include "facade/LuaHelperFixture.h"
#include "luabind/ClassBuilder.h"
#include "ui/InputManager.h"

namespace {

using engine::GameObject;
using engine::gesture::TouchGestures;
using Lumora::GameFramework::InputManager;
using Strings = std::vector<std::string>;

// Drives the facade's input calls by injecting keys and touches into the engine and stepping
// frames, then compares what the script recorded or what the gesture driver holds. The manager,
// the driver and the keyboard are reached through static state, so tests begin from their absence
// and TearDown clears what was installed. Recorded strings pile up across runs, which is why the
// hot key test clears them between phases. An injected key or touch counts only once a Step has
// processed it.
class LuaHelperInputTest : public helper_testing::ScriptHost<testing_support::CoreTest> {
 protected:
  void SetUp() override {
    ScriptHost::SetUp();
    OpenScript("LuaHelperInput");
  }
  void TearDown() override {
    // The keyboard and the gesture events are static and would outlive the test. One tap handler
    // captures a local counter by reference, so leaving it subscribed would let a later tap write
    // to a dead variable.
    engine::TouchScreenKeyboard::Install(nullptr);
    TouchGestures::ClearEvents();
    ScriptHost::TearDown();
  }
  // The drivers among the kept objects.
  static int KeptDrivers() {
    int count = 0;
    // The kept scene is reached through the current driver, so with no driver the count is 0. Only
    // root objects are looked at.
    if (TouchGestures* driver = TouchGestures::instance()) {
      for (GameObject* go : driver->gameObject()->scene()->GetRootGameObjects()) {
        if (go->GetComponent<TouchGestures>()) ++count;
      }
    }
    return count;
  }
};

TEST_F(LuaHelperInputTest, HotKeysWithoutAnInputManagerDoNothingAndTabulateAsEmpty) {
  Run("HotKeysWithoutAManager");
  EXPECT_EQ(recorded, Strings{""});
}

TEST_F(LuaHelperInputTest, HotKeysReachTheLiveInputManagerAndFireScriptCallbacks) {
  GameObject* entry = GameObject::Create("Entry");
  entry->AddComponent<InputManager>();
  // The manager gets a frame to come alive before the script adds hot keys.
  Step();
  Run("AddHotKeys");
  // The table gives the count in brackets, then one line per entry with name and chord. Code 9999
  // matches no named key and is printed as its number.
  EXPECT_EQ(recorded, Strings{"快捷键[2]个:\n[save]\t\t<LeftControl + S>\n[hold]\t\t<LeftControl + 9999>\n"});
  recorded.clear();

  // The modifier goes down a frame before S. The second Step after S keeps both held, which would
  // expose a callback that repeats.
  engine::Input::InjectKeyDown(engine::KeyCode::LeftControl);
  Step();
  engine::Input::InjectKeyDown(engine::KeyCode::S);
  Step();
  Step();
  EXPECT_EQ(recorded, Strings{"save"}) << "press mode fires once; the hold chord never has its keys";
  recorded.clear();

  Run("RemoveHotKeys");
  EXPECT_EQ(recorded, Strings{"快捷键[1]个:\n[save]\t\t<LeftControl + S>\n"});
  recorded.clear();
  // Both keys are released and pressed afresh. With S still held, press mode would stay silent
  // anyway and the check would prove nothing about the removal.
  engine::Input::InjectKeyUp(engine::KeyCode::S);
  engine::Input::InjectKeyUp(engine::KeyCode::LeftControl);
  Step();
  engine::Input::InjectKeyDown(engine::KeyCode::LeftControl);
  engine::Input::InjectKeyDown(engine::KeyCode::S);
  Step();
  EXPECT_EQ(recorded, Strings{}) << "removed";

  // Once the manager is gone the table is empty again.
  GameObject::Destroy(entry);
  // The frame lets the destruction finish before the table is asked for again.
  Step();
  Run("HotKeyTable");
  EXPECT_EQ(recorded, Strings{""});
}

TEST_F(LuaHelperInputTest, GestureSwitchCreatesOneKeptDriverAndSwitchesIt) {
  ASSERT_EQ(TouchGestures::instance(), nullptr);
  Run("SwitchOn");
  TouchGestures* driver = TouchGestures::instance();
  ASSERT_NE(driver, nullptr);
  EXPECT_TRUE(driver->gameObject()->scene()->IsDontDestroyOnLoad());
  EXPECT_TRUE(driver->enable);
  // Repeated switching in either direction must reuse the first driver, so the pointer stays the
  // same and the count stays 1.
  Run("SwitchOn");
  Run("SwitchOff");
  EXPECT_EQ(TouchGestures::instance(), driver);
  EXPECT_EQ(KeptDrivers(), 1);
  EXPECT_FALSE(driver->enable);

  // The scene is empty; loading it only serves to clear away whatever is not kept.
  engine::SceneManager::RegisterScene("Next", [](engine::Scene&) {});
  ASSERT_TRUE(engine::SceneManager::LoadScene("Next"));
  Step(2);
  EXPECT_EQ(TouchGestures::instance(), driver) << "kept across a scene load";
  Run("SwitchOn");
  EXPECT_EQ(KeptDrivers(), 1);
  EXPECT_TRUE(driver->enable);
}

TEST_F(LuaHelperInputTest, GestureSwitchOffStillCreatesTheDriverSwitchedOff) {
  Run("SwitchOff");
  ASSERT_NE(TouchGestures::instance(), nullptr);
  EXPECT_FALSE(TouchGestures::instance()->enable);
}

TEST_F(LuaHelperInputTest, TheCreatedDriverRecognisesTapsOnlyWhileSwitchedOn) {
  int taps = 0;
  TouchGestures::On_SimpleTap.Add([&taps](const engine::gesture::Gesture&) { ++taps; });
  // Began and Ended come at the same point in successive frames, so the touch has no movement that
  // could make it something other than a tap.
  auto tap = [this] {
    engine::Input::InjectTouch(0, {120, 80}, engine::TouchPhase::Began);
    Step();
    engine::Input::InjectTouch(0, {120, 80}, engine::TouchPhase::Ended);
    Step();
  };
  Run("SwitchOff");
  // A frame passes before the touch so that the silence comes from the switch and not from a
  // driver that has yet to start.
  Step();
  tap();
  EXPECT_EQ(taps, 0);
  Run("SwitchOn");
  tap();
  EXPECT_EQ(taps, 1);
}

TEST_F(LuaHelperInputTest, GestureSwitchesSetTheDriversPickingAndPinch) {
  GameObject* eye = GameObject::Create("Eye");
  auto* camera = eye->AddComponent<engine::Camera>();
  Set("CAMERA", camera);
  Run("SwitchesWithoutADriver");  // no driver: silent
  ASSERT_EQ(TouchGestures::instance(), nullptr);

  Run("SwitchOn");
  TouchGestures* driver = TouchGestures::instance();
  ASSERT_NE(driver, nullptr);
  // These are the values of a new driver; the Switches case must flip each of them for the checks
  // below to mean anything.
  EXPECT_TRUE(driver->enablePinch);
  EXPECT_FALSE(driver->enable2D);
  EXPECT_TRUE(driver->pickCameras.empty());
  Run("Switches");
  EXPECT_FALSE(driver->enablePinch);
  EXPECT_TRUE(driver->enable2D);
  // The two masks differ, so writing one to the other's field would fail.
  EXPECT_EQ(driver->pickableLayers3D, 256);
  EXPECT_EQ(driver->pickableLayers2D, 5);
  ASSERT_EQ(driver->pickCameras.size(), 1u) << "a camera is added once";
  EXPECT_EQ(driver->pickCameras[0].Get(), camera);
  Run("RemoveCamera");
  EXPECT_TRUE(driver->pickCameras.empty());
}

TEST_F(LuaHelperInputTest, KeyboardVisibilityFollowsTheEnginesKeyboard) {
  Run("KeyboardVisible");
  engine::ScriptedTouchScreenKeyboard::InstallScripted();
  Run("KeyboardVisible");
  auto keyboard = engine::TouchScreenKeyboard::Open("hi", {});
  ASSERT_NE(keyboard, nullptr);
  Run("KeyboardVisible");
  keyboard->SetActive(false);
  Run("KeyboardVisible");
  keyboard->SetActive(true);
  Run("KeyboardVisible");
  keyboard.reset();
  Run("KeyboardVisible");
  // In order: no keyboard installed, installed but none open, open, set inactive, active again,
  // and the handle released.
  EXPECT_EQ(recorded, (Strings{"false", "false", "true", "false", "true", "false"}));
  Run("KeyboardVisibleIsReadOnly");
}

}  // namespace
