// An argument for calls into Lua (LuaFunction::Call, LuaEventMgr::CallFunc)
// that crosses as the exported API's results do: the box of its exported
// class (a shared_ptr<T> of a bound T, a list, a map), an opaque box for a
// type that is not exported, nil for none. Plain arguments cross as Marshal
// pushes them; this is for native objects.
#pragma once

#include <any>
#include <memory>
#include <utility>

#include "luabind/Convert.h"

namespace cobalt::lua {

struct ExportedArg {
  std::any value;
};

template <typename T>
ExportedArg Exported(std::shared_ptr<T> value) {
  return ExportedArg{std::any(std::move(value))};
}

template <>
struct Marshal<ExportedArg> {
  static void Push(lua_State* L, const ExportedArg& arg) { Convert<std::any>::Push(L, arg.value); }
};

}  // namespace cobalt::lua
