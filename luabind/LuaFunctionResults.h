// Invokes of a LuaFunction that read two results (a kingdom's name and flag,
// a kingdom's origin): the first two results go into two out values, each
// its type's default for nil or none, both when the handle is absent. A
// native body (LuaFunction::FromNative) answers with a std::pair<R1, R2>.
// A Lua error comes back as cobalt::lua::LuaException.
#pragma once

#include <any>
#include <utility>

#include "luabind/LuaFunction.h"
#include "luabind/Reference.h"
#include "luabind/Stack.h"

namespace Lumora::GameFramework {

template <typename R1, typename R2, typename... Args>
void InvokeAs2(const LuaFunction& f, R1& first, R2& second, const Args&... args) {
  static_assert(sizeof...(Args) <= 8, "calls carry at most eight arguments");
  first = R1{};
  second = R2{};
  if (!f.IsAlive()) return;
  if (!f.cobalt::lua::Function::IsAlive()) {
    // Alive without a Lua function: a native body.
    const std::any result = f.Invoke(args...);
    if (const auto* pair = std::any_cast<std::pair<R1, R2>>(&result)) {
      first = pair->first;
      second = pair->second;
    }
    return;
  }
  cobalt::lua::detail::ProtectedCall call(*f.Anchor(), static_cast<int>(sizeof...(Args)) + 2);
  lua_State* L = call.L();
  lua_rawgeti(L, LUA_REGISTRYINDEX, f.Ref());
  (cobalt::lua::Marshal<std::decay_t<Args>>::Push(L, args), ...);
  call.Run(static_cast<int>(sizeof...(Args)), 2);
  first = cobalt::lua::GetOrDefault<R1>(L, -2);
  second = cobalt::lua::GetOrDefault<R2>(L, -1);
}

}  // namespace Lumora::GameFramework
