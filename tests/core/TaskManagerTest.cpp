#include "core/TaskManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "core/CoreFixture.h"
#include "core/Loom.h"
#include "engine/GameObject.h"
#include "engine/MainThread.h"
#include "engine/ThreadPool.h"

namespace {

using namespace Lumora::GameFramework;

class Host : public engine::Behaviour {};

class TaskManagerTest : public testing_support::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    host = engine::GameObject::Create("host")->AddComponent<Host>();
    TaskManager::Instance().Init(host);
  }
  Host* host = nullptr;
};

engine::Routine Steps(int* n, int count) {
  for (int i = 0; i < count; ++i) {
    ++*n;
    co_yield nullptr;
  }
}

TEST_F(TaskManagerTest, IdsStartAtOneAndKeepGrowingAfterClean) {
  int n = 0;
  EXPECT_EQ(TaskManager::Instance().Create(Steps(&n, 10)), 1);
  EXPECT_EQ(TaskManager::Instance().Create(Steps(&n, 10)), 2);
  TaskManager::Instance().Clean();
  EXPECT_EQ(TaskManager::Instance().Count(), 0u);
  EXPECT_EQ(TaskManager::Instance().Create(Steps(&n, 10)), 3);
}

TEST_F(TaskManagerTest, FirstStepComesTheFrameAfterCreate) {
  int n = 0;
  const int id = TaskManager::Instance().Create(Steps(&n, 3));
  EXPECT_EQ(n, 0);
  Step();
  EXPECT_EQ(n, 1);
  Step(3);
  EXPECT_EQ(n, 3);
  EXPECT_FALSE(TaskManager::Instance().Has(id));
}

TEST_F(TaskManagerTest, RoutineEndingInItsFirstStepStaysRegisteredUntilThen) {
  auto once = []() -> engine::Routine { co_return; };
  const int id = TaskManager::Instance().Create(once());
  EXPECT_TRUE(TaskManager::Instance().Has(id));
  Step();
  EXPECT_FALSE(TaskManager::Instance().Has(id));
}

TEST_F(TaskManagerTest, StopAndRemove) {
  int stopped = 0, removed = 0;
  const int a = TaskManager::Instance().Create(Steps(&stopped, 100));
  const int b = TaskManager::Instance().Create(Steps(&removed, 100));
  Step(2);
  TaskManager::Instance().StopTask(a);
  TaskManager::Instance().StopTask(999);  // unknown ids do nothing
  TaskManager::Instance().RemoveTask(b);  // unregistered, still running
  Step(2);
  EXPECT_EQ(stopped, 2);
  EXPECT_EQ(removed, 4);
  EXPECT_FALSE(TaskManager::Instance().Has(a));
}

TEST_F(TaskManagerTest, WaitsAreHonouredAndAutoStartOffWaits) {
  bool done = false;
  auto body = [](bool* d) -> engine::Routine {
    co_yield engine::WaitForSeconds{1.0f};
    *d = true;
  };
  auto task = TaskManager::Instance().CreateEx(body(&done));
  EXPECT_TRUE(task->IsRunning());
  Step(2, 0.4f);
  EXPECT_FALSE(done);
  Step(2, 0.4f);
  EXPECT_TRUE(done);
  int n = 0;
  const int idle = TaskManager::Instance().Create(Steps(&n, 1), false);
  Step(3);
  EXPECT_EQ(n, 0);
  EXPECT_TRUE(TaskManager::Instance().Has(idle));
}

TEST_F(TaskManagerTest, TaskBeforeInitLogsItsError) {
  Task::s_behaviour = nullptr;
  Task t(1, engine::Routine{});
  EXPECT_TRUE(m_log.Contains("Task must be init before use!!"));
}

TEST_F(TaskManagerTest, ATaskThatThrowsLeavesTheTable) {
  auto body = []() -> engine::Routine {
    co_yield nullptr;
    throw std::runtime_error("task boom");
  };
  auto task = TaskManager::Instance().CreateEx(body());
  const int id = task->TaskID();
  Step(3);
  EXPECT_FALSE(TaskManager::Instance().Has(id));
  EXPECT_FALSE(task->IsRunning());
  EXPECT_TRUE(m_log.Contains("task boom"));
}

TEST_F(TaskManagerTest, ATaskWhoseHostIsDestroyedLeavesTheTable) {
  int n = 0;
  auto task = TaskManager::Instance().CreateEx(Steps(&n, 100));
  Step(2);
  engine::Object::DestroyImmediate(host->gameObject());
  Step(2);
  EXPECT_EQ(n, 2);
  EXPECT_FALSE(TaskManager::Instance().Has(task->TaskID()));
  EXPECT_FALSE(task->IsRunning());
}

// --- Loom --------------------------------------------------------------------

struct Work : LoomBase {
  std::atomic<int>* ran = nullptr;
  int result = 0;
};

class LoomTest : public testing_support::CoreTest {};

TEST_F(LoomTest, WorkerResultsComeBackOnTheMainThreadInALaterFrame) {
  std::atomic<int> ran{0};
  int delivered = 0;
  const auto mainThread = std::this_thread::get_id();
  auto work = std::make_shared<Work>();
  work->ran = &ran;
  Loom::RunAsync(work, [&](LoomBase* p) {
    auto* w = static_cast<Work*>(p);
    w->result = 42;
    ++*w->ran;
    Loom::QueueOnMainThread(std::make_shared<LoomBase>(), [&, w](LoomBase*) {
      EXPECT_EQ(std::this_thread::get_id(), mainThread);
      delivered = w->result;
    });
  });
  Loom::WaitForWorkers();
  EXPECT_EQ(ran.load(), 1);
  EXPECT_EQ(delivered, 0);
  Step();
  EXPECT_EQ(delivered, 42);
  ASSERT_NE(Loom::Current(), nullptr);
  EXPECT_EQ(Loom::Current()->gameObject()->Name(), "Loom");
}

TEST_F(LoomTest, DelayedCallbacksFollowGameTimeAfterImmediateOnes) {
  std::vector<std::string> order;
  Loom::QueueOnMainThread(std::make_shared<LoomBase>(), [&](LoomBase*) { order.push_back("delay 2"); }, 2.0f);
  Loom::QueueOnMainThread(std::make_shared<LoomBase>(), [&](LoomBase*) { order.push_back("now"); }, 0.0f);
  Step(1, 1.0f);
  EXPECT_EQ(order, (std::vector<std::string>{"now"}));
  Step(1, 0.5f);
  EXPECT_EQ(order.size(), 1u);
  Step(1, 0.5f);
  EXPECT_EQ(order, (std::vector<std::string>{"now", "delay 2"}));
}

// A handed-back callback that throws ends only itself: the others of its
// frame, immediate and delayed, still run (each may be a work's completion).
TEST_F(LoomTest, AHandedBackCallbackThatThrowsIsLoggedAndTheOthersStillRun) {
  std::vector<std::string> ran;
  const auto queue = [&](const std::string& name, bool throws, float delay) {
    Loom::QueueOnMainThread(
        std::make_shared<LoomBase>(),
        [&ran, name, throws](LoomBase*) {
          ran.push_back(name);
          if (throws) throw std::runtime_error(name + " failed");
        },
        delay);
  };
  queue("first", true, 0.0f);
  queue("second", false, 0.0f);
  queue("late first", true, 1.0f);
  queue("late second", false, 1.0f);
  Step();
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
  Step(1, 1.0f);
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "late first", "late second"}));
  EXPECT_TRUE(m_log.Contains("first failed"));
  EXPECT_TRUE(m_log.Contains("late first failed"));
  Step();
  EXPECT_EQ(ran.size(), 4u) << "each ran once";
}

TEST_F(LoomTest, WorkBeyondTheTenSlotsWaitsInTheQueueAndStartsFromTheUpdate) {
  std::atomic<bool> release{false};
  std::atomic<int> started{0};
  auto blocker = [&](LoomBase*) {
    ++started;
    while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  };
  for (int i = 0; i < Loom::maxThreads; ++i) Loom::RunAsync(std::make_shared<LoomBase>(), blocker);
  EXPECT_EQ(Loom::NumThreads(), Loom::maxThreads);
  // Frees the slots should the main thread block after all.
  std::atomic<bool> rescued{false};
  std::thread watchdog([&] {
    for (int i = 0; i < 2000 && !release; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (!release.exchange(true)) rescued = true;
  });
  std::atomic<bool> eleventh{false};
  Loom::RunAsync(std::make_shared<LoomBase>(), [&](LoomBase*) { eleventh = true; });
  const bool returnedAtOnce = !release.exchange(true);
  watchdog.join();
  EXPECT_TRUE(returnedAtOnce) << "the main thread waited for a slot";
  EXPECT_FALSE(rescued);
  while (Loom::NumThreads() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_FALSE(eleventh) << "started only by the bridge's update";
  Step();
  Loom::WaitForWorkers();
  EXPECT_TRUE(eleventh);
  EXPECT_EQ(Loom::NumThreads(), 0);
}

TEST_F(LoomTest, ShutdownFinishesTheWorkAndJoinsThePoolThatTheNextItemStartsAgain) {
  std::atomic<int> ran{0};
  auto slow = [&](LoomBase*) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ++ran;
  };
  for (int i = 0; i < 3; ++i) Loom::RunAsync(std::make_shared<LoomBase>(), slow);
  Loom::Shutdown();
  EXPECT_EQ(ran.load(), 3);
  EXPECT_EQ(Loom::NumThreads(), 0);
  EXPECT_EQ(engine::ThreadPool::Shared().RunningThreads(), 0u);
  Loom::Shutdown();
  Loom::RunAsync(std::make_shared<LoomBase>(), slow);
  Loom::WaitForWorkers();
  EXPECT_EQ(ran.load(), 4);
}

TEST_F(LoomTest, FailingWorkItemStillFreesItsSlot) {
  Loom::RunAsync(std::make_shared<LoomBase>(), [](LoomBase*) { throw std::runtime_error("worker"); });
  Loom::WaitForWorkers();
  EXPECT_EQ(Loom::NumThreads(), 0);
}

TEST_F(LoomTest, AFailingWorkItemIsLoggedOnTheMainThread) {
  Loom::RunAsync(std::make_shared<LoomBase>(), [](LoomBase*) { throw std::runtime_error("disk gone"); });
  Loom::RunAsync(std::make_shared<LoomBase>(), [](LoomBase*) { throw 7; });
  Loom::WaitForWorkers();
  EXPECT_FALSE(m_log.Contains("disk gone")) << "not from the worker";
  Step();
  const auto errors = m_log.Messages(engine::LogType::Error);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(std::find_if(errors.begin(), errors.end(),
                         [](const std::string& e) { return e.find("disk gone") != std::string::npos; }),
            errors.end());
}

// The record a work item carries may be taken for the next item as soon as
// its result is handed back, while the worker is still finishing.
std::atomic<bool> g_actionRunning{false};
std::atomic<bool> g_recordReused{false};
std::atomic<bool> g_actionDestroyedWhileRunning{false};

struct ActionProbe {
  ~ActionProbe() {
    if (g_actionRunning) g_actionDestroyedWhileRunning = true;
  }
};

TEST_F(LoomTest, ARecordReusedWhileItsWorkerFinishesLeavesTheRunningActionAlone) {
  g_actionRunning = false;
  g_recordReused = false;
  g_actionDestroyedWhileRunning = false;
  auto record = std::make_shared<LoomBase>();
  auto probe = std::make_shared<ActionProbe>();
  Loom::RunAsync(record, [probe](LoomBase*) {
    g_actionRunning = true;
    Loom::QueueOnMainThread(std::make_shared<LoomBase>(), [](LoomBase*) {});
    for (int i = 0; i < 2000 && !g_recordReused; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    g_actionRunning = false;
  });
  probe.reset();  // the action holds the only reference
  while (!g_actionRunning) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  Loom::RunAsync(record, [](LoomBase*) {});
  g_recordReused = true;
  Loom::WaitForWorkers();
  EXPECT_FALSE(g_actionDestroyedWhileRunning);
}

TEST_F(LoomTest, AThreadOtherThanTheMainOneNeverCreatesTheBridge) {
  std::atomic<bool> ran{false};
  std::thread other([] { Loom::QueueOnMainThread(std::make_shared<LoomBase>(), [](LoomBase*) {}); });
  other.join();
  EXPECT_EQ(engine::GameObject::Find("Loom"), nullptr);
  // The main thread's first use makes it; a worker's result then arrives.
  Loom::RunAsync(std::make_shared<LoomBase>(), [&](LoomBase*) {
    Loom::QueueOnMainThread(std::make_shared<LoomBase>(), [&](LoomBase*) { ran = true; });
  });
  Loom::WaitForWorkers();
  ASSERT_NE(engine::GameObject::Find("Loom"), nullptr);
  Step();
  EXPECT_TRUE(ran);
}

// No engine: the dying child leaves no folders behind.
TEST(LoomDeathTest, InitialisingTheBridgeOffTheMainThreadAbortsInCheckedBuilds) {
  if (!engine::MainThread::kChecked) GTEST_SKIP() << "release builds check nothing";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto claimThenInitialiseElsewhere = [] {
    engine::MainThread::IsCurrent();
    std::thread([] { Loom::Initialize(); }).join();
  };
  EXPECT_DEATH(claimThenInitialiseElsewhere(), "Loom::Initialize called off the main thread");
}

}  // namespace
