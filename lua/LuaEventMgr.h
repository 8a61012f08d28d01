// The registry from event ids to Lua handlers: the only path by which native
// code raises events in the scripts. One handler per id; the first wins.
//
// A failure inside a handler stays here: it is logged with its traceback and
// the raiser carries on (an invoke then answers its default). Raisers are
// engine callbacks and module passes (the state's close on LUA_STOP, the
// cache clearing after LOW_MEMORY, the shutdown after APPLICATION_QUIT) that
// must run to their end whatever a script does.
#pragma once

#include <any>
#include <exception>
#include <map>
#include <memory>
#include <vector>

#include "core/Singleton.h"
#include "lua/LuaEventDefine.h"
#include "luabind/LuaFunction.h"

namespace Lumora::GameFramework {

class LuaEventMgr : public Singleton<LuaEventMgr> {
 public:
  // Ignored without a message when the id already has a live handler.
  void RegisterFunc(LuaEventDefine eventid, std::shared_ptr<LuaFunction> func);
  std::shared_ptr<LuaFunction> GetFunc(LuaEventDefine eventid) const;
  void RemoveAllListeners();

  // Calls the live handler with the arguments in order; nothing without one.
  template <typename... Args>
  void CallFunc(LuaEventDefine eventid, const Args&... args) {
    static_assert(sizeof...(Args) <= 8, "events carry at most eight arguments");
    LuaFunction* f = Find(eventid);
    if (!f) return;
    const Running running(*this);
    try {
      f->Call(args...);
    } catch (...) {
      LogFailure(eventid, std::current_exception());
    }
  }

  // The handler's first result; empty without a handler or when it failed.
  std::any InvokeFunc(LuaEventDefine eventid);
  // The first result as T; T's default without a handler or when it failed.
  template <typename T, typename... Args>
  T InvokeFunc(LuaEventDefine eventid, const Args&... args) {
    static_assert(sizeof...(Args) <= 2, "invocations carry at most two arguments");
    LuaFunction* f = Find(eventid);
    if (!f) return T{};
    const Running running(*this);
    try {
      return f->InvokeAs<T>(args...);
    } catch (...) {
      LogFailure(eventid, std::current_exception());
    }
    return T{};
  }

 private:
  // Ids of the table (1 to 907) are looked up by index; others by key.
  static constexpr int kTableSize = 1024;

  // While any handler runs, handlers dropped from the table (its own call
  // may empty the table or replace its slot: a stop or restart from inside
  // it) are kept until the outermost call has returned, so that every call
  // finishes on its handler. Costs a counter, not a reference count.
  class Running {
   public:
    explicit Running(LuaEventMgr& events) : m_events(events) { ++m_events.m_running; }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;
    ~Running() {
      if (--m_events.m_running == 0 && !m_events.m_dropped.empty()) m_events.ReleaseDropped();
    }

   private:
    LuaEventMgr& m_events;
  };

  std::shared_ptr<LuaFunction>* Slot(LuaEventDefine eventid, bool create);
  // The live handler, or null.
  LuaFunction* Find(LuaEventDefine eventid) const {
    const auto id = static_cast<size_t>(static_cast<int>(eventid));
    if (id >= static_cast<size_t>(kTableSize)) return FindOther(eventid);
    if (id >= m_table.size()) return nullptr;
    const std::shared_ptr<LuaFunction>& f = m_table[id];
    return IsLive(f) ? f.get() : nullptr;
  }
  LuaFunction* FindOther(LuaEventDefine eventid) const;
  // Takes a handler out of the table, keeping it while a call runs.
  void Drop(std::shared_ptr<LuaFunction>& slot);
  void ReleaseDropped();
  static void LogFailure(LuaEventDefine eventid, std::exception_ptr error);

  // The map from ids to handlers, in two parts.
  std::vector<std::shared_ptr<LuaFunction>> m_table;
  std::map<LuaEventDefine, std::shared_ptr<LuaFunction>> m_others;
  int m_running = 0;
  std::vector<std::shared_ptr<LuaFunction>> m_dropped;
};

}  // namespace Lumora::GameFramework
