// The facade's application control on a booted entry component, driven by
// tests/facade/scripts/LuaHelperApp.lua: restarts during and after a launch, the
// registered updates, the quit before the process exit, tasks, the launch
// transition view, the empty scene, the static state and the snapshot upload;
// then the game's own state stopped from inside its handlers.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "boot/GameMain.h"
#include "boot/ModuleManager.h"
#include "core/ConfigData.h"
#include "core/CoreFixture.h"
#include "core/GameData.h"
#include "core/PathHelper.h"
#include "core/TaskManager.h"
#include "devtools/LuaSnapshotHelper.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/ResourceAssets.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "facade/LuaHelper.h"
#include "facade/LuaHelperFixture.h"
#include "platform/sdk/headless/HeadlessSdk.h"
#include "ui/UIModule.h"

namespace {

using namespace Lumora::GameFramework;

class LuaHelperAppTest : public helper_testing::ScriptHost<testing_support::CoreTest> {
 protected:
  void SetUp() override {
    m_autoStart = false;
    ScriptHost::SetUp();
    auto options = MakeOptions();
    std::filesystem::create_directories(std::filesystem::path(options.packagedPath) / "Resources");
    std::ofstream(std::filesystem::path(options.packagedPath) / "Resources" / "config.json")
        << R"({"Release": 1, "PackageCode": "demo"})";
    ConfigData::Reset();
    StartEngine(options);
    qbgame::Headless::HeadlessSdk::Install();
    engine::GameObject* go = engine::GameObject::Create("GameMain");
    main = go->AddComponent<GameMain>(go->AddComponent<GameData>());
    OpenScript("LuaHelperApp");
    savedExit = LuaHelper::ExitProcess;
    LuaHelper::ExitProcess = [this](int status) {
      recorded.push_back(fmt::format("exit {} with {} modules", status, ModuleManager::Instance().Count()));
    };
  }
  void TearDown() override {
    LuaHelper::ExitProcess = savedExit;
    engine::Time::SetTimeScale(1.0f);
    ScriptHost::TearDown();
  }
  // The SDK answers from its worker: each frame starts once it has handed over.
  void Step(int frames = 1, float dt = kStep) {
    for (int i = 0; i < frames; ++i) {
      if (auto* sdk = qbgame::Headless::HeadlessSdk::Current()) sdk->WaitIdle();
      ScriptHost::Step(1, dt);
    }
  }
  // Through the launch until the game has started.
  void Launch() {
    Step(3);
    ASSERT_TRUE(ModuleManager::Instance().IsRunning());
  }
  size_t Inits() const {
    const auto lines = m_log.Messages(engine::LogType::Log);
    return static_cast<size_t>(
        std::count(lines.begin(), lines.end(), std::string("[Module] Init Lumora.GameFramework.TimerModule")));
  }

  GameMain* main = nullptr;
  std::function<void(int)> savedExit;
};

engine::Routine Forever() {
  for (;;) co_yield nullptr;
}

// A restart that begins cleans the task registry: a running task shows whether one began.
TEST_F(LuaHelperAppTest, ARestartIsIgnoredWhileLaunchingUnlessForced) {
  Step();  // Start: the launch runs
  ASSERT_TRUE(main->IsLaunching());
  auto task = TaskManager::Instance().CreateEx(Forever());
  Run("RestartQuietly");
  EXPECT_TRUE(task->IsRunning()) << "ignored while launching";
  Run("RestartForced");
  EXPECT_FALSE(task->IsRunning()) << "a forced restart begins anyway";
  Launch();
  Run("RestartQuietly");
  EXPECT_TRUE(main->IsLaunching()) << "after the launch a quiet restart begins";
  Step();
  EXPECT_EQ(Inits(), 2u);
}

TEST_F(LuaHelperAppTest, TheRegisteredUpdateGetsScaledAndUnscaledTimeAndTheLateOneNothing) {
  Launch();
  Run("RegisterUpdates");
  engine::Time::SetTimeScale(0.5f);
  Step(2, 0.02f);
  EXPECT_EQ(recorded, (std::vector<std::string>{"update 0.010 0.020", "update 0.010 0.020"}));
}

TEST_F(LuaHelperAppTest, KillRaisesTheQuitEventAndShutsDownBeforeTheExit) {
  Launch();
  Run("KillFromInsideTheState");
  EXPECT_EQ(recorded, (std::vector<std::string>{"returned to Lua"}));
  EXPECT_TRUE(LuaHelper::IsKillPending());
  Step();
  EXPECT_EQ(recorded, (std::vector<std::string>{"returned to Lua", "quit event", "exit 0 with 0 modules"}));
  EXPECT_FALSE(LuaHelper::IsKillPending());
  Step(2);
  EXPECT_EQ(recorded.size(), 3u) << "one kill, one exit";
}

TEST_F(LuaHelperAppTest, KillWithoutTheEntryComponentIsALuaError) {
  engine::Object::DestroyImmediate(main->gameObject());
  EXPECT_NE(Try("KillFromInsideTheState").find("GameMain is not available"), std::string::npos);
  EXPECT_FALSE(LuaHelper::IsKillPending());
}

TEST_F(LuaHelperAppTest, TasksStopByIdAndAllAtOnce) {
  Launch();
  auto first = TaskManager::Instance().CreateEx(Forever());
  auto second = TaskManager::Instance().CreateEx(Forever());
  state->SetGlobal("FIRST_TASK", first->TaskID());
  Run("StopOneTaskThenAll");
  EXPECT_FALSE(first->IsRunning());
  EXPECT_TRUE(second->IsRunning());
  Run("CleanTasks");
  EXPECT_FALSE(second->IsRunning());
  EXPECT_EQ(TaskManager::Instance().Count(), 0u);
}

TEST_F(LuaHelperAppTest, TheLaunchTransitionViewCloses) {
  Launch();
  ASSERT_TRUE(UIModule::Instance()->IsLaunchTransitionViewShown());
  Run("HideTransition");
  EXPECT_FALSE(UIModule::Instance()->IsLaunchTransitionViewShown());
}

TEST_F(LuaHelperAppTest, TheEmptySceneCallsItsHandlerOnceWithTrueAndNil) {
  Launch();
  Run("LoadEmptyScene");
  EXPECT_TRUE(recorded.empty()) << "not before the scene has loaded";
  Step();
  EXPECT_EQ(engine::SceneManager::GetActiveScene()->Name(), "Empty");
  EXPECT_EQ(recorded, (std::vector<std::string>{"loaded true nil"}));
  Step(3);
  EXPECT_EQ(recorded.size(), 1u);
  EXPECT_EQ(GameMain::Instance(), main) << "the entry component is kept";
}

TEST_F(LuaHelperAppTest, StaticState) {
  Run("StaticState");
  EXPECT_EQ(recorded, (std::vector<std::string>{PathHelper::PersistentDataPath() + "/snapshot"}));
  EXPECT_EQ(LuaHelper::chat_test, 1234567890123);
  LuaHelper::chat_test = 0;
  EXPECT_EQ(LuaHelper::EmojiPatten.size(), 4u);
  EXPECT_FLOAT_EQ(LuaHelper::plane.normal.y, 1.0f);
  EXPECT_FLOAT_EQ(LuaHelper::plane_2d.normal.z, 1.0f);
  EXPECT_FLOAT_EQ(LuaHelper::plane.distance, 0.0f);
}

TEST_F(LuaHelperAppTest, EachCollectionEntryRunsOneEngineCollection) {
  Launch();
  const int before = engine::ResourceAssets::GarbageCollectCount();
  Run("Collections");
  EXPECT_EQ(engine::ResourceAssets::GarbageCollectCount(), before + 3);
}

// No snapshot service is configured here, so the helper's one error shows the call arrived.
TEST_F(LuaHelperAppTest, TheSnapshotUploadReachesTheSnapshotHelper) {
  LuaSnapshotHelper::Reset();
  const std::filesystem::path file = std::filesystem::path(LuaHelper::LuaSnapshotPath()) / "lua_2.txt";
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << "snapshot";
  state->SetGlobal("SNAPSHOT_FILE", file.string());
  Run("UploadSnapshot");
  EXPECT_EQ(m_log.Messages(engine::LogType::Error),
            std::vector<std::string>{"上传失败:SnapshotServiceBase is not configured"});
  LuaSnapshotHelper::Reset();
}

}  // namespace

#include "lua/LuaHostFixture.h"

namespace {

using lua_testing::LuaHostTest;

// The same registration from the Lua module's own state, as the game's main chunk makes it.
TEST_F(LuaHostTest, TheFacadeIsBoundInTheModuleStateAndItsUpdateRuns) {
  InitModule();
  StartWith({{"main.lua", "function main() LuaHelper.RegisterLuaUpdate(function(dt) Record('u') end) end"}});
  std::string name;
  ModuleManager::Instance().IsAllInit(name);
  ModuleManager::Instance().StartGame();
  ModuleManager::Instance().Update();
  EXPECT_EQ(recorded, (std::vector<std::string>{"u"}));
}

}  // namespace

namespace {

// The game's own state stopped from inside one of its calls: a handler
// destroys the entry component's object, which shuts the modules down and
// with them the Lua module, while the handler is still running. The handler
// runs to its end; the state closes once the call has returned.
class LuaModuleStoppedFromItsOwnCallTest : public LuaHelperAppTest,
                                           public testing::WithParamInterface<const char*> {};

TEST_P(LuaModuleStoppedFromItsOwnCallTest, TheStateClosesAfterTheCallReturns) {
  // The game's scripts from the development folders.
  const std::filesystem::path data = engine::Application::StreamingAssetsPath();
  std::filesystem::create_directories(data / "ScriptCore");
  std::filesystem::create_directories(data / "Lua");
  std::ofstream(data / "ScriptCore" / "scriptcore.lua") << lua_testing::BaseScriptSource();
  std::ofstream(data / "Lua" / "main.lua") << "function main() end";
  ConfigData::Instance().LuaAssetBundleMode = false;
  Launch();
  LuaModule* lua = LuaModule::Instance();
  ASSERT_TRUE(lua && lua->IsStateOpen() && lua->IsLuaMainStart());
  cobalt::lua::State& game = *lua->State();
  game.RegisterFunction("Record", [this](const std::string& text) { recorded.push_back(text); });
  cobalt::lua::PushValue(game.L(), main->gameObject());
  lua_setglobal(game.L(), "entry");
  game.DoString("function probe() end");
  const std::shared_ptr<cobalt::lua::Function> probe = game.GetFunction("probe");

  const std::string handler = "function() LuaHelper.DestroyImmediate(entry) Record('returned') end";
  const std::string kind = GetParam();
  if (kind == "event") {
    game.DoString("LuaHelper.RegisterFunc(3, " + handler + ")");  // ESCAPE
    engine::Input::InjectKeyPress(engine::KeyCode::Escape);
  } else if (kind == "update") {
    game.DoString("LuaHelper.RegisterLuaUpdate(" + handler + ")");
  } else {
    game.DoString("UpdateBeat:Add(" + handler + ")");
  }
  Step();
  EXPECT_EQ(recorded, (std::vector<std::string>{"returned"})) << "the handler ran to its end";
  EXPECT_EQ(ModuleManager::Instance().Count(), 0u) << "the modules were shut down";
  EXPECT_FALSE(lua->IsStateOpen());
  EXPECT_FALSE(probe->IsAlive()) << "closed at the end of the frame";
  EXPECT_TRUE(m_log.Contains("stopped from inside a Lua call"));
  Step(2);
  EXPECT_EQ(recorded.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Handlers, LuaModuleStoppedFromItsOwnCallTest, testing::Values("event", "update", "beat"),
                         [](const testing::TestParamInfo<const char*>& handler) { return std::string(handler.param); });

}  // namespace
