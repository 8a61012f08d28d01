#include "core/SimpleEventMgr.h"

namespace Lumora::GameFramework {

std::atomic<SimpleEventMgr*> SimpleEventMgr::m_Instance{nullptr};
std::mutex SimpleEventMgr::m_Lock;

SimpleEventMgr::SimpleEventMgr() { m_actions.reserve(16); }

SimpleEventMgr& SimpleEventMgr::Instance() {
  SimpleEventMgr* instance = m_Instance.load(std::memory_order_acquire);
  if (!instance) {
    std::lock_guard<std::mutex> guard(m_Lock);
    instance = m_Instance.load(std::memory_order_relaxed);
    if (!instance) {
      // Lives for the rest of the process, as threads may reach it until the end.
      instance = new SimpleEventMgr();
      m_Instance.store(instance, std::memory_order_release);
    }
  }
  return *instance;
}

void SimpleEventMgr::CallFunc(EventDefine eventid) {
  std::function<void()> action;
  {
    std::lock_guard<std::mutex> guard(m_actionsLock);
    auto it = m_actions.find(eventid);
    if (it == m_actions.end()) return;
    action = it->second;
  }
  if (action) action();
}

void SimpleEventMgr::RegisterFunc(EventDefine eventid, std::function<void()> action) {
  std::lock_guard<std::mutex> guard(m_actionsLock);
  if (action) {
    m_actions[eventid] = std::move(action);
  } else {
    m_actions.erase(eventid);
  }
}

void SimpleEventMgr::RemoveFunc(EventDefine eventid) {
  std::lock_guard<std::mutex> guard(m_actionsLock);
  m_actions.erase(eventid);
}

}  // namespace Lumora::GameFramework
