/*
 * Runs the engine on one shared state, which a detached routine thread sweeps about once a second.
 * Init fills the state and starts pool and thread; the registry functions then feed the two
 * collections that the thread copies and works through with the lock released. Close stops things
 * in a fixed order: routine thread, connected connections, then pool, with a semaphore telling it
 * that the thread is done.
 */
#include "net/rpc/ClientEngine.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <semaphore>
#include <set>
#include <thread>
#include <vector>

#include "core/Loom.h"
#include "engine/Application.h"
#include "engine/MainThread.h"
#include "net/rpc/ConnectionMonitor.h"
#include "net/rpc/TaskThreadPool.h"
#include "net/rpc/ThreadName.h"

namespace com::tdnn {

namespace {

using common::TaskThreadPool;

// The engine's state. interLocker guards all but the clock source, which has its own lock,
// and the atomic copies of the settings.
struct EngineState {
  std::mutex interLocker;
  // Written under interLocker, but read without it by Init's first check, so Init sets it last,
  // when the rest is ready.
  std::atomic<bool> inited{false};
  bool stopped = false;
  std::shared_ptr<std::binary_semaphore> quitSemaphore;
  std::condition_variable wake;  // cuts the routine's sleep short on Close
  std::map<std::shared_ptr<TCPConnection>, int64_t> connectingConnections;
  std::set<std::shared_ptr<TCPConnection>> allConnections;
  std::shared_ptr<TaskThreadPool> taskPool;
  bool dropAllTaskWhenQuit = false;

  std::atomic<int> globalConnectTimeoutSeconds{Config().globalConnectTimeoutSeconds};
  std::atomic<int> globalQuestTimeoutSeconds{Config().globalQuestTimeoutSeconds};
  std::atomic<int> maxPayloadSize{Config().maxPayloadSize};
  std::atomic<bool> closeConnectionsWhenBackground{false};
  std::shared_ptr<common::ErrorRecorder> errorRecorder;

  std::mutex clockLock;
  ClientEngine::ClockSource clock;
};

EngineState& State() {
  static EngineState state;
  return state;
}

// Takes interLocker through GetErrorRecorder, so it must be called with that lock released;
// without a recorder the error is dropped.
void RecordError(const std::string& message, const std::exception& e) {
  if (auto recorder = ClientEngine::GetErrorRecorder()) recorder->RecordError(message, e);
}

void RoutineThread() {
  EngineState& state = State();
  for (;;) {
    {
      std::unique_lock lock(state.interLocker);
      if (state.stopped) break;
      // One second, or less when Close comes meanwhile.
      if (state.wake.wait_for(lock, std::chrono::milliseconds(1000), [&] { return state.stopped; })) break;
    }
    int64_t now = ClientEngine::GetCurrentSeconds();
    std::vector<std::shared_ptr<TCPConnection>> connected;
    std::vector<std::shared_ptr<TCPConnection>> overdue;
    {
      std::lock_guard lock(state.interLocker);
      // The copies keep the connections alive and let the calls below run unlocked; the lock is
      // not recursive, so a connection unregistering itself from within Close would otherwise
      // block.
      connected.assign(state.allConnections.begin(), state.allConnections.end());
      for (const auto& [connection, deadline] : state.connectingConnections) {
        // A deadline of 105 is overdue from second 105 on. The entry stays in the map, so the next
        // pass picks it again unless it was unregistered or connected meanwhile.
        if (deadline <= now) overdue.push_back(connection);
      }
    }
    for (const auto& connection : overdue) {
      try {
        connection->Close();
      } catch (const std::exception& e) {
        RecordError("Closing a connection past its connect deadline failed.", e);
      }
    }
    now = ClientEngine::GetCurrentSeconds();
    for (const auto& connection : connected) {
      try {
        connection->CleanTimeoutedCallbacks(now);
      } catch (const std::exception& e) {
        RecordError("Expiring a connection's overdue answers failed.", e);
      }
    }
  }
  // Does its work only while inited is still true, which is why Close clears that flag after the
  // semaphore and not before.
  ClientEngine::StopAllConnections();
  std::shared_ptr<std::binary_semaphore> quit;
  {
    std::lock_guard lock(state.interLocker);
    // The local copy keeps the semaphore alive through release, even when Close wakes and drops
    // its own references first.
    quit = state.quitSemaphore;
  }
  if (quit) quit->release();
}

}  // namespace

void ClientEngine::Init(const Config* config) {
  EngineState& state = State();
  if (state.inited) return;
  std::lock_guard lock(state.interLocker);
  if (state.inited) return;
  const Config settings = config ? *config : Config();
  // Must be cleared before the thread starts: after an earlier Close it is still true and would
  // end the new routine at once.
  state.stopped = false;
  state.connectingConnections.clear();
  state.allConnections.clear();
  state.dropAllTaskWhenQuit = settings.dropAllUnexecutedTaskWhenExiting;
  state.globalConnectTimeoutSeconds = settings.globalConnectTimeoutSeconds;
  state.globalQuestTimeoutSeconds = settings.globalQuestTimeoutSeconds;
  state.maxPayloadSize = settings.maxPayloadSize;
  state.closeConnectionsWhenBackground = settings.closeConnectionsWhenBackground;
  state.errorRecorder = settings.errorRecorder;

  const Config::TaskThreadPoolConfig& pool = settings.taskThreadPoolConfig;
  // Built before the thread, so a constructor that throws leaves no routine thread behind and
  // inited false.
  auto taskPool = std::make_shared<TaskThreadPool>(pool.initThreadCount, pool.perfectThreadCount,
                                                   pool.maxThreadCount, pool.maxQueueLengthLimitation,
                                                   pool.tempLatencySeconds, state.dropAllTaskWhenQuit);
  taskPool->SetErrorRecorder(settings.errorRecorder);
  try {
    // The new thread waits at interLocker until Init returns, so its first pass sees the finished
    // state.
    std::thread([] {
      common::SetCurrentThreadName(kRoutineThreadName);
      RoutineThread();
    }).detach();
  } catch (...) {
    // The pool is not in the state yet, so ClientEngine::Close could not reach it; it is ended
    // here before the error goes on.
    taskPool->Close(true);
    throw;
  }
  state.taskPool = std::move(taskPool);
  PlatformInit();
  state.inited = true;
}

void ClientEngine::CheckInitStatus() { Init(nullptr); }

bool ClientEngine::IsInited() { return State().inited; }

bool ClientEngine::RunTask(std::function<void()> action) {
  CheckInitStatus();
  std::shared_ptr<TaskThreadPool> pool;
  {
    std::lock_guard lock(State().interLocker);
    // A copy, so the pool outlives this call even if Close takes it out of the state meanwhile.
    pool = State().taskPool;
  }
  return pool && pool->Wakeup(std::move(action));
}

int64_t ClientEngine::GetCurrentMilliseconds() {
  EngineState& state = State();
  {
    std::lock_guard lock(state.clockLock);
    // The source runs under clockLock, so it must not read this clock or call SetClockSource
    // itself; in return, a replaced source is no longer running when SetClockSource returns.
    if (state.clock) return state.clock();
  }
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int64_t ClientEngine::GetCurrentSeconds() {
  const int64_t ms = GetCurrentMilliseconds();
  // Integer division rounds toward zero, so negative times are rounded down by hand: -1 gives
  // -(1000 / 1000) = -1, -1000 gives -(1999 / 1000) = -1 and -1001 gives -(2000 / 1000) = -2.
  return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
}

void ClientEngine::SetClockSource(ClockSource source) {
  std::lock_guard lock(State().clockLock);
  State().clock = std::move(source);
}

void ClientEngine::RegisterConnectingConnection(std::shared_ptr<TCPConnection> connection,
                                                int64_t deadlineSeconds) {
  // Comes before the lock, since Init may take the same lock.
  CheckInitStatus();
  std::lock_guard lock(State().interLocker);
  State().connectingConnections[std::move(connection)] = deadlineSeconds;
}

bool ClientEngine::RegisterConnectedConnection(std::shared_ptr<TCPConnection> connection) {
  CheckInitStatus();
  std::lock_guard lock(State().interLocker);
  State().connectingConnections.erase(connection);
  State().allConnections.insert(std::move(connection));
  return true;
}

void ClientEngine::UnregisterConnection(const std::shared_ptr<TCPConnection>& connection) {
  CheckInitStatus();
  std::lock_guard lock(State().interLocker);
  State().connectingConnections.erase(connection);
  State().allConnections.erase(connection);
}

void ClientEngine::StopAllConnections() {
  if (!State().inited) return;
  std::vector<std::shared_ptr<TCPConnection>> connections;
  {
    std::lock_guard lock(State().interLocker);
    connections.assign(State().allConnections.begin(), State().allConnections.end());
  }
  for (const auto& connection : connections) {
    try {
      connection->Close();
    } catch (const std::exception& e) {
      RecordError("Closing a connection failed.", e);
    }
  }
}

void ClientEngine::Close() {
  EngineState& state = State();
  std::shared_ptr<std::binary_semaphore> quit;
  {
    std::lock_guard lock(state.interLocker);
    if (!state.inited || state.stopped) return;
    // Set under the same lock as stopped, so the routine thread, once it sees stopped, finds the
    // semaphore too.
    quit = state.quitSemaphore = std::make_shared<std::binary_semaphore>(0);
    state.stopped = true;
  }
  state.wake.notify_all();
  quit->acquire();
  std::shared_ptr<TaskThreadPool> pool;
  bool drop = false;
  {
    std::lock_guard lock(state.interLocker);
    state.quitSemaphore.reset();
    pool = std::move(state.taskPool);
    drop = state.dropAllTaskWhenQuit;
    state.inited = false;
  }
  // Called outside the lock, because tasks still running in the pool may need it, for example
  // through GetErrorRecorder.
  if (pool) pool->Close(drop);
}

void ClientEngine::PlatformInit() {
  if (engine::MainThread::IsCurrent()) {
    if (engine::Application::IsPlaying()) Singleton<ConnectionMonitor>::Instance();
    return;
  }
  Lumora::GameFramework::Loom::QueueOnMainThread(
      std::make_shared<Lumora::GameFramework::LoomBase>(), [](Lumora::GameFramework::LoomBase*) {
        // Asked when the action runs, as the application may have stopped playing since it was
        // posted.
        if (engine::Application::IsPlaying()) Singleton<ConnectionMonitor>::Instance();
      });
}

int ClientEngine::GlobalConnectTimeoutSeconds() { return State().globalConnectTimeoutSeconds; }
int ClientEngine::GlobalQuestTimeoutSeconds() { return State().globalQuestTimeoutSeconds; }
int ClientEngine::MaxPayloadSize() { return State().maxPayloadSize; }
bool ClientEngine::CloseConnectionsWhenBackground() { return State().closeConnectionsWhenBackground; }

std::shared_ptr<common::ErrorRecorder> ClientEngine::GetErrorRecorder() {
  std::lock_guard lock(State().interLocker);
  return State().errorRecorder;
}

void ClientEngine::Reset() {
  // Comes first, so that a running routine thread ends before its clock changes; when the engine
  // is not started it returns at once and the values below are still put back.
  Close();
  SetClockSource(nullptr);
  EngineState& state = State();
  const Config defaults;
  std::lock_guard lock(state.interLocker);
  state.globalConnectTimeoutSeconds = defaults.globalConnectTimeoutSeconds;
  state.globalQuestTimeoutSeconds = defaults.globalQuestTimeoutSeconds;
  state.maxPayloadSize = defaults.maxPayloadSize;
  state.closeConnectionsWhenBackground = defaults.closeConnectionsWhenBackground;
  state.errorRecorder.reset();
}

}  // namespace com::tdnn
