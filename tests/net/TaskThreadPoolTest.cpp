// The RPC worker pool: its argument checks, growth, the bounded queue, temporary workers'
// idle budget, Close with and without dropping, exceptions to the recorder, threads that
// cannot start, background workers outliving Close, and the component singleton base.
#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "common/EngineFixture.h"
#include "engine/GameObject.h"
#include "luabind/Error.h"
#include "net/rpc/ArgumentErrors.h"
#include "net/rpc/Singleton.h"
#include "net/rpc/TaskThreadPool.h"
#include "net/rpc/ThreadName.h"
#include "tests/net/RpcTestSupport.h"

namespace com::tdnn::common {
namespace {

using namespace std::chrono_literals;
using testing_support::RecordingErrorRecorder;
using testing_support::WaitUntil;

// A task that holds its worker until released.
class Gate {
 public:
  std::function<void()> Task() {
    return [this] {
      std::unique_lock lock(m_mutex);
      ++m_entered;
      m_changed.notify_all();
      m_changed.wait(lock, [this] { return m_open; });
    };
  }
  void Open() {
    std::lock_guard lock(m_mutex);
    m_open = true;
    m_changed.notify_all();
  }
  bool WaitEntered(int count) {
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, 5s, [&] { return m_entered >= count; });
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_changed;
  int m_entered = 0;
  bool m_open = false;
};

struct BadSizes {
  int init, perfect, max;
  bool outOfRange;
  const char* message;
  const char* param;
};

TEST(TaskThreadPoolTest, SizesAreCheckedInOrderWithTheirTexts) {
  const BadSizes cases[] = {
      // Every size wrong: the first check speaks.
      {-1, -5, 0, false, "Param initThreadCount is less than Zero.", "initThreadCount"},
      {0, 0, 0, false, "Param maxThreadCount is less than or equal to Zero.", "maxThreadCount"},
      {2, 1, -3, false, "Param maxThreadCount is less than or equal to Zero.", "maxThreadCount"},
      {2, 1, 4, true, "Param perfectThreadCount is less than initThreadCount",
       "perfectThreadCount"},
      {1, 8, 4, true, "Param maxThreadCount is less than perfectThreadCount", "maxThreadCount"},
  };
  for (const BadSizes& c : cases) {
    SCOPED_TRACE(testing::Message() << c.init << ", " << c.perfect << ", " << c.max);
    try {
      TaskThreadPool pool(c.init, c.perfect, c.max, 0, 60, false);
      ADD_FAILURE() << "accepted";
    } catch (const ArgumentOutOfRangeException& e) {
      EXPECT_TRUE(c.outOfRange);
      EXPECT_STREQ(e.what(), c.message);
      EXPECT_EQ(e.ParamName(), c.param);
    } catch (const ArgumentException& e) {
      EXPECT_FALSE(c.outOfRange);
      EXPECT_STREQ(e.what(), c.message);
      EXPECT_EQ(e.ParamName(), c.param);
    }
  }
}

TEST(TaskThreadPoolTest, AnEmptyPoolMakesATemporaryWorkerForItsFirstTask) {
  TaskThreadPool pool(0, 0, 1, 0, 60, false);
  EXPECT_EQ(pool.NormalThreadCount(), 0);
  EXPECT_EQ(pool.TempThreadCount(), 0);
  std::atomic<bool> ran{false};
  std::string name;
  ASSERT_TRUE(pool.Wakeup([&] {
    name = CurrentThreadName();
    ran = true;
  }));
  EXPECT_EQ(pool.TempThreadCount(), 1);
  ASSERT_TRUE(WaitUntil([&] { return ran.load(); }));
  pool.Close(false);
  EXPECT_EQ(name, "TDNN.ThreadPool.TempWorker");
}

TEST(TaskThreadPoolTest, TheFirstTaskOnAFreshPoolStartsASecondNormalWorker) {
  TaskThreadPool pool(1, 3, 4, 0, 60, false);
  EXPECT_EQ(pool.NormalThreadCount(), 1);
  // 1 queued + 0 busy >= 1 worker.
  ASSERT_TRUE(pool.Wakeup([] {}));
  EXPECT_EQ(pool.NormalThreadCount(), 2);
  EXPECT_EQ(pool.TempThreadCount(), 0);
}

TEST(TaskThreadPoolTest, GrowsNormalWorkersToPerfectThenTemporaryOnesToMax) {
  Gate gate;  // outlives the pool, whose end may still run its tasks
  TaskThreadPool pool(0, 2, 3, 0, 60, false);
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(pool.Wakeup(gate.Task()));
  EXPECT_EQ(pool.NormalThreadCount(), 2);
  EXPECT_EQ(pool.TempThreadCount(), 1);
  ASSERT_TRUE(gate.WaitEntered(3));
  EXPECT_EQ(pool.BusyThreadCount(), 3);
  EXPECT_EQ(pool.QueueLength(), 2);
  gate.Open();
}

TEST(TaskThreadPoolTest, AFullQueueRefusesTheTask) {
  Gate gate;  // outlives the pool, whose end may still run its tasks
  TaskThreadPool pool(0, 1, 1, 2, 60, false);
  ASSERT_TRUE(pool.Wakeup(gate.Task()));
  ASSERT_TRUE(gate.WaitEntered(1));
  int ran = 0;
  EXPECT_TRUE(pool.Wakeup([&] { ++ran; }));
  EXPECT_TRUE(pool.Wakeup([&] { ++ran; }));
  EXPECT_FALSE(pool.Wakeup([&] { ran += 100; }));
  EXPECT_EQ(pool.QueueLength(), 2);
  gate.Open();
  pool.Close(false);
  EXPECT_EQ(ran, 2);
}

TEST(TaskThreadPoolTest, NoTaskAndAStoppedPoolAreRefused) {
  TaskThreadPool pool(1, 1, 1, 0, 60, false);
  EXPECT_FALSE(pool.Wakeup(std::shared_ptr<TaskThreadPool::ITask>()));
  EXPECT_FALSE(pool.Wakeup(std::function<void()>()));
  pool.Close(false);
  EXPECT_FALSE(pool.Wakeup([] {}));
}

TEST(TaskThreadPoolTest, CloseRunsWhatIsQueuedUnlessToldToDropIt) {
  for (const bool drop : {false, true}) {
    SCOPED_TRACE(drop ? "drop" : "run");
    Gate gate;  // outlives the pool, whose end may still run its tasks
    TaskThreadPool pool(1, 1, 1, 0, 60, false);
    std::atomic<int> ran{0};
    ASSERT_TRUE(pool.Wakeup(gate.Task()));
    ASSERT_TRUE(gate.WaitEntered(1));
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(pool.Wakeup([&] { ++ran; }));
    std::atomic<bool> closed{false};
    std::thread closer([&] {
      pool.Close(drop);
      closed = true;
    });
    // Close waits for the running task whatever it drops.
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(closed.load());
    gate.Open();
    closer.join();
    EXPECT_EQ(ran.load(), drop ? 0 : 3);
    EXPECT_EQ(pool.NormalThreadCount(), 0);
    // A second Close returns at once.
    pool.Close(false);
  }
}

TEST(TaskThreadPoolTest, TheLastWorkerOutEndsTheWaitWhateverItsKind) {
  Gate gate;  // outlives the pool, whose end may still run its tasks
  TaskThreadPool pool(0, 1, 3, 0, 60, false);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(pool.Wakeup(gate.Task()));
  ASSERT_TRUE(gate.WaitEntered(3));
  EXPECT_EQ(pool.NormalThreadCount(), 1);
  EXPECT_EQ(pool.TempThreadCount(), 2);
  std::thread opener([&] {
    std::this_thread::sleep_for(30ms);
    gate.Open();
  });
  pool.Close(false);
  EXPECT_EQ(pool.NormalThreadCount(), 0);
  EXPECT_EQ(pool.TempThreadCount(), 0);
  opener.join();
}

TEST(TaskThreadPoolTest, DestroyingAnOpenPoolRunsItsQueue) {
  std::atomic<int> ran{0};
  {
    TaskThreadPool pool(1, 1, 1, 0, 60, false);
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(pool.Wakeup([&] { ++ran; }));
  }
  EXPECT_EQ(ran.load(), 20);
}

TEST(TaskThreadPoolTest, ATaskExceptionGoesToTheRecorderAndTheWorkerGoesOn) {
  auto recorder = std::make_shared<RecordingErrorRecorder>();
  TaskThreadPool pool(1, 1, 1, 0, 60, false);
  pool.SetErrorRecorder(recorder);
  std::atomic<bool> after{false};
  ASSERT_TRUE(pool.Wakeup([] { throw std::logic_error("task broke"); }));
  ASSERT_TRUE(pool.Wakeup([] { throw 42; }));
  ASSERT_TRUE(pool.Wakeup([&] { after = true; }));
  pool.Close(false);
  EXPECT_TRUE(after.load());
  EXPECT_EQ(recorder->Entries(), (std::vector<std::string>{
                                     "exception: std::logic_error: task broke",
                                     "exception: std::runtime_error: unknown exception"}));
}

TEST(TaskThreadPoolTest, ATemporaryWorkerEndsAfterItsBudgetOfIdleness) {
  TaskThreadPool pool(0, 0, 1, 0, 1, false);
  std::atomic<bool> ran{false};
  ASSERT_TRUE(pool.Wakeup([&] { ran = true; }));
  ASSERT_TRUE(WaitUntil([&] { return ran.load(); }));
  const auto idleFrom = std::chrono::steady_clock::now();
  ASSERT_TRUE(WaitUntil([&] { return pool.TempThreadCount() == 0; }, 5s));
  const double idle =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - idleFrom).count();
  EXPECT_GT(idle, 0.7);
  EXPECT_LT(idle, 2.0);
  // The next task gets a worker of its own again.
  std::atomic<bool> again{false};
  ASSERT_TRUE(pool.Wakeup([&] { again = true; }));
  EXPECT_TRUE(WaitUntil([&] { return again.load(); }));
}

TEST(TaskThreadPoolTest, AThreadThatCannotStartLowersItsCountAndLeavesTheTaskQueued) {
  TaskThreadPool pool(0, 1, 2, 0, 60, false);
  TaskThreadPool::SetThreadStarter([](const std::string&, std::function<void()>) {
    throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
  });
  std::atomic<int> ran{0};
  EXPECT_THROW(pool.Wakeup([&] { ++ran; }), std::system_error);
  TaskThreadPool::SetThreadStarter(nullptr);
  EXPECT_EQ(pool.NormalThreadCount(), 0);
  EXPECT_EQ(pool.QueueLength(), 1);
  // A later task brings a worker, which runs both.
  ASSERT_TRUE(pool.Wakeup([&] { ++ran; }));
  EXPECT_EQ(pool.NormalThreadCount(), 1);
  pool.Close(false);
  EXPECT_EQ(ran.load(), 2);
}

TEST(TaskThreadPoolTest, ABackgroundWorkerStillRunningAtCloseEndsQuietly) {
  auto gate = std::make_shared<Gate>();
  auto finished = std::make_shared<std::atomic<bool>>(false);
  {
    TaskThreadPool pool(1, 1, 1, 0, 60, true);
    ASSERT_TRUE(pool.Wakeup([gate, finished] {
      gate->Task()();
      *finished = true;
    }));
    ASSERT_TRUE(gate->WaitEntered(1));
    ASSERT_TRUE(pool.Wakeup([] { ADD_FAILURE() << "a dropped task ran"; }));
    // Background workers are not waited for.
    pool.Close(true);
    EXPECT_FALSE(pool.Wakeup([] {}));
  }
  // The pool object is gone; its worker finishes its task and then finds no work.
  EXPECT_FALSE(finished->load());
  gate->Open();
  EXPECT_TRUE(WaitUntil([&] { return finished->load(); }));
}

TEST(TaskThreadPoolTest, WorkersCarryTheirNamesAndTheSystemGetsTheFirst15Bytes) {
  TaskThreadPool pool(1, 1, 1, 0, 60, false);
  std::string own;
  char system[32] = {};
  ASSERT_TRUE(pool.Wakeup([&] {
    own = CurrentThreadName();
    pthread_getname_np(pthread_self(), system, sizeof system);
  }));
  pool.Close(false);
  EXPECT_EQ(own, "TDNN.ThreadPool.NormalWorker");
  EXPECT_STREQ(system, "TDNN.ThreadPool");
}

TEST(ErrorRecorderTest, TheFullTextNamesTheTypeAndCarriesALuaTraceback) {
  EXPECT_EQ(ExceptionFullText(std::out_of_range("index 3")), "std::out_of_range: index 3");
  EXPECT_EQ(ExceptionFullText(ArgumentException("Invalid endpoint: x", "endpoint")),
            "com::tdnn::common::ArgumentException: Invalid endpoint: x");
  const cobalt::lua::LuaException fromScript("chat.lua:3: boom", "stack traceback:\n\tchat.lua:3: in main chunk");
  EXPECT_EQ(ExceptionFullText(fromScript),
            "cobalt::lua::LuaException: chat.lua:3: boom\nstack traceback:\n\tchat.lua:3: in main chunk");
  EXPECT_EQ(ExceptionFullText(cobalt::lua::LuaException("no frames")), "cobalt::lua::LuaException: no frames");
}

// ---- com::tdnn::Singleton ----

class Monitorish : public Singleton<Monitorish> {};

class SingletonTest : public testing_support::EngineTest {};

TEST_F(SingletonTest, InstanceMakesAKeptObjectNamedByTheTypeAndAgainOnceItIsDestroyed) {
  Monitorish* first = Monitorish::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->gameObject()->Name(), "Monitorish");
  EXPECT_TRUE(first->gameObject()->scene()->IsDontDestroyOnLoad());
  EXPECT_EQ(Monitorish::Instance(), first);
  engine::Object::DestroyImmediate(first->gameObject());
  Monitorish* second = Monitorish::Instance();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->gameObject()->Name(), "Monitorish");
}

TEST_F(SingletonTest, TheSetterStoresTheGivenComponent) {
  engine::GameObject* go = engine::GameObject::Create("placed by hand");
  Monitorish* placed = go->AddComponent<Monitorish>();
  Monitorish::SetInstance(placed);
  EXPECT_EQ(Monitorish::Instance(), placed);
  EXPECT_EQ(engine::GameObject::Find("Monitorish"), nullptr);
}

}  // namespace
}  // namespace com::tdnn::common
