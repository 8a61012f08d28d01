// The bridge between the main thread and the thread pool: runs callbacks as
// work items (at most maxThreads at once, the rest wait in a queue) and runs
// callbacks that workers hand back on the main thread in a later frame (one
// that throws is logged and ends only itself).
//
// The callback is a parameter, kept with the item, never in the record: a
// record may be taken for the next item as soon as its result is handed
// back, while the worker that used it is still finishing.
#pragma once

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/ErrorCode.h"
#include "engine/Component.h"

namespace Lumora::GameFramework {

class LoomBase;
using LoomCallBack = std::function<void(LoomBase*)>;
// Main thread, for a work item whose callback threw: EXCEPTION and what it said.
using LoomFailedCallBack = std::function<void(LoomBase*, ErrorCode code, const std::string& msg)>;

// Callers derive from it to carry their inputs and results.
class LoomBase {
 public:
  virtual ~LoomBase() = default;
};

class Loom final : public engine::Behaviour {
 public:
  static constexpr int kMaxThreads = 10;
  static inline int maxThreads = kMaxThreads;

  struct DelayedQueueItem {
    double time;  // game time at which it is due
    std::shared_ptr<LoomBase> Para;
    LoomCallBack Action;
  };

  // Initialize(), then the live bridge (null once it was disabled at teardown).
  static Loom* Current();
  // Main thread: creates the bridge's scene object while the engine plays.
  static void Initialize();
  // Any thread. From the main thread it creates the bridge when there is
  // none; from another it uses the live one, and the callback is dropped
  // quietly when there is none (the engine is not playing).
  static void QueueOnMainThread(std::shared_ptr<LoomBase> para, LoomCallBack action);
  // Main thread: runs once `time` seconds of game time have passed.
  static void QueueOnMainThread(std::shared_ptr<LoomBase> para, LoomCallBack action, float time);
  // Main thread: runs the action on a worker; while maxThreads items run it
  // waits in the queue, which the bridge's update starts as slots free. When
  // the action throws, the failure is logged and handed back on the main
  // thread to onFailed (a work item that reports through its own queued
  // result gives its completion here, so that it always ends).
  static void RunAsync(std::shared_ptr<LoomBase> para, LoomCallBack action, LoomFailedCallBack onFailed = nullptr);

  // Work items running on the pool; WaitingCount more wait for a slot.
  static int NumThreads() { return s_numThreads.load(); }
  static size_t WaitingCount() { return s_waiting.size(); }
  // Main thread: blocks until every work item, the waiting ones included,
  // has finished.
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
  struct Item {
    std::shared_ptr<LoomBase> para;
    LoomCallBack action;
    LoomFailedCallBack onFailed;
  };
  struct QueuedAction {
    std::shared_ptr<LoomBase> para;
    LoomCallBack action;
  };

  static void Queue(Loom* loom, std::shared_ptr<LoomBase> para, LoomCallBack action);
  static void StartItem(Item item);
  static void StartWaiting();
  static void RunAction(Item item);
  // Main thread: a queued callback; one that throws is logged.
  static void RunHandedBack(const LoomCallBack& action, LoomBase* para);

  static inline std::atomic<int> s_numThreads{0};
  static inline std::atomic<Loom*> s_current{nullptr};
  static inline std::atomic<bool> s_initialized{false};
  // Main thread only.
  static inline std::deque<Item> s_waiting;

  std::mutex m_actionsLock;
  std::vector<QueuedAction> m_actions;
  std::vector<QueuedAction> m_currentActions;
  std::mutex m_delayedLock;
  std::vector<DelayedQueueItem> m_delayed;
  std::vector<DelayedQueueItem> m_currentDelayed;
};

}  // namespace Lumora::GameFramework
