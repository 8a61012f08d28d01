// The RPC library's own pool of worker threads: every callback and deferred piece of work of
// the RPC and chat clients runs here (ClientEngine::RunTask). It keeps a few permanent
// ("normal") workers, adds normal and then temporary workers as tasks pile up, lets a
// temporary worker end once its idle budget is spent (the budget is never refilled), may bound
// its queue, and at Close either runs or drops what is still queued.
//
// Foreground workers make Close wait until the last of them has ended; background workers
// (chosen when queued tasks are to be dropped) are not waited for: one still running a task
// when Close returns ends quietly when it next looks for work, as the state it shares with the
// pool outlives the pool object. Close must not be called from a worker.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "net/rpc/ErrorRecorder.h"

namespace com::tdnn::common {

class TaskThreadPool {
 public:
  class ITask {
   public:
    virtual ~ITask() = default;
    virtual void Run() = 0;
  };

  class ActionTask final : public ITask {
   public:
    explicit ActionTask(std::function<void()> action) : m_action(std::move(action)) {}
    void Run() override {
      if (m_action) m_action();
    }

   private:
    std::function<void()> m_action;
  };

  // The state shared with the workers (defined in the source).
  class TaskThreadPoolCore;

  static constexpr const char* kNormalWorkerName = "TDNN.ThreadPool.NormalWorker";
  static constexpr const char* kTempWorkerName = "TDNN.ThreadPool.TempWorker";

  // The recorder a new pool starts with; none by default.
  static inline std::shared_ptr<ErrorRecorder> defaultErrorRecorder;

  // Starts a thread named `name` running `body`, detached. Throws (std::system_error) when the
  // thread cannot be started. Replaceable so that tests can refuse threads.
  using ThreadStarter = std::function<void(const std::string& name, std::function<void()> body)>;
  static void SetThreadStarter(ThreadStarter starter);  // null: the real one
  static void StartThread(const std::string& name, std::function<void()> body);

  // Checks, in this order: initThreadCount below 0 (ArgumentException), maxThreadCount 0 or
  // below (ArgumentException), perfectThreadCount below initThreadCount and maxThreadCount
  // below perfectThreadCount (ArgumentOutOfRangeException); then starts initThreadCount normal
  // workers. maxQueueLengthLimitation 0 or less: the queue is unbounded.
  TaskThreadPool(int initThreadCount, int perfectThreadCount, int maxThreadCount,
                 int maxQueueLengthLimitation, int tempLatencySeconds, bool usingBackGroundThread);
  // Close(false).
  ~TaskThreadPool();
  TaskThreadPool(const TaskThreadPool&) = delete;
  TaskThreadPool& operator=(const TaskThreadPool&) = delete;

  void SetErrorRecorder(std::shared_ptr<ErrorRecorder> recorder);

  // True when the task was queued; false for no task, a stopped pool or a full queue. May
  // start a worker first; when that thread cannot be started the count raised for it is
  // lowered again, the task stays queued and the failure propagates.
  bool Wakeup(std::shared_ptr<ITask> task);
  bool Wakeup(std::function<void()> action);

  // Stops the pool: nothing more is accepted; queued tasks are dropped when dropAllTasks is
  // set, else the workers run them. With foreground workers, waits until every worker has
  // ended. A second Close returns at once.
  void Close(bool dropAllTasks);

  // What the pool holds now, for tests and diagnostics.
  int NormalThreadCount() const;
  int TempThreadCount() const;
  int BusyThreadCount() const;
  int QueueLength() const;
  bool Stopped() const;

 private:
  enum class WorkerKind { Normal, Temp };
  void StartWorker(WorkerKind kind);

  int m_perfectCount;
  int m_maxCount;
  int m_maxQueueLength;
  std::shared_ptr<TaskThreadPoolCore> m_core;
};

}  // namespace com::tdnn::common
