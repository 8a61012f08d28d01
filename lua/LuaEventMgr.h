// The registry from event ids to Lua handlers: the only path by which native
// code raises events in the scripts. One handler per id; the first wins.
#pragma once

#include <any>
#include <map>
#include <memory>

#include "core/Singleton.h"
#include "lua/LuaEventDefine.h"
#include "lua/LuaFunction.h"

namespace Lumora::GameFramework {

class LuaEventMgr : public Singleton<LuaEventMgr> {
 public:
  // Ignored without a message when the id already has a handler.
  void RegisterFunc(LuaEventDefine eventid, std::shared_ptr<LuaFunction> func);
  std::shared_ptr<LuaFunction> GetFunc(LuaEventDefine eventid) const;
  void RemoveAllListeners() { m_functions.clear(); }

  // Calls the live handler with the arguments in order; nothing without one.
  // A failure inside the handler comes back to the raiser as an exception.
  template <typename... Args>
  void CallFunc(LuaEventDefine eventid, const Args&... args) {
    static_assert(sizeof...(Args) <= 8, "events carry at most eight arguments");
    if (auto f = GetFunc(eventid); IsLive(f)) f->Call(args...);
  }

  // The handler's first result; empty (or T's default) without a handler.
  std::any InvokeFunc(LuaEventDefine eventid);
  template <typename T, typename... Args>
  T InvokeFunc(LuaEventDefine eventid, const Args&... args) {
    static_assert(sizeof...(Args) <= 2, "invocations carry at most two arguments");
    auto f = GetFunc(eventid);
    if (!IsLive(f)) return T{};
    std::any result = f->Invoke(args...);
    if (const T* value = std::any_cast<T>(&result)) return *value;
    return T{};
  }

 private:
  std::map<LuaEventDefine, std::shared_ptr<LuaFunction>> m_functions;
};

}  // namespace Lumora::GameFramework
