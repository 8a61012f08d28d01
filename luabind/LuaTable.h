// LuaTable: the handle native code holds to a Lua table (raw field access,
// calls of callable tables). Like LuaFunction it reads as absent once
// released or once its state has closed. Also the dynamic-value marshalling
// (std::any) that the object forms of calls and invokes use.
#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <string>

#include "luabind/Reference.h"
#include "luabind/Stack.h"

namespace Lumora::GameFramework {

using LuaTable = cobalt::lua::Table;

}  // namespace Lumora::GameFramework

namespace cobalt::lua {

// Pushes the value kinds native code stores in std::any; reads nil as empty,
// booleans, numbers (double), strings, boxed 64-bit integers, and tables and
// functions as handles (std::shared_ptr<Table> / std::shared_ptr<Function>).
template <>
struct Marshal<std::any> {
  static void Push(lua_State* L, const std::any& v);
  static std::any Get(lua_State* L, int index);
};

}  // namespace cobalt::lua
