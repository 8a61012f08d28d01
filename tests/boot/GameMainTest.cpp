#include "boot/GameMain.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "assets/config/GameSettingData.h"
#include "boot/ModuleManager.h"
#include "core/ConfigData.h"
#include "core/CoreFixture.h"
#include "core/GameData.h"
#include "engine/Application.h"
#include "engine/Input.h"
#include "engine/PlayerPrefs.h"
#include "lua/LuaEventMgr.h"
#include "platform/sdk/headless/HeadlessSdk.h"
#include "ui/UIModule.h"

namespace {

using namespace Lumora::GameFramework;

class GameMainTest : public testing_support::CoreTest {
 protected:
  void SetUp() override {
    m_autoStart = false;
    CoreTest::SetUp();
    options = MakeOptions();
    std::filesystem::create_directories(std::filesystem::path(options.packagedPath) / "Resources");
    std::ofstream(std::filesystem::path(options.packagedPath) / "Resources" / "config.json")
        << R"({"Release": 1, "PackageCode": "demo"})";
    ConfigData::Reset();
  }

  // The first scene: the entry component and its switches, then one frame.
  GameMain* Boot() {
    StartEngine(options);
    qbgame::Headless::HeadlessSdk::Install();
    engine::GameObject* go = engine::GameObject::Create("GameMain");
    auto* data = go->AddComponent<GameData>();
    main = go->AddComponent<GameMain>(data);
    return main;
  }

  // The SDK answers from its worker: each frame starts once it has handed over.
  void Step(int frames = 1, float dt = kStep) {
    for (int i = 0; i < frames; ++i) {
      if (auto* sdk = qbgame::Headless::HeadlessSdk::Current()) sdk->WaitIdle();
      CoreTest::Step(1, dt);
    }
  }

  // Counts calls to the Lua function registered for an event.
  int& Count(LuaEventDefine id) {
    int& n = counts[static_cast<int>(id)];
    LuaEventMgr::Instance().RegisterFunc(id, LuaFunction::FromNative([&n](const LuaFunction::Arguments&) {
      ++n;
      return std::any{};
    }));
    return n;
  }

  engine::EngineOptions options;
  GameMain* main = nullptr;
  std::map<int, int> counts;
};

TEST_F(GameMainTest, StoredFrameRateOrSixty) {
  Boot();
  EXPECT_EQ(engine::Application::TargetFrameRate(), 60);
  StopEngine();
  {
    engine::PrefsStore store(std::filesystem::path(options.persistentDataPath) / "prefs.db");
    store.SetInt("__KEY_FPS__", 30);
    store.Save();
  }
  Boot();
  EXPECT_EQ(engine::Application::TargetFrameRate(), 30);
}

TEST_F(GameMainTest, StartUpRunsToStartGameThroughTheLaunchScene) {
  Boot();
  Step();  // Start: configuration, registration, "Launch" queued
  EXPECT_TRUE(main->IsLaunching());
  EXPECT_EQ(ModuleManager::Instance().Count(), 15u);
  Step();  // "Launch" loaded: modules initialised, empty launch finished
  EXPECT_FALSE(main->IsLaunching());
  EXPECT_EQ(engine::SceneManager::GetActiveScene()->Name(), "Launch");
  EXPECT_TRUE(UIModule::Instance()->IsLaunchTransitionViewShown());
  EXPECT_FALSE(ModuleManager::Instance().IsRunning());
  Step(2);  // the readiness routine yields a frame, then polls
  EXPECT_TRUE(ModuleManager::Instance().IsRunning());
  EXPECT_TRUE(m_log.Contains("[Module] StartGame"));
  EXPECT_EQ(GameSettingData::Instance().ApplyCount() > 0, true);
  EXPECT_EQ(GameMain::Instance(), main);
  EXPECT_TRUE(main->gameObject()->scene()->IsDontDestroyOnLoad());
}

TEST_F(GameMainTest, EscapeRaisesItsEventOnlyAfterTheLaunch) {
  Boot();
  int& escapes = Count(LuaEventDefine::ESCAPE);
  engine::Input::InjectKeyPress(engine::KeyCode::Escape);
  Step();  // the launch runs in this frame's update
  EXPECT_EQ(escapes, 0);
  Step(2);
  engine::Input::InjectKeyPress(engine::KeyCode::Escape);
  Step();
  EXPECT_EQ(escapes, 1);
}

TEST_F(GameMainTest, FocusPauseAndQuitReachTheScripts) {
  Boot();
  int& focus = Count(LuaEventDefine::APPLICATION_FOCUS);
  int& pause = Count(LuaEventDefine::APPLICATION_PAUSE);
  int& quit = Count(LuaEventDefine::APPLICATION_QUIT);
  Step();
  Engine().SendApplicationFocus(false);  // also while the launch runs
  Engine().SendApplicationPause(true);
  EXPECT_EQ(focus, 1);
  EXPECT_EQ(pause, 1);
  Step(3);
  Engine().Quit();
  EXPECT_EQ(quit, 1);
  EXPECT_EQ(ModuleManager::Instance().Count(), 0u);
  EXPECT_TRUE(m_log.Contains("[Module] Dispose Lumora.GameFramework.SDKModule"));
}

TEST_F(GameMainTest, RestartIsIgnoredDuringALaunchUnlessForced) {
  Boot();
  Step();
  ASSERT_TRUE(main->IsLaunching());
  main->ReStartGame(false);
  Step(3);
  EXPECT_TRUE(ModuleManager::Instance().IsRunning());
  m_log.Clear();
  main->ReStartGame(true);
  EXPECT_TRUE(main->IsLaunching());
  Step();  // "Launch" reloaded: modules torn down and set up again
  EXPECT_TRUE(m_log.Contains("[Module] Init Lumora.GameFramework.TimerModule"));
  EXPECT_FALSE(ModuleManager::Instance().IsRunning());
  Step(2);
  EXPECT_TRUE(ModuleManager::Instance().IsRunning());
}

TEST_F(GameMainTest, RestartWhileWaitingForModulesStartsTheGameOnce) {
  Boot();
  Step(2);  // launch done; readiness routine waiting one frame
  ASSERT_FALSE(main->IsLaunching());
  main->ReStartGame(false);
  Step(4);
  size_t starts = 0;
  for (const auto& e : m_log.Entries()) starts += e.message == "[Module] StartGame" ? 1 : 0;
  EXPECT_EQ(starts, 1u);
  EXPECT_TRUE(ModuleManager::Instance().IsRunning());
}

TEST_F(GameMainTest, MissingConfigStopsStartUpWithOneError) {
  std::filesystem::remove(std::filesystem::path(options.packagedPath) / "Resources" / "config.json");
  ConfigData::Reset();
  Boot();
  Step();
  EXPECT_TRUE(Engine().QuitRequested());
  EXPECT_EQ(ModuleManager::Instance().Count(), 0u);
  EXPECT_GE(m_log.Count(engine::LogType::Error), 1u);
}

}  // namespace
