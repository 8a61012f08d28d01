#include "net/rpc/TaskThreadPool.h"

#include <chrono>
#include <climits>
#include <cmath>
#include <deque>
#include <mutex>
#include <semaphore>
#include <thread>

#include "net/rpc/ArgumentErrors.h"
#include "net/rpc/ThreadName.h"

namespace com::tdnn::common {

class TaskThreadPool::TaskThreadPoolCore {
 public:
  TaskThreadPoolCore(bool background, int tempLatencySeconds)
      : backgroundThread(background), tempThreadLatencySeconds(tempLatencySeconds) {}

  void NormalLoop();
  void TempLoop();

  // Guards everything but the semaphores and the constants.
  mutable std::mutex mutex;
  const bool backgroundThread;
  int normalThreadCount = 0;
  int tempThreadCount = 0;
  int busyThreadCount = 0;
  bool stopped = false;
  // One release per queued task; Close releases once per possible worker.
  std::counting_semaphore<INT_MAX> semaphore{0};
  // Only while a Close waits for foreground workers.
  std::shared_ptr<std::binary_semaphore> quitSemaphore;
  std::deque<std::shared_ptr<ITask>> taskQueue;
  const int tempThreadLatencySeconds;
  std::shared_ptr<ErrorRecorder> errorRecorder;

 private:
  // Under the lock. The last worker to end gives the quit signal.
  void EndWorker(WorkerKind kind);
  void RunTask(const std::shared_ptr<ITask>& task);
  // With the mutex held: the next queued task, counted busy, or null.
  std::shared_ptr<ITask> TakeTask();
  // Runs a taken task, drops it (its captures go before the count does) and
  // counts its worker idle again.
  void RunTaken(std::shared_ptr<ITask> task);
};

void TaskThreadPool::TaskThreadPoolCore::EndWorker(WorkerKind kind) {
  if (kind == WorkerKind::Normal) {
    if (--normalThreadCount != 0) return;
  } else {
    --tempThreadCount;
    if (normalThreadCount != 0) return;
  }
  if (tempThreadCount == 0 && stopped && !backgroundThread && quitSemaphore) {
    quitSemaphore->release();
  }
}

void TaskThreadPool::TaskThreadPoolCore::RunTask(const std::shared_ptr<ITask>& task) {
  try {
    task->Run();
  } catch (...) {
    std::shared_ptr<ErrorRecorder> recorder;
    {
      std::lock_guard lock(mutex);
      recorder = errorRecorder;
    }
    if (recorder) {
      WithCurrentException([&](const std::exception& e) {
        try {
          recorder->RecordError(e);
        } catch (...) {
          // A failing recorder must not end the worker.
        }
      });
    }
  }
}

std::shared_ptr<TaskThreadPool::ITask> TaskThreadPool::TaskThreadPoolCore::TakeTask() {
  if (taskQueue.empty()) return nullptr;
  std::shared_ptr<ITask> task = std::move(taskQueue.front());
  taskQueue.pop_front();
  ++busyThreadCount;
  return task;
}

void TaskThreadPool::TaskThreadPoolCore::RunTaken(std::shared_ptr<ITask> task) {
  RunTask(task);
  task.reset();
  std::lock_guard lock(mutex);
  --busyThreadCount;
}

void TaskThreadPool::TaskThreadPoolCore::NormalLoop() {
  for (;;) {
    semaphore.acquire();
    std::shared_ptr<ITask> task;
    {
      std::lock_guard lock(mutex);
      task = TakeTask();
      if (!task) {
        if (!stopped) continue;
        EndWorker(WorkerKind::Normal);
        return;
      }
    }
    RunTaken(std::move(task));
  }
}

void TaskThreadPool::TaskThreadPoolCore::TempLoop() {
  using Clock = std::chrono::steady_clock;
  int64_t budget = tempThreadLatencySeconds;
  Clock::time_point lastActivity = Clock::now();
  for (;;) {
    (void)semaphore.try_acquire_for(std::chrono::milliseconds(std::max<int64_t>(budget, 0) * 1000));
    std::shared_ptr<ITask> task;
    {
      std::lock_guard lock(mutex);
      task = TakeTask();
      if (!task) {
        if (stopped) {
          EndWorker(WorkerKind::Temp);
          return;
        }
        // The whole time since the last task, every time: the budget only falls.
        const double idle = std::chrono::duration<double>(Clock::now() - lastActivity).count();
        budget -= std::llround(idle);
        if (budget <= 0) {
          EndWorker(WorkerKind::Temp);
          return;
        }
        continue;
      }
    }
    RunTaken(std::move(task));
    lastActivity = Clock::now();
  }
}

// ---- TaskThreadPool -------------------------------------------------------------------------

namespace {

std::mutex g_starterLock;
TaskThreadPool::ThreadStarter g_starter;

}  // namespace

void TaskThreadPool::SetThreadStarter(ThreadStarter starter) {
  std::lock_guard lock(g_starterLock);
  g_starter = std::move(starter);
}

void TaskThreadPool::StartThread(const std::string& name, std::function<void()> body) {
  ThreadStarter starter;
  {
    std::lock_guard lock(g_starterLock);
    starter = g_starter;
  }
  if (starter) {
    starter(name, std::move(body));
    return;
  }
  std::thread([name, body = std::move(body)] {
    SetCurrentThreadName(name);
    body();
  }).detach();
}

TaskThreadPool::TaskThreadPool(int initThreadCount, int perfectThreadCount, int maxThreadCount,
                               int maxQueueLengthLimitation, int tempLatencySeconds,
                               bool usingBackGroundThread)
    : m_perfectCount(perfectThreadCount),
      m_maxCount(maxThreadCount),
      m_maxQueueLength(maxQueueLengthLimitation) {
  if (initThreadCount < 0) {
    throw ArgumentException("Param initThreadCount is less than Zero.", "initThreadCount");
  }
  if (maxThreadCount <= 0) {
    throw ArgumentException("Param maxThreadCount is less than or equal to Zero.",
                            "maxThreadCount");
  }
  if (perfectThreadCount < initThreadCount) {
    throw ArgumentOutOfRangeException("Param perfectThreadCount is less than initThreadCount",
                                      "perfectThreadCount");
  }
  if (maxThreadCount < perfectThreadCount) {
    throw ArgumentOutOfRangeException("Param maxThreadCount is less than perfectThreadCount",
                                      "maxThreadCount");
  }
  m_core = std::make_shared<TaskThreadPoolCore>(usingBackGroundThread, tempLatencySeconds);
  m_core->errorRecorder = defaultErrorRecorder;
  try {
    for (int i = 0; i < initThreadCount; ++i) {
      {
        std::lock_guard lock(m_core->mutex);
        ++m_core->normalThreadCount;
      }
      StartWorker(WorkerKind::Normal);
    }
  } catch (...) {
    // The workers already started must not wait for a pool that never was.
    Close(true);
    throw;
  }
}

TaskThreadPool::~TaskThreadPool() { Close(false); }

void TaskThreadPool::StartWorker(WorkerKind kind) {
  std::shared_ptr<TaskThreadPoolCore> core = m_core;
  try {
    if (kind == WorkerKind::Normal) {
      StartThread(kNormalWorkerName, [core] { core->NormalLoop(); });
    } else {
      StartThread(kTempWorkerName, [core] { core->TempLoop(); });
    }
  } catch (...) {
    std::lock_guard lock(core->mutex);
    --(kind == WorkerKind::Normal ? core->normalThreadCount : core->tempThreadCount);
    throw;
  }
}

void TaskThreadPool::SetErrorRecorder(std::shared_ptr<ErrorRecorder> recorder) {
  std::lock_guard lock(m_core->mutex);
  m_core->errorRecorder = std::move(recorder);
}

bool TaskThreadPool::Wakeup(std::function<void()> action) {
  if (!action) return false;
  return Wakeup(std::make_shared<ActionTask>(std::move(action)));
}

bool TaskThreadPool::Wakeup(std::shared_ptr<ITask> task) {
  if (!task) return false;
  TaskThreadPoolCore& core = *m_core;
  bool start = false;
  WorkerKind kind = WorkerKind::Normal;
  {
    std::lock_guard lock(core.mutex);
    if (core.stopped) return false;
    if (m_maxQueueLength > 0 && static_cast<int>(core.taskQueue.size()) >= m_maxQueueLength) {
      return false;
    }
    core.taskQueue.push_back(std::move(task));
    const int queued = static_cast<int>(core.taskQueue.size());
    const int workers = core.normalThreadCount + core.tempThreadCount;
    if (queued + core.busyThreadCount >= workers) {
      if (core.normalThreadCount < m_perfectCount) {
        ++core.normalThreadCount;
        start = true;
      } else if (workers < m_maxCount) {
        ++core.tempThreadCount;
        kind = WorkerKind::Temp;
        start = true;
      }
    }
  }
  if (start) {
    try {
      StartWorker(kind);
    } catch (...) {
      // The task stays queued; a worker that is alive may still take it.
      core.semaphore.release();
      throw;
    }
  }
  core.semaphore.release();
  return true;
}

void TaskThreadPool::Close(bool dropAllTasks) {
  if (!m_core) return;
  TaskThreadPoolCore& core = *m_core;
  std::shared_ptr<std::binary_semaphore> quit;
  {
    std::lock_guard lock(core.mutex);
    if (core.stopped) return;
    if (dropAllTasks) core.taskQueue.clear();
    if (!core.backgroundThread && core.normalThreadCount + core.tempThreadCount > 0) {
      core.quitSemaphore = std::make_shared<std::binary_semaphore>(0);
      quit = core.quitSemaphore;
    }
    core.stopped = true;
  }
  core.semaphore.release(m_maxCount);
  if (quit) {
    quit->acquire();
    std::lock_guard lock(core.mutex);
    core.quitSemaphore.reset();
  }
}

int TaskThreadPool::NormalThreadCount() const {
  std::lock_guard lock(m_core->mutex);
  return m_core->normalThreadCount;
}

int TaskThreadPool::TempThreadCount() const {
  std::lock_guard lock(m_core->mutex);
  return m_core->tempThreadCount;
}

int TaskThreadPool::BusyThreadCount() const {
  std::lock_guard lock(m_core->mutex);
  return m_core->busyThreadCount;
}

int TaskThreadPool::QueueLength() const {
  std::lock_guard lock(m_core->mutex);
  return static_cast<int>(m_core->taskQueue.size());
}

bool TaskThreadPool::Stopped() const {
  std::lock_guard lock(m_core->mutex);
  return m_core->stopped;
}

}  // namespace com::tdnn::common
