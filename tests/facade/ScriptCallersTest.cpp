// Every component that calls scripts, driven from Lua as a script author
// drives it, with the callee doing what scripts do to their callers from
// inside the call: destroying the calling object at once or at the frame's
// end, removing the listener component, clearing its callbacks, destroying
// the hidden runner. Each case checks that the call ends quietly (nothing
// logged as an error, nothing freed touched: run it under AddressSanitizer),
// that the frames go on, that nothing calls the script again once its
// caller is gone, and what a deferred destroy still lets happen.
//
// A row here is a component's callback and the actions that apply to it;
// tests/facade/scripts/ScriptCallers.lua holds, under the same name, how the
// script sets it up and makes it fire.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "common/TestHttpServer.h"
#include "core/CoreFixture.h"
#include "core/ExTimer.h"
#include "core/TaskManager.h"
#include "engine/GameObject.h"
#include "engine/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTestUtil.h"
#include "facade/LuaHelperFixture.h"
#include "lua/LuaEventMgr.h"
#include "ui/UIModule.h"
#include "ui/UITab.h"

namespace {

using engine::Vector2;

// The actions a callback takes on its caller.
enum Action : unsigned {
  kImmediate = 1,  // LuaHelper.DestroyImmediate of the calling object
  kDeferred = 2,   // LuaHelper.Destroy of it: gone at the frame's end
  kListener = 4,   // the listener component destroyed at once, its object kept
  kClear = 8,      // its callbacks removed or cleared
  kRunner = 16,    // the hidden object that runs it destroyed at once
};
constexpr unsigned kObject = kImmediate | kDeferred | kClear;
constexpr unsigned kComponent = kObject | kListener;

struct Row {
  const char* name;  // the script's rows[name]
  unsigned actions;
};

// Rows whose component is still being mended elsewhere: in the table,
// skipped while named here. Empty since the fx/ callers check after each call.
const std::set<std::string> kWaitingForFxFixes = {};

// clang-format off
const Row kRows[] = {
    // ui/: pointer listeners
    {"ClickListener.AddClick", kComponent},
    {"EventTriggerListener.AddDown", kComponent},
    {"EventTriggerListener.AddClick", kComponent},
    {"EventTriggerListener.AddEnter", kComponent},
    {"EventTriggerListener.AddExit", kComponent},
    // ui/: controls
    {"UITabController.Refresh", kComponent},
    {"UITabController.OnTabChange", kComponent},
    {"UITabButtonGroup.onTabSelected", kComponent},
    {"Typewriter.OnTypeWriteEnd", kComponent},
    {"ScreenResolutionMonitor.SCREEN_REAL_RESOLUTION_CHANGE", kImmediate | kDeferred | kListener},
    // engine controls
    {"Button.onClick", kComponent},
    // fx/: effects that call in place
    {"BattleBulletController.onEnd", kComponent},
    {"RoundTripCurvePosController.onEnd", kComponent},
    // fx/: tweens run by the hidden runner
    {"ExTween.SetOnComplete", kObject | kRunner},
    // worldmap/: timers run by the hidden timer object
    {"MarchDistanceSensor.Init", kComponent | kRunner},
    // web callbacks: the routines run on the task host
    {"LuaHelper.HttpGet", kDeferred | kRunner},
    {"LuaHelper.HttpPostJson", kDeferred | kRunner},
};
// clang-format on

struct Case {
  const Row* row;
  Action action;
};

const char* ActionName(Action a) {
  switch (a) {
    case kImmediate: return "immediate";
    case kDeferred: return "deferred";
    case kListener: return "listener";
    case kClear: return "clear";
    case kRunner: return "runner";
  }
  return "?";
}

void PrintTo(const Case& c, std::ostream* os) { *os << c.row->name << " " << ActionName(c.action); }

std::vector<Case> AllCases() {
  std::vector<Case> cases;
  for (const Row& row : kRows) {
    for (Action a : {kImmediate, kDeferred, kListener, kClear, kRunner}) {
      if (row.actions & a) cases.push_back({&row, a});
    }
  }
  return cases;
}

std::string CaseName(const testing::TestParamInfo<Case>& info) {
  std::string name = std::string(info.param.row->name) + "_" + ActionName(info.param.action);
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}

// The entry component's stand-in: the host of the task routines.
class TaskHost final : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "TaskHost"; }
};

// An 800 x 600 screen with an overlay canvas and an event system; the
// script's natives make objects on it and drive the input and the frames.
class ScriptCallersTest : public helper_testing::ScriptHost<testing_support::CoreTest>,
                          public testing::WithParamInterface<Case> {
 protected:
  static constexpr float kCentreX = 400.0f;
  static constexpr float kCentreY = 300.0f;

  void SetUp() override {
    ScriptHost::SetUp();
    // A case before may have destroyed the timers.
    Lumora::GameFramework::ExTimer::ResetAfterTeardown();
    engine::Screen::SetResolution(800, 600);
    // The entry component's stand-in, host of the task routines.
    Lumora::GameFramework::TaskManager::Instance().Init(
        engine::GameObject::Create("TaskHost")->AddComponent<TaskHost>());
    m_server.Serve("/text", 200, "plain text", "text/plain");
    m_canvas = ui_test::NewCanvas("Canvas");
    ui_test::NewEventSystem();
    // As the UI module does when it is made: templates and AddComponent name
    // its types.
    Lumora::GameFramework::UIModule::RegisterComponentTypes();
    // The script's natives exist before it runs.
    state = std::make_unique<cobalt::lua::State>();
    Lumora::GameFramework::LuaBinder::Bind(*state);
    state->RegisterFunction("Record", [this](const std::string& text) { recorded.push_back(text); });
    RegisterNatives();
    state->SetGlobal("BASE", m_server.Base());
    state->DoString(helper_testing::ReadScript("ScriptCallers"), "@ScriptCallers.lua");
    Step();
  }

  void TearDown() override {
    Lumora::GameFramework::LuaEventMgr::Instance().RemoveAllListeners();
    ScriptHost::TearDown();
  }

  void RegisterNatives() {
    cobalt::lua::State& s = *state;
    // A 200 x 200 rectangle at the screen's centre (an image: a pointer target).
    s.RegisterFunction("NewPanel", [this](const std::string& name) {
      engine::RectTransform* rt = ui_test::NewRect(name, m_canvas.rect, Vector2(200, 200), Vector2::Zero());
      rt->gameObject()->AddComponent<engine::Image>();
      Hand(rt->gameObject());
    });
    // A rectangle on the canvas that takes no pointer.
    s.RegisterFunction("NewRect", [this](const std::string& name) {
      Hand(ui_test::NewRect(name, m_canvas.rect, Vector2(200, 200), Vector2::Zero())->gameObject());
    });
    // A group of two buttons as authored (the first selected at the start).
    s.RegisterFunction("NewTabButtonGroup", [this](const std::string& name) {
      engine::GameObject* go = ui_test::NewRect(name, m_canvas.rect)->gameObject();
      go->SetActive(false);
      auto* group = go->AddComponent<Lumora::GameFramework::UITabButtonGroup>();
      for (int i = 0; i < 2; ++i) {
        Lumora::GameFramework::TabButtonInfo info;
        info.name = "tab" + std::to_string(i);
        info.button = ui_test::NewRect(info.name, go->transform())->gameObject()->AddComponent<engine::Button>();
        group->buttonInfos.push_back(std::move(info));
      }
      go->SetActive(true);
      Hand(group);
    });
    // A plain scene object.
    s.RegisterFunction("NewObject", [this](const std::string& name) { Hand(engine::GameObject::Create(name)); });
    s.RegisterFunction("Frames", [this](int n) { Step(n); });
    // A frame, and a moment for the loopback server.
    s.RegisterFunction("Wait", [this] {
      Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    });
    s.RegisterFunction("Resize", [this](int w, int h) {
      engine::Screen::SetResolution(w, h);
      Step();
    });
    s.RegisterFunction("Tap", [this] {
      engine::EventSystem::InjectClick(Vector2(kCentreX, kCentreY));
      Step();
    });
    s.RegisterFunction("Press", [this] {
      engine::EventSystem::InjectPointerDown(Vector2(kCentreX, kCentreY));
      Step();
    });
    s.RegisterFunction("Release", [this] {
      engine::EventSystem::InjectPointerUp(Vector2(kCentreX, kCentreY));
      Step();
    });
    // The pointer over the centre, or off every panel.
    s.RegisterFunction("Hover", [this] {
      engine::EventSystem::InjectPointerMove(Vector2(kCentreX, kCentreY));
      Step();
    });
    s.RegisterFunction("Leave", [this] {
      engine::EventSystem::InjectPointerMove(Vector2(20, 20));
      Step();
    });
  }

  // What a native made, for the script: the global `made`.
  template <typename T>
  void Hand(T* object) {
    Set("made", object);
  }

  void Lua(const std::string& code) {
    try {
      state->DoString(code, "=" + code);
    } catch (const cobalt::lua::LuaException& e) {
      ADD_FAILURE() << code << ": " << e.what();
    }
  }

  // The error and exception entries logged since the case began.
  std::vector<std::string> Failures() const {
    std::vector<std::string> out;
    for (const engine::LogEntry& e : m_log.Entries()) {
      if (e.type == engine::LogType::Error || e.type == engine::LogType::Exception ||
          e.type == engine::LogType::Assert) {
        out.push_back(e.message);
      }
    }
    return out;
  }

  ui_test::CanvasParts m_canvas{};
  testing_support::TestHttpServer m_server;
};

TEST_P(ScriptCallersTest, TheCallEndsQuietlyAndTheFramesGoOn) {
  const Case& c = GetParam();
  const std::string name = c.row->name;
  if (kWaitingForFxFixes.count(name)) GTEST_SKIP() << name << " waits for the fx fixes";
  const std::string args = "'" + name + "', '" + ActionName(c.action) + "'";
  m_log.Clear();
  Lua("Begin(" + args + ")");
  Lua("Fire()");
  Step(3);
  Lua("AfterEvent()");
  Step(3);
  Lua("Verify()");
  EXPECT_EQ(Failures(), std::vector<std::string>{}) << "recorded " << testing::PrintToString(recorded);
}

INSTANTIATE_TEST_SUITE_P(Rows, ScriptCallersTest, testing::ValuesIn(AllCases()), CaseName);

}  // namespace
