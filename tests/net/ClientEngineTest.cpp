// The RPC engine: its defaults, starting once (and not at all on bad sizes), tasks, Close and
// a fresh start, the routine thread's sweeps of TCP connections, the scripted clock, the
// connection monitor, and the answer-delegate contract.
#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/CoreFixture.h"
#include "core/Loom.h"
#include "engine/GameObject.h"
#include "net/rpc/AdvanceAnswer.h"
#include "net/rpc/ArgumentErrors.h"
#include "net/rpc/Callbacks.h"
#include "net/rpc/ClientEngine.h"
#include "net/rpc/ConnectionMonitor.h"
#include "net/rpc/RpcErrorCode.h"
#include "net/rpc/ThreadName.h"
#include "tests/net/RpcTestSupport.h"

namespace com::tdnn {
namespace {

using namespace std::chrono_literals;
using testing_support::RecordingErrorRecorder;
using testing_support::ScriptedChatClock;
using testing_support::WaitUntil;

class ClientEngineTest : public testing_support::CoreTest {};

TEST_F(ClientEngineTest, ANewConfigCarriesTheDefaults) {
  const Config config;
  EXPECT_STREQ(Config::Version, "2.0.9");
  EXPECT_EQ(config.taskThreadPoolConfig.initThreadCount, 1);
  EXPECT_EQ(config.taskThreadPoolConfig.perfectThreadCount, 8);
  EXPECT_EQ(config.taskThreadPoolConfig.maxThreadCount, 16);
  EXPECT_EQ(config.taskThreadPoolConfig.maxQueueLengthLimitation, 0);
  EXPECT_EQ(config.taskThreadPoolConfig.tempLatencySeconds, 60);
  EXPECT_EQ(config.globalConnectTimeoutSeconds, 5);
  EXPECT_EQ(config.globalQuestTimeoutSeconds, 5);
  EXPECT_EQ(config.maxPayloadSize, 4194304);
  EXPECT_EQ(config.errorRecorder, nullptr);
  EXPECT_FALSE(config.dropAllUnexecutedTaskWhenExiting);
  EXPECT_FALSE(config.closeConnectionsWhenBackground);
}

TEST_F(ClientEngineTest, ASecondInitWithAnotherConfigChangesNothing) {
  Config first;
  first.globalQuestTimeoutSeconds = 9;
  ClientEngine::Init(first);
  Config second;
  second.globalQuestTimeoutSeconds = 1;
  second.maxPayloadSize = 10;
  ClientEngine::Init(second);
  EXPECT_EQ(ClientEngine::GlobalQuestTimeoutSeconds(), 9);
  EXPECT_EQ(ClientEngine::MaxPayloadSize(), 4194304);
}

TEST_F(ClientEngineTest, InvalidPoolSizesFailInitAndLeaveTheEngineStopped) {
  Config bad;
  bad.taskThreadPoolConfig.maxThreadCount = 4;  // below the 8 normal workers
  try {
    ClientEngine::Init(bad);
    ADD_FAILURE() << "accepted";
  } catch (const common::ArgumentOutOfRangeException& e) {
    EXPECT_STREQ(e.what(), "Param maxThreadCount is less than perfectThreadCount");
  }
  EXPECT_FALSE(ClientEngine::IsInited());
  EXPECT_EQ(engine::GameObject::Find("ConnectionMonitor"), nullptr);
  // A good one starts it then.
  ClientEngine::Init(Config());
  EXPECT_TRUE(ClientEngine::IsInited());
}

TEST_F(ClientEngineTest, RunTaskBeforeInitStartsTheEngineWithTheDefaults) {
  ASSERT_FALSE(ClientEngine::IsInited());
  std::atomic<bool> ran{false};
  std::string thread;
  ASSERT_TRUE(ClientEngine::RunTask([&] {
    thread = common::CurrentThreadName();
    ran = true;
  }));
  EXPECT_TRUE(ClientEngine::IsInited());
  ASSERT_TRUE(WaitUntil([&] { return ran.load(); }));
  ClientEngine::Close();
  EXPECT_EQ(thread, "TDNN.ThreadPool.NormalWorker");
}

TEST_F(ClientEngineTest, CloseRunsTheQueueAndAFreshInitStartsAgain) {
  ClientEngine::Close();  // not started: returns at once
  std::atomic<int> ran{0};
  for (int i = 0; i < 50; ++i) {
    ClientEngine::RunTask([&] {
      std::this_thread::sleep_for(1ms);
      ++ran;
    });
  }
  ClientEngine::Close();
  EXPECT_EQ(ran.load(), 50);
  EXPECT_FALSE(ClientEngine::IsInited());
  EXPECT_TRUE(ClientEngine::RunTask([&] { ++ran; }));
  ClientEngine::Close();
  EXPECT_EQ(ran.load(), 51);
}

TEST_F(ClientEngineTest, DroppingOnCloseDiscardsWhatIsQueued) {
  Config config;
  config.dropAllUnexecutedTaskWhenExiting = true;
  config.taskThreadPoolConfig = {1, 1, 1, 0, 60};
  ClientEngine::Init(config);
  // Close does not wait for background workers: what they touch lives on
  // the heap, and the test waits for the running task to finish.
  struct State {
    std::atomic<bool> release{false};
    std::atomic<bool> finished{false};
    std::atomic<int> ran{0};
  };
  auto state = std::make_shared<State>();
  ClientEngine::RunTask([state] {
    while (!state->release) std::this_thread::sleep_for(1ms);
    state->finished = true;
  });
  for (int i = 0; i < 5; ++i) ClientEngine::RunTask([state] { ++state->ran; });
  std::this_thread::sleep_for(20ms);
  ClientEngine::Close();
  state->release = true;
  for (int i = 0; i < 2000 && !state->finished; ++i) std::this_thread::sleep_for(1ms);
  ASSERT_TRUE(state->finished);
  std::this_thread::sleep_for(20ms);  // a queued task, had one survived, would run now
  EXPECT_EQ(state->ran.load(), 0);
}

TEST_F(ClientEngineTest, TaskExceptionsGoToTheConfiguredRecorder) {
  auto recorder = std::make_shared<RecordingErrorRecorder>();
  Config config;
  config.errorRecorder = recorder;
  ClientEngine::Init(config);
  ClientEngine::RunTask([] { throw std::runtime_error("task failed"); });
  ClientEngine::Close();
  EXPECT_EQ(recorder->Entries(), std::vector<std::string>{"exception: std::runtime_error: task failed"});
}

TEST_F(ClientEngineTest, TheClockIsTheReplaceableSource) {
  {
    ScriptedChatClock clock(1'700'000'123'456);
    EXPECT_EQ(ClientEngine::GetCurrentMilliseconds(), 1'700'000'123'456);
    EXPECT_EQ(ClientEngine::GetCurrentSeconds(), 1'700'000'123);
    clock.Advance(0.6);
    EXPECT_EQ(ClientEngine::GetCurrentSeconds(), 1'700'000'124);
  }
  // The system clock again.
  const int64_t system = std::chrono::duration_cast<std::chrono::seconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
  EXPECT_NEAR(static_cast<double>(ClientEngine::GetCurrentSeconds()), static_cast<double>(system), 2.0);
}

// A TCP connection as the routine thread sees it.
class FakeTcp final : public TCPConnection, public std::enable_shared_from_this<FakeTcp> {
 public:
  void Close() override {
    closes++;
    ClientEngine::UnregisterConnection(shared_from_this());
  }
  void CleanTimeoutedCallbacks(int64_t now) override {
    std::lock_guard lock(mutex);
    sweeps.push_back(now);
    char name[32] = {};
    pthread_getname_np(pthread_self(), name, sizeof name);
    thread = name;
    fullName = common::CurrentThreadName();
  }
  std::vector<int64_t> Sweeps() {
    std::lock_guard lock(mutex);
    return sweeps;
  }

  std::atomic<int> closes{0};
  std::mutex mutex;
  std::vector<int64_t> sweeps;
  std::string thread;
  std::string fullName;
};

TEST_F(ClientEngineTest, TheRoutineClosesOverdueConnectsAndSweepsConnectionsEverySecond) {
  ScriptedChatClock clock;
  ClientEngine::Init();
  auto late = std::make_shared<FakeTcp>();
  auto waiting = std::make_shared<FakeTcp>();
  auto connected = std::make_shared<FakeTcp>();
  ClientEngine::RegisterConnectingConnection(late, clock.Seconds());
  ClientEngine::RegisterConnectingConnection(waiting, clock.Seconds() + 100);
  ClientEngine::RegisterConnectingConnection(connected, clock.Seconds() + 100);
  EXPECT_TRUE(ClientEngine::RegisterConnectedConnection(connected));
  ASSERT_TRUE(WaitUntil([&] { return late->closes.load() == 1; }, 3s));
  ASSERT_TRUE(WaitUntil([&] { return !connected->Sweeps().empty(); }, 3s));
  EXPECT_EQ(connected->Sweeps().front(), clock.Seconds());
  clock.Advance(7);
  ASSERT_TRUE(WaitUntil([&] { return connected->Sweeps().back() == clock.Seconds(); }, 3s));
  EXPECT_EQ(waiting->closes.load(), 0);
  EXPECT_EQ(connected->closes.load(), 0);
  EXPECT_EQ(late->closes.load(), 1);  // it left the table
  {
    std::lock_guard lock(connected->mutex);
    EXPECT_EQ(connected->thread, "TDNN.ClientEngi");
    EXPECT_EQ(connected->fullName, "TDNN.ClientEngine.RoutineThread");
  }
  // Stopping closes the connected ones.
  ClientEngine::Close();
  EXPECT_EQ(connected->closes.load(), 1);
  EXPECT_EQ(waiting->closes.load(), 0);
}

TEST_F(ClientEngineTest, InitMakesTheConnectionMonitorWhichFollowsPauseAndFocus) {
  ClientEngine::Init();
  engine::GameObject* go = engine::GameObject::Find("ConnectionMonitor");
  ASSERT_NE(go, nullptr);
  EXPECT_TRUE(go->scene()->IsDontDestroyOnLoad());
  ConnectionMonitor* monitor = go->GetComponent<ConnectionMonitor>();
  ASSERT_NE(monitor, nullptr);
  EXPECT_FALSE(monitor->IsPause());
  EXPECT_TRUE(monitor->IsFocus());
  EXPECT_FALSE(monitor->IsBackground());
  struct Step {
    bool pause;
    bool value;
    bool background;
  };
  const Step steps[] = {{true, true, false},    // paused, still focused
                        {false, false, true},   // focus lost while paused
                        {true, false, false},   // resumed
                        {false, true, false}};  // focus back
  for (const Step& s : steps) {
    if (s.pause) {
      Engine().SendApplicationPause(s.value);
    } else {
      Engine().SendApplicationFocus(s.value);
    }
    EXPECT_EQ(monitor->IsBackground(), s.background);
  }
  ClientEngine::Close();
  ClientEngine::Init();
  EXPECT_EQ(engine::GameObject::Find("ConnectionMonitor")->GetComponent<ConnectionMonitor>(), monitor);
}

TEST_F(ClientEngineTest, AStartOffTheMainThreadPostsTheMonitorToIt) {
  Lumora::GameFramework::Loom::Initialize();
  std::thread([] { ClientEngine::Init(); }).join();
  EXPECT_TRUE(ClientEngine::IsInited());
  EXPECT_EQ(engine::GameObject::Find("ConnectionMonitor"), nullptr);
  Step();
  EXPECT_NE(engine::GameObject::Find("ConnectionMonitor"), nullptr);
}

TEST(AdvancedAnswerInfoTest, TheTcpRecordIsEachThreadsOwn) {
  class Nothing final : public TCPConnection {
    void Close() override {}
    void CleanTimeoutedCallbacks(int64_t) override {}
  };
  auto mine = std::make_shared<Nothing>();
  auto quest = std::make_shared<proto::Quest>("pushmsg");
  AdvancedAnswerInfo::Reset(mine, quest);
  bool otherSaw = true;
  std::thread([&] { otherSaw = AdvancedAnswerInfo::TakeConnection() != nullptr; }).join();
  EXPECT_FALSE(otherSaw);
  EXPECT_EQ(AdvancedAnswerInfo::TakeConnection(), mine);
  EXPECT_EQ(AdvancedAnswerInfo::TakeConnection(), nullptr);  // taken once
  EXPECT_TRUE(AdvancedAnswerInfo::Answered());
  AdvancedAnswerInfo::Reset(mine, quest);
  EXPECT_FALSE(AdvancedAnswerInfo::Answered());  // nobody took it
  EXPECT_FALSE(AdvancedAnswerInfo::Answered());  // and the record is clear
}

TEST(AnswerDelegateCallbackTest, CodesFollowTheAnswer) {
  struct Case {
    const char* name;
    std::shared_ptr<proto::Answer> answer;
    bool viaException;
    int code;
    int expected;
  };
  auto normal = std::make_shared<proto::Answer>(7u);
  auto withCode = std::make_shared<proto::Answer>(7u);
  withCode->FillErrorInfo(30001, "no such room");
  // An error answer without "code" never reads as success.
  auto withoutCode = std::make_shared<proto::Answer>(7u, true, common::ValueMap{{"ex", "?"}});
  const Case cases[] = {
      {"normal answer", normal, false, 0, 0},
      {"error answer", withCode, false, 0, 30001},
      {"error answer without code", withoutCode, false, 0, RpcErrorCode::UnknownError},
      {"failure", nullptr, true, RpcErrorCode::Timeout, RpcErrorCode::Timeout},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int got = -1;
    std::shared_ptr<proto::Answer> seen;
    AnswerDelegateCallback callback([&](std::shared_ptr<proto::Answer> a, int code) {
      seen = std::move(a);
      got = code;
    });
    if (c.viaException) {
      callback.OnException(c.answer, c.code);
    } else {
      callback.OnAnswer(c.answer);
    }
    EXPECT_EQ(got, c.expected);
    EXPECT_EQ(seen, c.answer);
  }
}

}  // namespace
}  // namespace com::tdnn
