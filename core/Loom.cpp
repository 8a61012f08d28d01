#include "core/Loom.h"

#include <chrono>
#include <thread>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ThreadPool.h"
#include "engine/Time.h"

namespace Lumora::GameFramework {

Loom* Loom::Current() {
  Initialize();
  return s_current.load();
}

void Loom::Initialize() {
  if (s_initialized || !engine::Application::IsPlaying()) return;
  s_initialized = true;
  engine::GameObject* go = engine::GameObject::Create("Loom");
  engine::SceneManager::DontDestroyOnLoad(go);
  go->AddComponent<Loom>();
}

void Loom::QueueOnMainThread(std::shared_ptr<LoomBase> para, LoomCallBack action) {
  para->mAction = std::move(action);
  // Workers read the bridge without creating it; it exists since RunAsync made it.
  Loom* loom = s_initialized ? s_current.load() : Current();
  if (!loom) return;  // torn down: nothing will run it
  std::lock_guard lock(loom->m_actionsLock);
  loom->m_actions.push_back(std::move(para));
}

void Loom::QueueOnMainThread(std::shared_ptr<LoomBase> para, LoomCallBack action, float time) {
  if (time == 0.0f) {
    QueueOnMainThread(std::move(para), std::move(action));
    return;
  }
  para->mAction = std::move(action);
  Loom* loom = Current();
  if (!loom) return;
  std::lock_guard lock(loom->m_delayedLock);
  loom->m_delayed.push_back({engine::Time::GameTimeAsDouble() + time, std::move(para)});
}

void Loom::RunAsync(std::shared_ptr<LoomBase> para, LoomCallBack action) {
  para->mAction = std::move(action);
  Initialize();
  // Only the main thread increments, so the count never passes the cap.
  while (s_numThreads.load() >= maxThreads) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ++s_numThreads;
  engine::ThreadPool::Shared().Post([para = std::move(para)]() mutable { RunAction(std::move(para)); });
}

void Loom::RunAction(std::shared_ptr<LoomBase> para) {
  try {
    if (para->mAction) para->mAction(para.get());
  } catch (...) {
    // Work items report through their own queued results; a failure frees the slot.
  }
  --s_numThreads;
}

void Loom::WaitForWorkers() {
  while (s_numThreads.load() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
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

void Loom::Update() {
  {
    std::lock_guard lock(m_actionsLock);
    m_currentActions.clear();
    m_currentActions.swap(m_actions);
  }
  for (auto& para : m_currentActions) {
    if (para->mAction) para->mAction(para.get());
  }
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
  for (auto& item : m_currentDelayed) {
    if (item.Para->mAction) item.Para->mAction(item.Para.get());
  }
  m_currentDelayed.clear();
}

}  // namespace Lumora::GameFramework
