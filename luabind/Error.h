// Error bridging between Lua and C++. A Lua error raised inside a protected
// call comes back to C++ as LuaException (message and traceback apart); a
// C++ exception inside a native function becomes a Lua error once every C++
// local of that call is gone.
#pragma once

#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>

#include "luabind/LuaApi.h"

namespace cobalt::lua {

class LuaException : public std::runtime_error {
 public:
  LuaException(const std::string& message, std::string traceback = {})
      : std::runtime_error(message), m_traceback(std::move(traceback)) {}
  // "stack traceback:" and its lines; empty when the error had no Lua frames.
  const std::string& Traceback() const { return m_traceback; }
  // The message, a line break and the traceback, as logs show it.
  std::string Describe() const {
    return m_traceback.empty() ? std::string(what()) : std::string(what()) + "\n" + m_traceback;
  }

 private:
  std::string m_traceback;
};

// A value from Lua that a native function cannot take (wrong type, out of range).
class ArgumentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The same for one argument position: "bad argument #n (detail)". Setters
// name their property in place of the position.
class BadArgument : public ArgumentError {
 public:
  BadArgument(int index, const std::string& detail)
      : ArgumentError("bad argument #" + std::to_string(index) + " (" + detail + ")"), m_detail(detail) {}
  const std::string& Detail() const { return m_detail; }

 private:
  std::string m_detail;
};

namespace detail {

inline constexpr std::string_view kTracebackMarker = "\nstack traceback:";

// The message handler of every protected call: the error object as text
// followed by LuaJIT's traceback of the failing frames. An error that crossed
// a native boundary already carries the traceback of the innermost failure
// (Protect, Guard); it passes as it is, so a failure that unwinds through many
// native calls carries one traceback, not one more per call.
inline int TracebackHandler(lua_State* L) {
  size_t len = 0;
  const char* msg = lua_type(L, 1) == LUA_TSTRING ? lua_tolstring(L, 1, &len) : nullptr;
  if (msg && std::string_view(msg, len).find(kTracebackMarker) != std::string_view::npos) {
    lua_settop(L, 1);
    return 1;
  }
  msg = lua_tostring(L, 1);
  if (!msg) {
    if (luaL_callmeta(L, 1, "__tostring") && lua_isstring(L, -1)) {
      msg = lua_tostring(L, -1);
    } else {
      msg = lua_pushfstring(L, "(error object is a %s value)", luaL_typename(L, 1));
    }
  }
  luaL_traceback(L, L, msg, 1);
  return 1;
}

// Splits what TracebackHandler produced; an error object that did not pass
// through it (memory errors, errors inside the handler) is all message.
inline LuaException MakeException(lua_State* L, int status) {
  size_t len = 0;
  const char* s = lua_tolstring(L, -1, &len);
  std::string text = s ? std::string(s, len)
                       : (status == LUA_ERRMEM ? std::string("not enough memory") : std::string("unknown Lua error"));
  // The last marker starts the traceback: a message may quote one of its own.
  size_t at = text.rfind(kTracebackMarker);
  if (at == std::string::npos) return LuaException(text);
  return LuaException(text.substr(0, at), text.substr(at + 1));
}

// Runs a native function body. A C++ exception is turned into a Lua error
// with the caller's position, raised after the exception object is gone.
// LuaJIT's own errors are foreign exceptions: they pass through untouched.
template <typename Body>
int Protect(lua_State* L, Body&& body) {
  try {
    return body();
  } catch (const LuaException& e) {
    // A nested Lua failure carries its own traceback on, inside the message.
    const std::string text = e.Describe();
    lua_pushlstring(L, text.data(), text.size());
  } catch (const std::exception& e) {
    luaL_where(L, 1);
    lua_pushstring(L, e.what());
    lua_concat(L, 2);
  }
  return lua_error(L);
}

}  // namespace detail
}  // namespace cobalt::lua
