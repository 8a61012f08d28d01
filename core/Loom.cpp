#include "core/Loom.h"

#include <fmt/format.h>

#include <chrono>
#include <exception>
#include <thread>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/MainThread.h"
#include "engine/Scene.h"
#include "engine/ThreadPool.h"
#include "engine/Time.h"

namespace Lumora::GameFramework {

Loom* Loom::Current() {
  Initialize();
  return s_current.load();
}

void Loom::Initialize() {
  engine::MainThread::Check("Loom::Initialize");
  // The bridge is an engine object: another thread never makes it.
  if (s_initialized.load() || !engine::MainThread::IsCurrent() || !engine::Application::IsPlaying()) return;
  s_initialized = true;
  engine::GameObject* go = engine::GameObject::Create("Loom");
  engine::SceneManager::DontDestroyOnLoad(go);
  go->AddComponent<Loom>();
}

void Loom::QueueOnMainThread(std::shared_ptr<LoomBase> para, LoomCallBack action) {
  Queue(engine::MainThread::IsCurrent() ? Current() : s_current.load(), std::move(para), std::move(action));
}

void Loom::Queue(Loom* loom, std::shared_ptr<LoomBase> para, LoomCallBack action) {
  if (!loom) return;  // torn down, or never made: nothing will run it
  std::lock_guard lock(loom->m_actionsLock);
  loom->m_actions.push_back({std::move(para), std::move(action)});
}

void Loom::QueueOnMainThread(std::shared_ptr<LoomBase> para, LoomCallBack action, float time) {
  if (time == 0.0f) {
    QueueOnMainThread(std::move(para), std::move(action));
    return;
  }
  Loom* loom = Current();
  if (!loom) return;
  std::lock_guard lock(loom->m_delayedLock);
  loom->m_delayed.push_back({engine::Time::GameTimeAsDouble() + time, std::move(para), std::move(action)});
}

void Loom::RunAsync(std::shared_ptr<LoomBase> para, LoomCallBack action, LoomFailedCallBack onFailed) {
  Initialize();
  Item item{std::move(para), std::move(action), std::move(onFailed)};
  // Earlier waiting items go first; the frame never waits for a slot.
  StartWaiting();
  if (s_waiting.empty() && s_numThreads.load() < maxThreads) {
    StartItem(std::move(item));
  } else {
    s_waiting.push_back(std::move(item));
  }
}

void Loom::StartItem(Item item) {
  // Only the main thread increments, so the count never passes the cap.
  ++s_numThreads;
  engine::ThreadPool::Shared().Post([item = std::move(item)]() mutable { RunAction(std::move(item)); });
}

void Loom::StartWaiting() {
  while (!s_waiting.empty() && s_numThreads.load() < maxThreads) {
    Item item = std::move(s_waiting.front());
    s_waiting.pop_front();
    StartItem(std::move(item));
  }
}

void Loom::RunAction(Item item) {
  std::string failure;
  try {
    if (item.action) item.action(item.para.get());
  } catch (const std::exception& e) {
    failure = e.what();
    if (failure.empty()) failure = "exception";
  } catch (...) {
    failure = "unknown exception";
  }
  if (!failure.empty()) {
    // Logged and reported on the main thread: log listeners and the work's
    // completion are main-thread code.
    Queue(s_current.load(), item.para, [failure, onFailed = std::move(item.onFailed)](LoomBase* para) {
      engine::Debug::LogError("Loom: a work item failed: " + failure);
      if (onFailed) onFailed(para, ErrorCode::EXCEPTION, failure);
    });
  }
  item = {};  // the callbacks go before the slot is freed
  --s_numThreads;
}

void Loom::WaitForWorkers() {
  for (;;) {
    StartWaiting();
    if (s_waiting.empty() && s_numThreads.load() == 0) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

void Loom::Shutdown() {
  WaitForWorkers();
  engine::ThreadPool::Shared().Shutdown();
}

void Loom::ResetAfterTeardown() {
  WaitForWorkers();
  s_initialized = false;
  s_current = nullptr;
}

void Loom::Awake() {
  s_current = this;
  s_initialized = true;
}

void Loom::OnDisable() {
  Loom* self = this;
  s_current.compare_exchange_strong(self, nullptr);
}

void Loom::OnDestroy() {
  // Workers may still be queueing to this bridge; let them finish first.
  WaitForWorkers();
}

void Loom::RunHandedBack(const LoomCallBack& action, LoomBase* para) {
  // One that throws must not cost the rest of the frame theirs: each may be
  // a work's only completion.
  try {
    if (action) action(para);
  } catch (const std::exception& e) {
    engine::Debug::LogException(fmt::format("Loom: a main-thread callback failed: {}", e.what()));
  } catch (...) {
    engine::Debug::LogException("Loom: a main-thread callback failed: unknown exception");
  }
}

void Loom::Update() {
  StartWaiting();
  {
    std::lock_guard lock(m_actionsLock);
    m_currentActions.clear();
    m_currentActions.swap(m_actions);
  }
  for (auto& queued : m_currentActions) RunHandedBack(queued.action, queued.para.get());
  m_currentActions.clear();

  const double now = engine::Time::GameTimeAsDouble();
  {
    std::lock_guard lock(m_delayedLock);
    m_currentDelayed.clear();
    std::erase_if(m_delayed, [&](DelayedQueueItem& item) {
      if (item.time > now) return false;
      m_currentDelayed.push_back(std::move(item));
      return true;
    });
  }
  for (auto& item : m_currentDelayed) RunHandedBack(item.Action, item.Para.get());
  m_currentDelayed.clear();
}

}  // namespace Lumora::GameFramework
