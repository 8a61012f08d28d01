// Scripts subscribing to the PC input module's key-down and to the gesture
// package's simple tap through TouchListener, and reading the detected platform.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/DevicePlatform.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/gesture/TouchGestures.h"
#include "lua/LuaHostFixture.h"
#include "ui/GooglePlayGamesPlatformManager.h"
#include "ui/InputModule.h"

namespace {

using namespace lua_testing;
using Strings = std::vector<std::string>;

// Injects keys and touches into the engine and checks what script callbacks registered through
// TouchListener write to recorded. A gesture component turns touches into taps, while an input
// module owned by the fixture reports keys. Frame advances both, so each injected event needs a
// Frame before its effect can be checked. The platform test needs no input and works on a scripted
// device instead.
class InputLuaTest : public LuaHostTest {
 protected:
  // The closing Step lets the gesture component start before a test injects its first touch.
  void SetUp() override {
    LuaHostTest::SetUp();
    InitModule();
    engine::GameObject::Create("Gestures")->AddComponent<engine::gesture::TouchGestures>();
    Step();
  }
  // The gesture events are static and may still hold script functions, so they are emptied before
  // the host and its Lua state go away.
  void TearDown() override {
    engine::gesture::TouchGestures::ClearEvents();
    LuaHostTest::TearDown();
  }
  void Run(const std::string& code) { lua->State()->DoString(code); }
  // The engine steps first so that injected input becomes current, then the module looks at it.
  // The module is a plain member, not a component, and is updated by hand.
  void Frame() {
    Step();
    module.Update(kStep);
  }
  Lumora::GameFramework::InputModule module;
};

TEST_F(InputLuaTest, ScriptsHearKeyDownsAndSimpleTaps) {
  Run(R"(
    Lumora.GameFramework.GooglePCInputHelper.AddKeyCode(engine.KeyCode.Space)
    onKey = function(key) Record("key " .. tostring(key)) end
    onTap = function(g) Record(string.format("tap %g,%g of %d", g.position.x, g.position.y, g.touchCount)) end
    TouchListener.AddKeyDown(onKey)
    TouchListener.AddSimpleTapEnd(onTap)
    TouchListener.RemoveKeyUp(onKey)
    Record(tostring(Lumora.GameFramework.GooglePCInputHelper.ContainsKeyCode(engine.KeyCode.Space)))
    Record(tostring(GooglePlayGamesPlatformManager.Instance))
  )");
  engine::Input::InjectKeyDown(engine::KeyCode::Space);
  Frame();
  engine::Input::InjectTouch(0, {120, 80}, engine::TouchPhase::Began);
  Frame();
  engine::Input::InjectTouch(0, {120, 80}, engine::TouchPhase::Ended);
  Frame();
  // The two direct Record calls come first, during Run. The nil shows that no platform manager
  // exists before Init. The tap needs a press and a release at the same point, and %g prints 120
  // rather than 120.0.
  EXPECT_EQ(recorded, (Strings{"true", "nil", "key Space", "tap 120,80 of 1"}));

  // Removing the script's own function takes it out.
  recorded.clear();
  Run("TouchListener.RemoveKeyDown(onKey) TouchListener.RemoveSimpleTapEnd(onTap)");
  // The key is still down from the first half. Without this release the next key-down would not be
  // a fresh press, and an empty list would prove nothing.
  engine::Input::InjectKeyUp(engine::KeyCode::Space);
  Frame();
  engine::Input::InjectKeyDown(engine::KeyCode::Space);
  Frame();
  engine::Input::InjectTouch(0, {120, 80}, engine::TouchPhase::Began);
  Frame();
  engine::Input::InjectTouch(0, {120, 80}, engine::TouchPhase::Ended);
  Frame();
  EXPECT_TRUE(recorded.empty());
  // An empty log could also come from a callback that fails quietly; the count shows the
  // subscription itself is gone.
  EXPECT_EQ(Lumora::GameFramework::InputModule::KeyDownAction.Count(), 0);
}

TEST_F(InputLuaTest, ScriptsReadTheDetectedPlatform) {
  auto& device = engine::DevicePlatform::Install(std::make_unique<engine::ScriptedDevicePlatform>());
  // Must be set before Init, which does the detecting. This system feature marks Android apps
  // running on ChromeOS.
  device.SetSystemFeature("org.chromium.arc", true);
  Lumora::GameFramework::GooglePlayGamesPlatformManager::Init();
  Run(R"(
    local m = GooglePlayGamesPlatformManager.Instance
    Record(string.format("%s %s %s", tostring(m.IsAnyValidPlatform), tostring(m.isPC), tostring(m.isChromeOS)))
  )");
  // The installed platform owns the object behind device, so the reference is dead from here on.
  // The script's answers are already copied into recorded.
  engine::DevicePlatform::Uninstall();
  EXPECT_EQ(recorded, Strings{"true false true"});
}

}  // namespace
