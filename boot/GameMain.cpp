/*
 * Drives the client from wake-up to shutdown as a chain of callbacks. Start registers the modules
 * and loads the launch scene, OnLaunchLoaded initialises the modules and runs the launch tasks,
 * and OnLaunchFinishInner ends the launch and waits for the modules before StartGame. A restart
 * goes through the same chain but with UnInit before Init, because registration happens once, in
 * Start. m_isLaunching decides which module pass a frame gets. The callbacks handed to
 * LaunchManager hold an engine::Ref and test it, since this component may be gone when they run.
 */
#include "boot/GameMain.h"

#include <locale>

#include "assets/config/GameSettingData.h"
#include "assets/config/HotFixConfig.h"
#include "assets/config/LaunchLanguage.h"
#include "boot/LaunchManager.h"
#include "boot/ModuleManager.h"
#include "core/ConfigData.h"
#include "core/GameConfig.h"
#include "core/GameData.h"
#include "core/PathHelper.h"
#include "core/TaskManager.h"
#include "devtools/DebugManager.h"
#include "engine/Application.h"
#include "engine/DebugConsole.h"
#include "engine/Graphics.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/TweenPackage.h"
#include "lua/LuaEventMgr.h"
#include "lua/LuaModule.h"
#include "platform/sdk/SDKTraceDataHelper.h"
#include "render/quality/QualityHelper.h"
#include "render/scene/ShadowConfig.h"
#include "render/quality/VkSetHelper.h"
#include "ui/UIModule.h"

namespace Lumora::GameFramework {

GameMain::GameMain(GameData* gameData) : m_gameData(gameData) {}

void GameMain::Awake() {
  // Formatting and parsing that names no culture is culture-independent.
  std::locale::global(std::locale::classic());
  s_instance = this;
  LuaModule::SetLooperHost(gameObject());
  engine::SceneManager::DontDestroyOnLoad(gameObject());
  engine::Application::SetTargetFrameRate(engine::PlayerPrefs::GetInt(kFpsKey, 60));
  if (GameData* data = m_gameData.Get(); data && data->NeverSleep) {
    engine::Screen::SetSleepTimeout(engine::Screen::kNeverSleep);
  }
  AddDebuger<DebugManager>(true);
}

void GameMain::Start() {
  // Nothing can start without valid storage roots and the build configuration;
  // each check has logged its one error.
  if (!PathHelper::Init() || !ConfigData::IsValid()) {
    engine::Application::Quit();
    return;
  }
  GameData* data = m_gameData.Get();
  // The component given to the constructor may be missing by now; one is then found or added on
  // this object, so that GameConfig::Init has something to refer to.
  if (!data) data = gameObject()->GetOrAddComponent<GameData>();
  m_gameData = data;
  GameConfig::Init(*data);
  HotFixConfig::Init(ConfigData::Instance().Release);
  TaskManager::Instance().Init(this);
  m_moduleMgr = &ModuleManager::Instance();
  // This only registers the modules. Their Init waits for the launch scene, in OnLaunchLoaded.
  m_moduleMgr->InitFullModules();
  if (ConfigData::Instance().Release != ReleaseType::RELEASE) engine::DebugConsole::Start();
  // Set before LoadLaunch, so that frames passing while the scene loads go to UpdateInLaunch and
  // not to the full Update.
  m_isLaunching = true;
  LaunchManager::Instance().LoadLaunch([self = engine::Ref<GameMain>(this)] {
    if (GameMain* main = self.Get()) main->OnLaunchLoaded();
  });
}

void GameMain::OnLaunchLoaded() {
  m_moduleMgr->Init();
  ApplyGameSetting();
  LaunchLanguage::InitLanguage();
  VkSetHelper::OnLaunchStart();
  LaunchManager::Instance().Launch([self = engine::Ref<GameMain>(this)](bool reload) {
    if (GameMain* main = self.Get()) main->OnLaunchFinish(reload);
  });
}

void GameMain::OnLaunchFinishInner(bool isNeedReload, bool isRestart) {
  // Runs inside LaunchManager's own onDone call; Finish works on a copy of the handler, so
  // clearing it here does not destroy the function being executed.
  LaunchManager::Instance().Reset();
  if (isNeedReload) {
    // New resources arrived: the modules registered for it set up again.
    engine::Debug::LogFormat("GameMain: new resources (version {}): reloading the asset, load, atlas, resource and "
                             "sound modules", HotFixConfig::resVersion());
    m_moduleMgr->ReInitForNewResources();
    ApplyGameSetting();
  }
  VkSetHelper::OnLaunchFinish(isRestart);
  if (auto* ui = UIModule::Instance()) ui->ShowLaunchTransitionView(true);
  // From here on frames go to ModuleManager::Update, which does nothing until IsAllInit has
  // succeeded. Until then the modules get neither of the two frame passes.
  m_isLaunching = false;
  m_readiness = StartCoroutine(WaitForModules());
  QualityHelper::InitQuality();
}

// Polls IsAllInit once a frame, from the frame after the launch ends, and starts the game on the
// first success. The wait has no time limit: a module that never becomes ready holds the game
// here, with a trace about every five seconds naming it.
engine::Routine GameMain::WaitForModules() {
  co_yield nullptr;
  float lastTime = engine::Time::RealtimeSinceStartup();
  int count = 0;
  std::string name;
  for (;;) {
    if (m_moduleMgr->IsAllInit(name)) {
      StartGame();
      co_return;
    }
    if (engine::Time::RealtimeSinceStartup() - lastTime > 5.0f) {
      lastTime = engine::Time::RealtimeSinceStartup();
      ++count;
      // Sends the total wait, not the time since the last trace: the third one reports 3 * 5 = 15
      // seconds.
      SDKTraceDataHelper::TraceData_WaitModuleInit(name, static_cast<float>(count * 5));
    }
    co_yield nullptr;
  }
}

void GameMain::StartGame() {
  engine::Debug::LogFormat("GameMain: StartGame (resource version {})", HotFixConfig::resVersion());
  m_moduleMgr->StartGame();
}

void GameMain::ApplyGameSetting() {
  GameSettingData::Instance().Apply();
  ShadowConfig::ApplyRunTime();
}

void GameMain::Update() {
  // Still null when Start has quit early; frames that come before the quit takes effect do
  // nothing.
  if (!m_moduleMgr) return;
  if (m_isLaunching) {
    m_moduleMgr->UpdateInLaunch();
    return;
  }
  m_moduleMgr->Update();
  if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) {
    LuaEventMgr::Instance().CallFunc(LuaEventDefine::ESCAPE);
  }
}

// Restarts in two steps: the readiness wait, tweens and tasks are stopped now, the modules are
// rebuilt in OnRestartLoaded once the scene is there. When forced during a launch, LoadLaunch
// resets the running one, so its completion handler is never called.
void GameMain::ReStartGame(bool force) {
  if (m_isLaunching && !force) return;
  m_isLaunching = true;
  // The readiness wait is not a task: stop it here, or a restart during the
  // wait would start the game twice.
  if (m_readiness) StopCoroutine(m_readiness);
  m_readiness = {};
  engine::Graphics::ClearScreen(engine::Color::Black());
  engine::TweenPackage::KillAll();
  LaunchLanguage::InitLanguage();
  TaskManager::Instance().Clean();
  if (auto* ui = UIModule::Instance()) ui->ShowLaunchTransitionView(true);
  LaunchManager::Instance().LoadLaunch([self = engine::Ref<GameMain>(this)] {
    if (GameMain* main = self.Get()) main->OnRestartLoaded();
  });
}

void GameMain::OnRestartLoaded() {
  if (auto* ui = UIModule::Instance()) ui->ShowLaunchTransitionView(false);
  // Must come before Init: after a completed start the registry still counts as initialised, and
  // Init would return at once.
  m_moduleMgr->UnInit();
  m_moduleMgr->Init();
  ApplyGameSetting();
  VkSetHelper::OnLaunchStart();
  LaunchManager::Instance().Launch([self = engine::Ref<GameMain>(this)](bool reload) {
    if (GameMain* main = self.Get()) main->OnLaunchFinishReStart(reload);
  });
}

void GameMain::Shutdown() {
  // The event goes out while the Lua module is still up. A later OnDestroy calls ShutDown again
  // and finds an empty registry.
  LuaEventMgr::Instance().CallFunc(LuaEventDefine::APPLICATION_QUIT);
  if (m_moduleMgr) m_moduleMgr->ShutDown();
}

void GameMain::OnCaptureSnapshot() {
  if (auto* lua = LuaModule::Instance()) lua->CaptureSnapshot();
}

void GameMain::OnCaptureLeaks() {
  if (auto* lua = LuaModule::Instance()) lua->CaptureLeaks();
}

void GameMain::OnApplicationFocus(bool focus) {
  LuaEventMgr::Instance().CallFunc(LuaEventDefine::APPLICATION_FOCUS, focus);
}

void GameMain::OnApplicationPause(bool pause) {
  LuaEventMgr::Instance().CallFunc(LuaEventDefine::APPLICATION_PAUSE, pause);
}

void GameMain::OnApplicationQuit() { Shutdown(); }

void GameMain::OnDestroy() {
  if (m_moduleMgr) m_moduleMgr->ShutDown();
}

}  // namespace Lumora::GameFramework
