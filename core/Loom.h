// The bridge between the main thread and the thread pool: runs callbacks as
// work items (at most maxThreads at once) and runs callbacks that workers
// hand back on the main thread in a later frame.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/Component.h"

namespace Lumora::GameFramework {

class LoomBase;
using LoomCallBack = std::function<void(LoomBase*)>;

// Callers derive from it to carry their inputs and results.
class LoomBase {
 public:
  virtual ~LoomBase() = default;
  LoomCallBack mAction;
};

class Loom final : public engine::Behaviour {
 public:
  static constexpr int kMaxThreads = 10;
  static inline int maxThreads = kMaxThreads;

  struct DelayedQueueItem {
    double time;  // game time at which it is due
    std::shared_ptr<LoomBase> Para;
  };

  // Initialize(), then the live bridge (null once it was disabled at teardown).
  static Loom* Current();
  static void Initialize();
  // Any thread once the bridge exists; dropped quietly when there is none.
  static void QueueOnMainThread(std::shared_ptr<LoomBase> para, LoomCallBack action);
  // Main thread: runs once `time` seconds of game time have passed.
  static void QueueOnMainThread(std::shared_ptr<LoomBase> para, LoomCallBack action, float time);
  // Main thread: blocks, sleeping 1 ms at a time, while maxThreads items are out.
  static void RunAsync(std::shared_ptr<LoomBase> para, LoomCallBack action);

  static int NumThreads() { return s_numThreads.load(); }
  // Blocks until every work item has finished.
  static void WaitForWorkers();
  // Process end: waits for the work items, then drains and joins the worker
  // pool, so the static teardown finds no worker. Safe to call more than
  // once; a later RunAsync starts the pool again.
  static void Shutdown();
  // For a host that starts a fresh engine in the same process (tests).
  static void ResetAfterTeardown();

 protected:
  void Awake() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  static void RunAction(std::shared_ptr<LoomBase> para);

  static inline std::atomic<int> s_numThreads{0};
  static inline std::atomic<Loom*> s_current{nullptr};
  static inline bool s_initialized = false;

  std::mutex m_actionsLock;
  std::vector<std::shared_ptr<LoomBase>> m_actions;
  std::vector<std::shared_ptr<LoomBase>> m_currentActions;
  std::mutex m_delayedLock;
  std::vector<DelayedQueueItem> m_delayed;
  std::vector<DelayedQueueItem> m_currentDelayed;
};

}  // namespace Lumora::GameFramework
