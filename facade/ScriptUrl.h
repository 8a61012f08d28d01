// A URL from a script. The HTTP and WebSocket clients read a URL as a C string, so
// "http://host/a\0b" would ask for "http://host/a": like a file path (cobalt::lua::FilePath),
// a URL holding a NUL byte is refused when it is read from Lua, before any request is made.
// Native callers pass plain strings.
#pragma once

#include <string>
#include <utility>

#include <fmt/format.h>

#include "luabind/Convert.h"
#include "luabind/Stack.h"

namespace Lumora::GameFramework {

class ScriptUrl {
 public:
  ScriptUrl() = default;
  ScriptUrl(std::string url) : m_url(std::move(url)) {}
  ScriptUrl(const char* url) : m_url(url) {}
  const std::string& str() const { return m_url; }
  operator const std::string&() const { return m_url; }

 private:
  std::string m_url;
};

}  // namespace Lumora::GameFramework

namespace cobalt::lua {

template <>
struct Marshal<Lumora::GameFramework::ScriptUrl> {
  static constexpr int kType = LUA_TSTRING;
  static void Push(lua_State* L, const Lumora::GameFramework::ScriptUrl& v) { Marshal<std::string>::Push(L, v.str()); }
  static Lumora::GameFramework::ScriptUrl Get(lua_State* L, int index) {
    std::string url = Marshal<std::string>::Get(L, index);
    if (const size_t at = url.find('\0'); at != std::string::npos) {
      throw ArgumentError(fmt::format("url holds a NUL byte at offset {}", at));
    }
    return Lumora::GameFramework::ScriptUrl(std::move(url));
  }
};

}  // namespace cobalt::lua
