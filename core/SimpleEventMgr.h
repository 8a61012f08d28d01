// A process-wide table from EventDefine values to actions, the one helper that
// other threads may reach: creation is guarded by a static lock, the table by
// the instance's lock, and an action runs after that lock is released.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <unordered_map>

namespace Lumora::GameFramework {

enum class EventDefine : int32_t {
  SCREEN_REAL_RESOLUTION_CHANGE = 0,
};

class SimpleEventMgr {
 public:
  // Equal when the values are equal; the hash is the value itself.
  struct EventDefineComparer {
    size_t operator()(EventDefine e) const { return static_cast<size_t>(static_cast<int32_t>(e)); }
    bool operator()(EventDefine a, EventDefine b) const { return a == b; }
  };

  static SimpleEventMgr& Instance();

  // Runs the action registered for the event, if any, outside the lock, so the
  // action may use the table itself.
  void CallFunc(EventDefine eventid);

  // Registration for the code that listens to an event; one action per event, a
  // later one replacing it. An empty action removes the entry.
  void RegisterFunc(EventDefine eventid, std::function<void()> action);
  void RemoveFunc(EventDefine eventid);

  SimpleEventMgr(const SimpleEventMgr&) = delete;
  SimpleEventMgr& operator=(const SimpleEventMgr&) = delete;

 private:
  SimpleEventMgr();

  static std::atomic<SimpleEventMgr*> m_Instance;
  static std::mutex m_Lock;

  std::mutex m_actionsLock;
  std::unordered_map<EventDefine, std::function<void()>, EventDefineComparer, EventDefineComparer> m_actions;
};

}  // namespace Lumora::GameFramework
