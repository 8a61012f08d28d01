// Every component that calls scripts, driven from Lua as a script author
// drives it, with the callee doing what scripts do to their callers from
// inside the call: destroying the calling object at once or at the frame's
// end, removing the listener component, clearing its callbacks, destroying
// the hidden runner, loading another scene in place of the caller's. Each
// case checks that the call ends quietly (nothing logged as an error,
// nothing freed touched: run it under AddressSanitizer), that the frames go
// on, that nothing calls the script again once its caller is gone, and what
// a deferred destroy still lets happen.
//
// A row here is a component's callback and the actions that apply to it;
// tests/facade/scripts/ScriptCallers.lua holds, under the same name, how the
// script sets it up and makes it fire.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "boot/ModuleManager.h"
#include "common/TestHttpServer.h"
#include "core/CoreFixture.h"
#include "core/ExTimer.h"
#include "core/TaskManager.h"
#include "engine/Animation.h"
#include "engine/Animator.h"
#include "engine/Application.h"
#include "engine/Asset.h"
#include "engine/Camera.h"
#include "engine/Mesh.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/LayerMask.h"
#include "engine/Material.h"
#include "engine/Physics.h"
#include "engine/Scene.h"
#include "engine/PlayableDirector.h"
#include "engine/WebSocket.h"
#include "engine/gesture/TouchGestures.h"
#include "engine/render/MeshFilter.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTestUtil.h"
#include "facade/LuaHelperFixture.h"
#include "fx/avatar/AvatarRig.h"
#include "fx/avatar/AvatarRigConfig.h"
#include "fx/avatar/AvatarRigEventCtrl.h"
#include "fx/avatar/CustomAnimatorController.h"
#include "fx/gpuanim/GPUAnimTestSupport.h"
#include "fx/gpuanim/GPUAnimator.h"
#include "fx/gpuanim/GPUAnimatorController.h"
#include "fx/sprite/AnimatorEventCtrl.h"
#include "fx/sprite/RenderAnimModule.h"
#include "fx/timeline/SimpleTimelineController.h"
#include "fx/timeline/TimelineCommonMarker.h"
#include "fx/timeline/TimelineCommonMarkerReceiver.h"
#include "fx/timeline/TimelineSimpleControllerNotifyTrack.h"
#include "lua/LuaEventMgr.h"
#include "net/chat/ChatModule.h"
#include "net/chat/ChatProxy.h"
#include "net/chat/RTMCallbackQueue.h"
#include "platform/sdk/QbSdk.h"
#include "platform/sdk/QbSdkUtils.h"
#include "platform/sdk/TandrelAccountDelegate.h"
#include "platform/sdk/headless/HeadlessSdk.h"
#include "tools/ChatGate.h"
#include "ui/GestureListeners.h"
#include "ui/UIModule.h"
#include "worldmap/motion/BezierCurveConfig.h"
#include "worldmap/motion/MarchBezierUniformSpeedMover.h"
#include "worldmap/motion/MarchBezierVariableSpeedMover.h"
#include "worldmap/motion/MarchRoundedPathMover.h"
#include "worldmap/motion/RoundedPath.h"
#include "worldmap/motion/RoundedPathConfig.h"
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
  kScene = 32,     // a single load of the empty scene: every object not kept goes
};
constexpr unsigned kObject = kImmediate | kDeferred | kClear | kScene;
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
    {"ButtonLong.AddLongListener", kImmediate | kDeferred | kListener},
    {"ButtonLong.AddLongEndListener", kImmediate | kDeferred | kListener},
    {"UITweenNumber.SetOnNumberChanged", kComponent},
    {"UITweenNumber.SetOnAnimationEnd", kComponent},
    {"PinBallUI.RegisterEvent", kComponent},
    // ui/: gestures
    {"UIPinchListener.AddPinch", kComponent},
    {"UIPinchListener.AddClick", kComponent},
    {"UIPinchListener.AddBeginDrag", kComponent},
    {"UIPinchListener.AddDrag", kComponent},
    {"UIPinchListener.AddEndDrag", kComponent},
    {"InteractiveSlide.onBeginDrag", kComponent},
    {"InteractiveSlide.onDrag", kComponent},
    {"InteractiveSlide.onSlideEnd", kComponent},
    {"SimulateSwipeController.onBeginDrag", kComponent},
    {"SimulateSwipeController.onDrag", kComponent},
    {"SimulateSwipeController.onSlideEnd", kComponent},
    {"EventsScrollRect.onDragBegin", kComponent},
    {"EventsScrollRect.onDrag", kComponent},
    {"EventsScrollRect.onDragEnd", kComponent},
    {"SimpleInteractive3D.OnClickTarget", kComponent},
    {"SimpleInteractive3D.OnDragBegin", kComponent},
    {"SimpleInteractive3D.OnDragging", kComponent},
    {"SimpleInteractive3D.OnDragEnd", kComponent},
    {"BeautyInteractive.OnDragBegin", kComponent},
    {"BeautyInteractive.OnClickTarget", kComponent},
    {"BeautyInteractive.OnClick", kComponent},
    {"BackFingerGestureListener.OnBackFingerGesture", kComponent},
    // ui/: the static screen gestures, raised by the kept gesture driver
    {"TouchListener.AddTouchDown", kClear | kRunner},
    {"TouchListener.AddTouchUp", kClear | kRunner},
    {"TouchListener.AddSimpleTapEnd", kClear | kRunner},
    {"TouchListener.AddTouchCancel", kClear | kRunner},
    {"TouchListener.AddLongTapStart", kClear | kRunner},
    {"TouchListener.AddLongTap", kClear | kRunner},
    {"TouchListener.AddLongTapEnd", kClear | kRunner},
    {"TouchListener.AddSwipeStart", kClear | kRunner},
    {"TouchListener.AddSwipe", kClear | kRunner},
    {"TouchListener.AddSwipeEnd", kClear | kRunner},
    {"TouchListener.AddDragStart", kClear | kRunner},
    {"TouchListener.AddDrag", kClear | kRunner},
    {"TouchListener.AddDragEnd", kClear | kRunner},
    {"TouchListener.AddPinch", kClear | kRunner},
    {"TouchListener.AddPinchEnd", kClear | kRunner},
    // ui/: clicks on world colliders (the subject is the registered object)
    {"ClickListener2D.AddPressDown", kComponent},
    {"ClickListener2D.AddClick", kComponent},
    {"ClickListener2D.AddPressUp", kComponent},
    {"ClickListener3D.AddPressDown", kComponent},
    {"ClickListener3D.AddClick", kComponent},
    {"ClickListener3D.AddPressUp", kComponent},
    // engine controls
    {"Button.onClick", kComponent},
    // fx/: effects that call in place
    {"BattleBulletController.onEnd", kComponent},
    {"RoundTripCurvePosController.onEnd", kComponent},
    {"RenderObject.Fade", kComponent},
    // fx/: animator events
    {"AnimatorEventCtrl.SetTriggerEvent", kComponent},
    {"AnimatorEventCtrl.SetPlayStart", kComponent},
    {"CustomAnimatorController.onClipPlayEnd", kComponent},
    {"AvatarRigEventCtrl.SetTriggerEvent", kComponent},
    {"AvatarRigEventCtrl.SetPlayStart", kComponent},
    // fx/: sprites of the sprite module (deleted at once, or the module cleaned)
    {"AnimSprite.SetPlayStart", kImmediate | kClear | kRunner},
    {"AnimSprite.SetPlayEnd", kImmediate | kClear | kRunner},
    {"AnimSprite.SetPlayUpdate", kImmediate | kClear | kRunner},
    {"GPUAnimatorController.onClipPlayEnd", kComponent},
    // fx/: timelines
    {"SimpleTimelineController.onPlay", kComponent},
    {"SimpleTimelineController.onNotify", kComponent},
    {"SimpleTimelineController.onEnd", kComponent},
    {"TimelineController.onEnd", kComponent},
    {"TimelineCommonMarkerReceiver.onNotify", kComponent},
    {"PlayableDirector.played", kComponent},
    {"PlayableDirector.stopped", kComponent},
    // fx/: tweens run by the hidden runner
    {"ExTween.SetOnComplete", kObject | kRunner},
    {"MatrixTween.PlayForward", kComponent},
    // worldmap/: timers run by the hidden timer object
    {"MarchDistanceSensor.Init", kComponent | kRunner},
    {"MarchBezierUniformSpeedMover.Init", kComponent},
    {"MarchBezierVariableSpeedMover.Init", kComponent},
    {"MarchBezierVariableSpeedMover.StartMoving", kComponent},
    {"MarchRoundedPathMover.Init", kComponent},
    {"LinearTween.Run", kComponent},
    {"ParabolaTween.Run", kComponent},
    // web callbacks: the routines run on the task host
    {"LuaHelper.HttpGet", kDeferred | kRunner},
    {"LuaHelper.HttpPostJson", kDeferred | kRunner},
    // the script's frame update, run by the entry component
    {"LuaHelper.RegisterLuaUpdate", kClear | kRunner},
    // WebSocket proxy: the dispatch object runs the handlers
    {"WebSocketProxy.SetOpenHandler", kClear | kRunner},
    {"WebSocketProxy.SetMessageHandler", kClear | kRunner},
    {"WebSocketProxy.SetClosedHandler", kClear | kRunner},
    // chat results drained into Lua events
    {"ChatModule.CHAT_ENTERROOM_CALLBACK", kClear},
    // SDK events and delegates
    {"TandrelAccountDelegate.OnLoginSuccessEvent", kClear},
    {"QbSdkUtils.ThermalStatusChangedDelegate", kClear},
    {"QbHelpshift.OnRequestUnreadWithWebView", kClear},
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
    case kScene: return "scene";
  }
  return "?";
}

void PrintTo(const Case& c, std::ostream* os) { *os << c.row->name << " " << ActionName(c.action); }

std::vector<Case> AllCases() {
  std::vector<Case> cases;
  for (const Row& row : kRows) {
    for (Action a : {kImmediate, kDeferred, kListener, kClear, kRunner, kScene}) {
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

// The entry component's stand-in for the module frames: as the entry does,
// it runs the modules' update (the script's after them) each frame and
// shuts the modules down when it goes.
class ModuleHost final : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "ModuleHost"; }

 protected:
  void Update() override { Lumora::GameFramework::ModuleManager::Instance().Update(); }
  void OnDestroy() override { Lumora::GameFramework::ModuleManager::Instance().ShutDown(); }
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
    // The exhibit layer the 3D clicks pick on.
    const auto layers =
        std::filesystem::path(engine::Application::StreamingAssetsPath()) / "Resources" / "LayerNames.json";
    std::filesystem::create_directories(layers.parent_path());
    std::ofstream(layers) << R"(["Default", "", "", "", "", "UI", "", "", "", "", "3DExhibit"])";
    engine::LayerMask::Reload();
    engine::SceneManager::RegisterScene("Empty", [](engine::Scene&) {});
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
    RegisterPeerNatives();
    state->SetGlobal("BASE", m_server.Base());
    state->DoString(helper_testing::ReadScript("ScriptCallers"), "@ScriptCallers.lua");
    Step();
  }

  void TearDown() override {
    Lumora::GameFramework::LuaEventMgr::Instance().RemoveAllListeners();
    if (m_gate) {
      engine::WebSocket::Shutdown();
      engine::WebSocket::Dispatch();
    }
    if (m_chat) {
      Lumora::GameFramework::ChatProxy::ResetProcessState();
      if (auto* module = Lumora::GameFramework::ChatModule::Instance()) module->UnInit();
    }
    if (m_gate) m_gate->Stop();
    if (m_sprites) {
      if (auto* module = Lumora::GameFramework::RenderAnimModule::Instance()) module->Clean();
    }
    if (m_quad) engine::Object::DestroyImmediate(m_quad);
    // The gesture events and the script's update outlive every object.
    engine::gesture::TouchGestures::ClearEvents();
    Lumora::GameFramework::ModuleManager::Instance().RegisterUpdate(nullptr);
    ScriptHost::TearDown();
    engine::LayerMask::Reload();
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
      Hand(go);
    });
    // A director over a timeline of 0.2 s: a notify clip at 0.05 and a
    // marker at 0.1 on their tracks, the marker's receiver on its object.
    s.RegisterFunction("NewDirector", [this](const std::string& name) {
      using namespace Lumora::GameFramework;
      auto timeline = std::make_shared<engine::TimelineAsset>();
      auto notify = std::make_shared<TimelineSimpleControllerNotifyTrack>();
      notify->name = "Notify";
      auto clip = std::make_shared<TimelineSimpleControllerNotifyAsset>();
      clip->template_.type = 7;
      notify->clips.push_back({0.05, 0.02, clip});
      auto markers = std::make_shared<TimelineSimpleControllerNotifyTrack>();
      markers->name = "Markers";
      auto marker = std::make_shared<CustomTimeline::TimelineCommonMarker>();
      marker->time = 0.1;
      markers->markers.push_back(marker);
      timeline->tracks = {notify, markers};
      timeline->SetFixedDuration(0.2);
      engine::GameObject* go = engine::GameObject::Create(name);
      go->SetActive(false);
      auto* d = go->AddComponent<engine::PlayableDirector>();
      d->SetPlayOnAwake(false);
      d->SetPlayableAsset(timeline);
      go->AddComponent<CustomTimeline::TimelineCommonMarkerReceiver>();
      go->SetActive(true);
      Hand(go);
    });
    // An animated object as a prefab brings it: an animator over "hit" (0.3 s,
    // looping) and "run" (0.3 s), and the event controller with the event
    // "blow" at 0.15 s into "hit".
    s.RegisterFunction("NewAnimated", [this](const std::string& name) {
      auto* controller = engine::RuntimeAnimatorController::Create(name + std::to_string(++m_made));
      engine::AnimationClip hit("hit", 0.3f);
      hit.SetLoop(true);
      controller->AddClip(hit);
      controller->AddClip(engine::AnimationClip("run", 0.3f));
      engine::GameObject* go = engine::GameObject::Create(name);
      go->SetActive(false);
      go->AddComponent<engine::Animator>()->SetRuntimeAnimatorController(controller);
      auto* ctrl = go->AddComponent<Lumora::GameFramework::AnimatorEventCtrl>();
      ctrl->eventData = {{"blow", "hit", 0.15f, 0.0f}};
      go->SetActive(true);
      Hand(go);
    });
    // A clip player over "hit" (0.1 s) on an animated object.
    s.RegisterFunction("NewPlayer", [this](const std::string& name) {
      auto* controller = engine::RuntimeAnimatorController::Create(name + std::to_string(++m_made));
      controller->AddClip(engine::AnimationClip("hit", 0.1f));
      engine::GameObject* go = engine::GameObject::Create(name);
      go->SetActive(false);
      go->AddComponent<engine::Animator>()->SetRuntimeAnimatorController(controller);
      auto* player = go->AddComponent<Lumora::GameFramework::CustomAnimatorController>();
      player->clips = {controller->FindClip("hit")};
      go->SetActive(true);
      Hand(go);
    });
    // A soldier baked for the vertex-texture animator, with its controller.
    s.RegisterFunction("NewSoldier", [this](const std::string& name) {
      using namespace Lumora::GameFramework;
      auto* asset =
          engine::Asset::Create<engine::DataAsset>(name + std::to_string(++m_made), gpuanim_test::ModelJson());
      auto* root = engine::GameObject::Create(name);
      root->SetActive(false);
      auto* body = engine::GameObject::Create("body", root->transform())->AddComponent<engine::MeshRenderer>();
      auto* animator = root->AddComponent<GPUAnimator>();
      animator->mConfigFromAsset = asset;
      animator->vertAnimMat = engine::Material::Create("vert", nullptr);
      animator->mMRs = {body};
      root->AddComponent<GPUAnimatorController>();
      root->SetActive(true);
      Hand(root);
    });
    // A uniform-speed or variable-speed march mover over its curve "road"
    // (0 to 4 along x).
    s.RegisterFunction("NewMarch", [this](const std::string& name) {
      Hand(NewMarchMover<Lumora::GameFramework::MarchBezierUniformSpeedMover>(name));
    });
    s.RegisterFunction("NewVariableMarch", [this](const std::string& name) {
      Hand(NewMarchMover<Lumora::GameFramework::MarchBezierVariableSpeedMover>(name));
    });
    // A rounded path of two lines, 5 (0 to 4 along x) and 6 (8 back to 4).
    s.RegisterFunction("NewRoundedPath", [this](const std::string& name) {
      using namespace Lumora::GameFramework;
      auto* config = RoundedPathConfig::Create(name + std::to_string(++m_made));
      RoundedPathConfig::RoundedLine a, b;
      a.m_id = 5;
      a.m_points = {{{0, 0, 0}, 0.5f, false}, {{4, 0, 0}, 0.5f, false}};
      b.m_id = 6;
      b.m_points = {{{8, 0, 0}, 0.5f, false}, {{4, 0, 0}, 0.5f, false}};
      config->m_lines = {a, b};
      auto* path = engine::GameObject::Create(name)->AddComponent<RoundedPath>();
      path->m_config = config;
      Hand(path);
    });
    // A 3D camera at the origin looking along +z at a box named "Vase".
    s.RegisterFunction("NewExhibit", [this] {
      engine::GameObject* vase = engine::GameObject::Create("Vase");
      vase->transform()->SetPosition({0, 0, 5});
      vase->AddComponent<engine::BoxCollider>();
      vase->SetLayer(10);
      Hand(engine::GameObject::Create("Camera3D")->AddComponent<engine::Camera>());
    });
    // A plain scene object.
    s.RegisterFunction("NewObject", [this](const std::string& name) { Hand(engine::GameObject::Create(name)); });
    s.RegisterFunction("Frames", [this](int n) { Step(n); });
    // The empty scene in place of the loaded ones, at the next frame.
    s.RegisterFunction("LoadEmptyScene", [] { engine::SceneManager::LoadScene("Empty"); });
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
    // A press at the centre dragged 60 pixels right in three steps, released.
    s.RegisterFunction("Drag", [this] {
      Vector2 at(kCentreX, kCentreY);
      engine::EventSystem::InjectPointerDown(at);
      Step();
      for (int i = 0; i < 3; ++i) {
        at.x += 20.0f;
        engine::EventSystem::InjectPointerMove(at);
        Step();
      }
      engine::EventSystem::InjectPointerUp(at);
      Step();
    });
    // Two fingers on the centre panel spread apart over two frames, lifted.
    s.RegisterFunction("Pinch", [this] {
      using engine::TouchPhase;
      auto touch = [this](int finger, float x, TouchPhase phase) {
        engine::Input::InjectTouch(finger, Vector2(x, kCentreY), phase);
        Step();
      };
      touch(0, kCentreX - 50, TouchPhase::Began);
      touch(1, kCentreX + 50, TouchPhase::Began);
      touch(1, kCentreX + 80, TouchPhase::Moved);
      touch(0, kCentreX - 80, TouchPhase::Moved);
      touch(0, kCentreX - 80, TouchPhase::Ended);
      touch(1, kCentreX + 80, TouchPhase::Ended);
    });
    // One finger on the centre: lifted (a tap), held for 1.2 s and lifted (a
    // long tap), dragged 60 pixels right in three steps and lifted, or
    // cancelled.
    s.RegisterFunction("Touch", [this](const std::string& how) {
      using engine::TouchPhase;
      Vector2 at(kCentreX, kCentreY);
      engine::Input::InjectTouch(0, at, TouchPhase::Began);
      Step();
      if (how == "hold") Step(72);
      if (how == "drag") {
        for (int i = 0; i < 3; ++i) {
          at.x += 20.0f;
          engine::Input::InjectTouch(0, at, TouchPhase::Moved);
          Step();
        }
      }
      engine::Input::InjectTouch(0, at, how == "cancel" ? TouchPhase::Canceled : TouchPhase::Ended);
      Step();
    });
    // A bone-texture rig as a prefab brings it: clips "hit" (0.3 s, looping)
    // and "run" (0.3 s), and the event controller with the event "blow" at
    // 0.15 s into "hit". PlayRig plays a clip on the last one made.
    s.RegisterFunction("NewRig", [this](const std::string& name) {
      using namespace Lumora::GameFramework;
      auto* config = AvatarRigConfig::Create(name + std::to_string(++m_made));
      config->clips = {{"hit", 0.3f, 0.0f, 0.0f, 0.5f, 0, true, true}, {"run", 0.3f, 0.0f, 0.5f, 0.5f, 0, false, false}};
      engine::GameObject* go = engine::GameObject::Create(name);
      go->SetActive(false);
      auto* rig = go->AddComponent<AvatarRig>();
      rig->Config = config;
      rig->EnableJobSystem = false;
      auto* ctrl = go->AddComponent<AvatarRigEventCtrl>();
      ctrl->events = {{"blow", "hit", 0.15f, 0.0f}};
      go->SetActive(true);
      m_rig = rig;
      Hand(go);
    });
    s.RegisterFunction("PlayRig", [this](const std::string& clip) {
      if (auto* rig = m_rig.Get()) rig->Play(clip, 0.0f);
    });
    // A panel whose swipe-back listener starts its gesture on the panel
    // itself, the left edge.
    s.RegisterFunction("NewBackFinger", [this](const std::string& name) {
      engine::RectTransform* rt = ui_test::NewRect(name, m_canvas.rect, Vector2(200, 200), Vector2::Zero());
      auto* listener = rt->gameObject()->AddComponent<Lumora::GameFramework::BackFingerGestureListener>();
      listener->Left_Transform = {rt};
      Hand(rt->gameObject());
    });
    // A 2D collider of 100 x 100 at the screen's centre (screen units: the
    // 2D click listener without a camera picks at the touch's pixel).
    s.RegisterFunction("NewTarget2D", [this](const std::string& name) {
      engine::GameObject* go = engine::GameObject::Create(name);
      go->transform()->SetPosition({kCentreX, kCentreY, 0});
      go->AddComponent<engine::BoxCollider2D>()->size = Vector2(100, 100);
      Hand(go);
    });
    // The modules initialised and the game started, run by the entry's stand-in.
    s.RegisterFunction("StartModules", [this] {
      auto& modules = Lumora::GameFramework::ModuleManager::Instance();
      modules.Init();
      std::string waiting;
      modules.IsAllInit(waiting);
      modules.StartGame();
      engine::GameObject::Create("ModuleHost")->AddComponent<ModuleHost>();
    });
  }

  // The loopback peers and the headless SDK, for the rows that need them.
  void RegisterPeerNatives() {
    cobalt::lua::State& s = *state;
    // A gate that echoes every message: its address in the global WS.
    s.RegisterFunction("StartGate", [this] {
      StartOwnGate();
      m_gate->Echo(true);
      state->SetGlobal("WS", m_gate->Url());
    });
    // A gate that lets any login in, and the chat module: its address in CHAT.
    s.RegisterFunction("StartChat", [this] {
      StartOwnGate();
      m_gate->OnQuest("auth", [](const chatgate::Packet&) { return chatgate::Reply::Map({{"ok", true}}); });
      using Lumora::GameFramework::ChatModule;
      if (!m_chat) Lumora::GameFramework::ModuleManager::Instance().Add<ChatModule>(true);
      ChatModule::Instance()->Init();
      m_chat = true;
      state->SetGlobal("CHAT", m_gate->Url());
    });
    // One round of the chat stack's main-thread work, the module's drain last.
    s.RegisterFunction("ChatFrame", [this] {
      engine::WebSocket::Dispatch();
      com::tdnn::rtm::RTMCallbackQueue::Drain();
      Lumora::GameFramework::ChatModule::Instance()->UpdateCallback();
      Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    // The client's address check reports every port but the service's own:
    // a loopback gate's is no matter of the row's.
    s.RegisterFunction("ForgetLoginLog", [this] { m_log.Clear(); });
    // Results of n room entries, queued as the RPC threads queue them.
    s.RegisterFunction("ChatFeed", [](int n) {
      for (int i = 0; i < n; ++i) Lumora::GameFramework::ChatModule::Instance()->AddEnterRoomCallback(0, i);
    });
    // The sprite module set up as the scripts' loading does: the global
    // `figure` is a walker whose "walk" loops in 0.05 s.
    s.RegisterFunction("StartSprites", [this] {
      using Lumora::GameFramework::RenderAnimModule;
      // As the module tests do: each case starts on an empty registry.
      if (!m_sprites) Lumora::GameFramework::ModuleManager::Instance().Add<RenderAnimModule>(true);
      m_sprites = true;
      const std::string n = std::to_string(++m_made);
      auto* config = engine::Asset::Create<engine::DataAsset>(
          "sprite_config" + n, engine::Json::parse(R"({"spriteMap": ["walker"]})"));
      auto* figure = engine::Asset::Create<engine::DataAsset>("walker" + n, engine::Json::parse(R"({
        "key": "walker", "sourceSize": 100,
        "skin": {"key": "walker", "sprites": [{"index": 0, "uv": [0, 0, 0.25, 1]}, {"index": 1, "uv": [0.25, 0, 0.25, 1]},
                                                {"index": 2, "uv": [0.5, 0, 0.25, 1]}]},
        "datas": [{"key": "walk", "length": 0.05, "isLoop": true,
                   "clips": [{"isMirror": false, "startIndex": 0, "endIndex": 2, "length": 3}]}]})"));
      if (!m_quad) m_quad = new engine::Mesh("Quad");
      Set("spriteConfig", static_cast<engine::DataAsset*>(config));
      Set("figure", static_cast<engine::DataAsset*>(figure));
      Set("quad", m_quad);
    });
    // Frames with the sprite module's pass in each.
    s.RegisterFunction("SpriteFrames", [this](int n) {
      for (int i = 0; i < n; ++i) {
        if (auto* module = Lumora::GameFramework::RenderAnimModule::Instance()) module->Update(kStep);
        Step();
      }
    });
    s.RegisterFunction("InstallSdk", [this] {
      m_sdk = &qbgame::Headless::HeadlessSdk::Install();
      qbgame::QbSdk::Instance();
      qbgame::QbAccount::Instance().SetDelegate(TandrelAccountDelegate::Instance());
    });
    // The SDK's answers reach the main thread and are handed on.
    s.RegisterFunction("SdkDeliver", [this] {
      m_sdk->WaitIdle();
      Step();
    });
    s.RegisterFunction("Thermal", [this] {
      qbgame::QbSdkUtils::Instance().SetUtilDelegate(nullptr);
      qbgame::QbSdkUtils::Instance().Qb_InnerOnThermalStatusChangedDelegate(qbgame::QbThermalState::Severe);
      Step();
    });
    s.RegisterFunction("HelpdeskUnread", [] {
      qbgame::QbHelpshift::Instance().OnRequestUnreadWithWebView.Invoke("m", qbgame::QbError::E(3));
    });
  }

  template <typename Mover>
  Mover* NewMarchMover(const std::string& name) {
    using namespace Lumora::GameFramework;
    auto* config = BezierCurveConfig::Create(name + std::to_string(++m_made));
    auto info = std::make_shared<BezierCurveConfig::CurveInfo>();
    info->name = "road";
    info->curve.Points[1].Position = {1, 0, 0};
    info->curve.Points[2].Position = {2, 0, 0};
    config->curves.push_back(info);
    auto* mover = engine::GameObject::Create(name)->AddComponent<Mover>();
    mover->_bezierCurveConfig = config;
    mover->_bezierCurveConfigPath = "scene/march.asset";
    return mover;
  }

  void StartOwnGate() {
    if (m_gate) return;
    m_gate = std::make_unique<chatgate::ChatGate>(chatgate::GateOptions{});
    m_gate->Start();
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
  std::unique_ptr<chatgate::ChatGate> m_gate;
  bool m_chat = false;
  int m_made = 0;
  bool m_sprites = false;
  engine::Mesh* m_quad = nullptr;
  engine::Ref<Lumora::GameFramework::AvatarRig> m_rig;
  qbgame::Headless::HeadlessSdk* m_sdk = nullptr;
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
