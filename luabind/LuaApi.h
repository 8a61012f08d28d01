// The LuaJIT C interface, included in one place so that the rest of the
// binding layer sees the same declarations and the few LuaJIT extras.
#pragma once

#include <lua.hpp>

namespace cobalt::lua {

// LuaJIT's type tag for FFI data (boxed 64-bit integers among them); the
// Lua 5.1 headers do not name it.
inline constexpr int kTypeCData = 10;

}  // namespace cobalt::lua
