// The check behind the cmsgpack fuzz target and its replay test: arbitrary bytes through
// cmsgpack.unpack and unpack_one. Failing is fine when it is a Lua error naming the function;
// what unpacks must, once packed, pack and unpack again to the same size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "lua/modules/LuaCModules.h"

namespace lua_testing {

inline std::string CheckCmsgpack(const uint8_t* data, size_t size) {
  static constexpr char kCheck[] = R"(
    local cmsgpack, s = ...
    local function named(ok, message, fn)
      if ok then return nil end
      if type(message) ~= "string" or not message:find("'cmsgpack." .. fn .. "'", 1, true) then
        return "unexpected error from " .. fn .. ": " .. tostring(message)
      end
      return ""
    end
    local okOne, messageOne = pcall(cmsgpack.unpack_one, s, math.floor(#s / 3))
    local problem = named(okOne, messageOne, "unpack_one")
    if problem and problem ~= "" then return problem end
    local function collect(ok, ...) return ok, select("#", ...), {...} end
    local ok, n, values = collect(pcall(cmsgpack.unpack, s))
    if not ok then return named(false, values[1], "unpack") end
    if n == 0 then return "" end
    local packed, first = pcall(function() return cmsgpack.pack(unpack(values, 1, n)) end)
    if not packed then return "" end  -- more values than one call takes
    -- The first packing may turn tables past the nesting limit into nil, which then drops out
    -- of an array or fails as a map key; once through, what packs must pack alike.
    local ok2, second = pcall(function() return cmsgpack.pack(cmsgpack.unpack(first)) end)
    if not ok2 then
      if tostring(second):find("nil or NaN map key", 1, true) then return "" end
      return "what was packed did not unpack: " .. tostring(second)
    end
    local third = cmsgpack.pack(cmsgpack.unpack(second))
    if #third ~= #second then return "packed again to " .. #third .. " bytes, not " .. #second end
    return ""
  )";
  lua_State* L = luaL_newstate();
  if (L == nullptr) return "no Lua state";
  luaL_openlibs(L);
  std::string problem;
  if (luaL_loadbuffer(L, kCheck, sizeof(kCheck) - 1, "=cmsgpack-check") != 0) {
    problem = lua_tostring(L, -1);
  } else {
    lua_pushcfunction(L, &luaopen_cmsgpack);
    lua_call(L, 0, 1);
    lua_pushlstring(L, reinterpret_cast<const char*>(data), size);
    if (lua_pcall(L, 2, 1, 0) != 0) {
      problem = std::string("check failed: ") + (lua_tostring(L, -1) ? lua_tostring(L, -1) : "?");
    } else if (lua_isstring(L, -1)) {
      problem = lua_tostring(L, -1);
    }
  }
  lua_close(L);
  return problem;
}

}  // namespace lua_testing
