// ClientEngine: the process-wide heart of the RPC client. Started once with a Config (or with
// the defaults on first use), it owns the worker pool that runs callbacks (RunTask), keeps the
// registry of TCP connections and runs the routine thread that every second closes TCP
// connections whose connect deadline passed and expires their overdue answers, and offers the
// clock of the whole chat stack. WebSocket connections are not registered here: they live on
// the main thread and sweep their own pending quests.
//
// The clock reads the UTC system clock through one replaceable source (SetClockSource), so
// that tests script every time-out of the chat stack.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "net/rpc/ErrorRecorder.h"
#include "net/rpc/TCPConnection.h"

namespace com::tdnn {

class Config {
 public:
  struct TaskThreadPoolConfig {
    int initThreadCount = 1;
    int perfectThreadCount = 8;
    int maxThreadCount = 16;
    int maxQueueLengthLimitation = 0;  // 0 or less: unbounded
    int tempLatencySeconds = 60;
  };

  static constexpr const char* Version = "2.0.9";

  TaskThreadPoolConfig taskThreadPoolConfig;
  int globalConnectTimeoutSeconds = 5;  // TCP connections
  int globalQuestTimeoutSeconds = 5;    // quests sent with time-out 0
  int maxPayloadSize = 4 * 1024 * 1024;
  std::shared_ptr<common::ErrorRecorder> errorRecorder;
  // On close, queued tasks are dropped instead of run; the workers are then background ones.
  bool dropAllUnexecutedTaskWhenExiting = false;
  // Kept; nothing acts on it.
  bool closeConnectionsWhenBackground = false;
};

class ClientEngine {
 public:
  static constexpr const char* kRoutineThreadName = "TDNN.ClientEngine.RoutineThread";

  // Starts the engine once: the pool, the routine thread and the connection monitor. Null: the
  // defaults. Later calls change nothing until Close. A failure (invalid pool sizes) leaves the
  // engine not started and propagates.
  static void Init(const Config* config = nullptr);
  static void Init(const Config& config) { Init(&config); }
  // Init with the defaults unless started.
  static void CheckInitStatus();
  static bool IsInited();

  // Queues the action on the worker pool (starting the engine when needed). False when the
  // pool is stopped or its queue is full; the action is then not run.
  static bool RunTask(std::function<void()> action);

  // Whole seconds and milliseconds since 1970-01-01 00:00:00 UTC, rounded down.
  static int64_t GetCurrentSeconds();
  static int64_t GetCurrentMilliseconds();
  // The source of GetCurrentMilliseconds (milliseconds since 1970 UTC); null: the system
  // clock. Any thread.
  using ClockSource = std::function<int64_t()>;
  static void SetClockSource(ClockSource source);

  // The TCP connection registry. A connecting connection is closed by the routine thread once
  // deadlineSeconds (on the clock above) has come.
  static void RegisterConnectingConnection(std::shared_ptr<TCPConnection> connection, int64_t deadlineSeconds);
  // Moves the connection from connecting to connected; true.
  static bool RegisterConnectedConnection(std::shared_ptr<TCPConnection> connection);
  static void UnregisterConnection(const std::shared_ptr<TCPConnection>& connection);
  // Closes every connected TCP connection (outside the lock, on a copy). Nothing before Init.
  static void StopAllConnections();

  // Stops the routine thread, then the pool (running or dropping its queue as configured).
  // Blocks until both have ended; not from a pool thread or the routine thread. Nothing when
  // not started. Init may start the engine again afterwards.
  static void Close();

  // Creates the connection monitor (on the main thread; from another thread it is posted
  // there). PlatformUninit does nothing.
  static void PlatformInit();
  static void PlatformUninit() {}

  // The values taken from the Config at Init (the defaults before).
  static int GlobalConnectTimeoutSeconds();
  static int GlobalQuestTimeoutSeconds();
  static int MaxPayloadSize();
  static bool CloseConnectionsWhenBackground();
  static std::shared_ptr<common::ErrorRecorder> GetErrorRecorder();

  // Close, then the copies back to the defaults and the system clock (the process reset).
  static void Reset();
};

}  // namespace com::tdnn
