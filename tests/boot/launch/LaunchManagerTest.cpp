// The launch queue: tasks in order with their titles, the ORed answer, the
// wait for the server-switch panel, a reset in the middle, the scene load,
// and a launch without screens that still reports and retries.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "boot/launch/CheckAssets.h"
#include "boot/launch/CheckHotFix.h"
#include "boot/launch/DownloadHotFix.h"
#include "boot/launch/DownloadSplitAsset.h"
#include "boot/launch/LaunchTaskTestSupport.h"
#include "engine/Scene.h"

namespace {

using namespace launch_testing;

// A task that reports when the test says so.
class ScriptedTask : public LaunchTaskBase {
 public:
  explicit ScriptedTask(std::string title) : m_title(std::move(title)) {}
  std::string TaskTitle() const override { return m_title; }
  // The base call has to stay. It is where a run begins, so a second Action silences the callbacks
  // of the first. Nothing is reported here, so the task stays current until the test calls Report.
  void Action() override {
    LaunchTaskBase::Action();
    ++actions;
  }
  void Report(bool reload) { Done(reload); }
  // What a download or pop-up of the current run is handed.
  std::function<void()> RunCallback() {
    // The lambda holds a bare this, so the guard must drop the call once the run has ended or the
    // task has gone. A dropped call leaves heard as it was.
    return Life().Guard([this] { ++heard; });
  }
  int actions = 0;
  int heard = 0;

 private:
  std::string m_title;
};

// A vector of derived pointers does not convert by itself, so the range constructor copies each
// shared_ptr to the base type. The queue and the test then hold the same task objects.
std::vector<std::shared_ptr<LaunchTaskBase>> AsTasks(const std::vector<std::shared_ptr<ScriptedTask>>& tasks) {
  return {tasks.begin(), tasks.end()};
}

class LaunchManagerTest : public LaunchTaskTest {
 protected:
  std::vector<std::shared_ptr<ScriptedTask>> Tasks(int n) {
    std::vector<std::shared_ptr<ScriptedTask>> out;
    for (int i = 0; i < n; ++i) out.push_back(std::make_shared<ScriptedTask>("task" + std::to_string(i)));
    return out;
  }
  LaunchManager& Manager() { return LaunchManager::Instance(); }
};

TEST_F(LaunchManagerTest, TasksRunInTurnAndOneTrueAnswerMakesTheWholeAnswerTrue) {
  struct Case {
    std::vector<bool> answers;
    bool combined;
  };
  // The answers are combined as an OR: false, true, false gives true although the last task says
  // false, and a true in first place must survive two later false reports.
  for (const Case& c : {Case{{false, false, false}, false}, Case{{false, true, false}, true},
                        Case{{true, false, false}, true}}) {
    // The recorder belongs to the fixture and outlives a pass, so it is emptied here; the count of
    // 1 below is then this launch's own.
    finish = {};
    auto tasks = Tasks(3);
    Launch(AsTasks(tasks));
    // On pass i, task i is current and started once, and the finish handler is still silent. The
    // report at the end of the pass moves the queue on at once, with no frame in between.
    for (size_t i = 0; i < tasks.size(); ++i) {
      EXPECT_EQ(Manager().CurrentTask(), tasks[i].get());
      EXPECT_EQ(tasks[i]->actions, 1);
      if (i + 1 < tasks.size()) {
        EXPECT_EQ(tasks[i + 1]->actions, 0) << "the next waits for the report";
      }
      EXPECT_EQ(finish.Count(), 0u);
      tasks[i]->Report(c.answers[i]);
    }
    ASSERT_EQ(finish.Count(), 1u);
    EXPECT_EQ(finish.answers[0], c.combined);
    // Exactly three titles, on the later passes too, so the screens must start each launch without
    // those of the one before.
    EXPECT_EQ(ui->titles, (std::vector<std::string>{"task0", "task1", "task2"}));
    EXPECT_TRUE(m_log.Contains("[Trace] Launch LaunchFinish_Without_Switch"));
    EXPECT_FALSE(m_log.Contains("LaunchFinish_Wait_Switch"));
    Manager().Reset();
  }
}

TEST_F(LaunchManagerTest, TheFiveLaunchTasksRunInOrderAndFinishAtOnceWithEverythingOff) {
  WriteConfig(R"({"Version": "1.2.3", "EnableAssetSplit": false, "EnableHotFix": false, "Release": 2})");
  // No frame is stepped between the launch and the count, so with both features off the whole
  // queue must run through inside this call.
  Launch();
  ASSERT_EQ(finish.Count(), 1u);
  EXPECT_FALSE(finish.answers[0]);
  EXPECT_EQ(ui->titles, (std::vector<std::string>{"lang_updatever", "lang_repairing", "lang_updatever",
                                                   "lang_updating", "lang_updating"}));
  for (const char* step : {"CheckAppVersion", "CheckAssets", "CheckHotFix", "DownloadHotFixVersion",
                           "DownloadSplitAsset"}) {
    EXPECT_TRUE(m_log.Contains(std::string("[Trace] Launch ") + step)) << step;
  }
  EXPECT_EQ(VersionHits(), 0);
  EXPECT_TRUE(ui->popups.empty());
}

TEST_F(LaunchManagerTest, AnOpenSwitchPanelHoldsTheEndUntilTheFrameAfterItCloses) {
  auto tasks = Tasks(1);
  Launch(AsTasks(tasks));
  Manager().LoadSwitchPanel();
  EXPECT_EQ(ui->switchLoads, 1);
  ASSERT_TRUE(Manager().isInSwitch());
  tasks[0]->Report(true);
  RunFor(0.5f);
  EXPECT_EQ(finish.Count(), 0u) << "waits while the panel is open";
  ui->inSwitch = false;
  // Closing the panel calls nothing by itself. A routine polls the flag, so the finish comes with
  // the next frame.
  EXPECT_EQ(finish.Count(), 0u);
  Step();
  ASSERT_EQ(finish.Count(), 1u);
  EXPECT_TRUE(finish.answers[0]);
  EXPECT_TRUE(m_log.Contains("[Trace] Launch LaunchFinish_Wait_Switch"));
  EXPECT_FALSE(m_log.Contains("LaunchFinish_Without_Switch"));
  RunFor(0.2f);
  EXPECT_EQ(finish.Count(), 1u);
}

TEST_F(LaunchManagerTest, AResetForgetsTheQueueTheScreensAndTheFinishHandler) {
  auto tasks = Tasks(3);
  Launch(AsTasks(tasks));
  ScriptedLaunchUI* screens = ui;
  Manager().Reset();
  EXPECT_TRUE(screens->closed);
  EXPECT_EQ(Manager().CurrentTask(), nullptr);
  EXPECT_EQ(Manager().QueuedCount(), 0u);
  // The abandoned task reports late: nothing moves on.
  tasks[0]->Report(true);
  EXPECT_EQ(tasks[1]->actions, 0);
  EXPECT_EQ(finish.Count(), 0u);

  // A new launch makes new tasks; retry counts do not carry over.
  finish = {};
  // Drops the factory that hands out the scripted tasks. Without one the launch builds its own
  // five, and the five titles at the end show that nothing of the abandoned launch is counted with
  // them.
  LaunchManager::CreateTasks = nullptr;
  WriteConfig(R"({"EnableAssetSplit": false, "EnableHotFix": false})");
  Launch();
  ASSERT_EQ(finish.Count(), 1u);
  EXPECT_EQ(ui->titles.size(), 5u);
}

TEST_F(LaunchManagerTest, ACallbackOfARunReachesTheTaskOnlyWhileTheRunHolds) {
  auto tasks = Tasks(2);
  Launch(AsTasks(tasks));
  ScriptedTask& task = *tasks[0];
  const auto first = task.RunCallback();
  first();
  EXPECT_EQ(task.heard, 1);
  // Run again (a retry): the earlier run's downloads and pop-ups are not heard.
  task.Action();
  const auto second = task.RunCallback();
  // The task is alive and current, yet the older callback is dropped because its run was replaced.
  // The count goes from 1 to 2, not to 3.
  first();
  second();
  EXPECT_EQ(task.heard, 2);
  // Let go by the launch: nothing of any run is heard.
  Manager().Reset();
  // The test still owns the task, so being alive is not enough: the reset itself has to end the
  // run.
  second();
  EXPECT_EQ(task.heard, 2);
  // Gone: the callbacks are safe to call.
  tasks.clear();
  first();
  second();
}

TEST_F(LaunchManagerTest, OnlyTheLaunchSceneCallsBack) {
  engine::SceneManager::RegisterScene("Other", [](engine::Scene&) {});
  int loaded = 0;
  engine::SceneManager::LoadScene("Other");
  // The other scene was asked for before this subscription but arrives after it, during the steps
  // below, so the callback has to depend on which scene was loaded.
  Manager().LoadLaunch([&] {
    ++loaded;
    EXPECT_NE(engine::SceneManager::GetSceneByName(LaunchManager::kLaunchSceneName), nullptr);
  });
  Step(2);
  EXPECT_EQ(loaded, 1) << "\"Other\" loaded first and was ignored";
  engine::SceneManager::LoadScene(LaunchManager::kLaunchSceneName);
  Step(2);
  EXPECT_EQ(loaded, 1) << "unsubscribed after the first";
}

// No screens: every step goes to the log and a pop-up's retry runs by itself.
TEST_F(LaunchManagerTest, WithoutScreensTheLaunchLogsAndRetriesByItself) {
  LaunchManager::SetUIFactory(nullptr);
  UseServerAsWebService();
  ServeVersion(R"({"code":0})");
  // Just the version check is queued, so the pop-up, the hits and the finish can come from no
  // other task.
  LaunchManager::CreateTasks = [] {
    return std::vector<std::shared_ptr<LaunchTaskBase>>{std::make_shared<CheckAppVersion>()};
  };
  Launch();
  ASSERT_TRUE(Run([&] { return m_log.Contains("Launch pop-up (no panel): lang_nonetwork"); }));
  EXPECT_TRUE(m_log.Contains("no launch panel (template missing)"));
  EXPECT_TRUE(m_log.Contains("no pop-up panel (template missing)"));
  EXPECT_TRUE(m_log.Contains("Launch: lang_updatever"));
  EXPECT_EQ(VersionHits(), 1);
  ServeVersion(ReplyFor(1));
  // Half a second short of the delay. The good reply is already being served, so the retry that
  // follows succeeds without help from the test.
  RunFor(LaunchLogUI::RetryDelay - 0.5f);
  EXPECT_EQ(VersionHits(), 1) << "not before the delay";
  ASSERT_TRUE(Run([&] { return finish.Count() == 1; }));
  EXPECT_EQ(VersionHits(), 2);
  EXPECT_FALSE(finish.answers[0]);
  EXPECT_TRUE(m_log.Contains("Launch progress: 0%"));
}

TEST_F(LaunchManagerTest, WithoutScreensMaintenanceChecksAgainWhenTheCountdownEnds) {
  LaunchManager::SetUIFactory(nullptr);
  UseServerAsWebService();
  ServeVersion(ReplyFor(1, R"("maintain_data":{"title":"Down","content":"Back soon","countdown":10})"));
  LaunchManager::CreateTasks = [] {
    return std::vector<std::shared_ptr<LaunchTaskBase>>{std::make_shared<CheckAppVersion>()};
  };
  Launch();
  ASSERT_TRUE(Run([&] { return m_log.Contains("maintenance: Down Back soon (10 s left)"); }));
  // Served before the countdown ends; otherwise the second check would meet the same maintenance
  // data and the launch would not finish.
  ServeVersion(ReplyFor(1));
  RunFor(9.0f);
  EXPECT_EQ(VersionHits(), 1);
  ASSERT_TRUE(Run([&] { return finish.Count() == 1; }));
  EXPECT_EQ(VersionHits(), 2);
}

TEST_F(LaunchManagerTest, WithoutScreensAForcedUpdateSaysTheLaunchStopped) {
  LaunchManager::SetUIFactory(nullptr);
  UseServerAsWebService();
  ServeVersion(Reply(R"("appVersion":"9.9","hotFix":{"resVersion":1})"));
  LaunchManager::CreateTasks = [] {
    return std::vector<std::shared_ptr<LaunchTaskBase>>{std::make_shared<CheckAppVersion>()};
  };
  Launch();
  ASSERT_TRUE(Run([&] { return m_log.Contains("Launch stopped: this application version must be updated (9.9)"); }));
  // A forced update gives no answer, neither true nor false. The extra second would let a late
  // finish show itself.
  RunFor(1.0f);
  EXPECT_EQ(finish.Count(), 0u);
}

}  // namespace

namespace {

TEST_F(LaunchManagerTest, TheLogScreensDelayedRetriesRunOnlyWhileItIsOpen) {
  int retries = 0;
  const auto retry = [&retries] { ++retries; };
  auto logScreen = std::make_unique<LaunchLogUI>();
  logScreen->ShowHotFixError("offline", retry);
  RunFor(LaunchLogUI::RetryDelay + 0.5f);
  EXPECT_EQ(retries, 1);

  logScreen->ShowHotFixError("offline", retry);
  // Closing cancels the retry scheduled just above, so the wait, which is longer than the delay,
  // adds nothing to the count.
  logScreen->Close();
  logScreen->ShowHotFixError("offline", retry);  // closed: nothing is scheduled
  RunFor(LaunchLogUI::RetryDelay + 0.5f);
  EXPECT_EQ(retries, 1);

  logScreen = std::make_unique<LaunchLogUI>();
  logScreen->ShowHotFixError("offline", retry);
  // Destroyed without a Close: the destructor has to cancel as well, or the delayed retry would
  // fire from a screen that is gone.
  logScreen.reset();
  RunFor(LaunchLogUI::RetryDelay + 0.5f);
  EXPECT_EQ(retries, 1);
}

TEST_F(LaunchManagerTest, TheLogScreenShowsTheLastTitleItHeldBackWhenTheTaskEnds) {
  LaunchLogUI logScreen;
  logScreen.OnChangeTaskName("lang_updating");
  logScreen.SetTaskTitleText("Downloading 1 of 3");
  logScreen.SetTaskTitleText("Downloading 2 of 3");  // within the second: held back
  // Replaces the title held back before it, so one title waits at a time and 2 of 3 is never
  // logged.
  logScreen.SetTaskTitleText("Downloading 3 of 3");
  EXPECT_FALSE(m_log.Contains("Launch: Downloading 3 of 3"));
  // Full progress marks the end of the task and flushes the waiting title without waiting for the
  // second to pass.
  logScreen.OnProgress(1.0f);
  EXPECT_TRUE(m_log.Contains("Launch: Downloading 3 of 3"));
  EXPECT_FALSE(m_log.Contains("Launch: Downloading 2 of 3"));
}

}  // namespace
