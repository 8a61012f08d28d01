// A bare Lua state with the standard libraries and our native C modules in package.loaded,
// for tests of those modules from Lua. Scripts live in tests/lua/scripts.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "lua/modules/LuaCModules.h"

namespace lua_testing {

class NativeLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    L = luaL_newstate();
    luaL_openlibs(L);
    Preload(&luaopen_cmsgpack, "cmsgpack");
    Preload(&luaopen_cmsgpack_safe, "cmsgpack.safe");
    Preload(&luaopen_crypt, "crypt");
    Preload(&luaopen_pb, "pb");  // also the global "pb"
    Preload(&luaopen_protoc, "protoc");
    // The scripts' shared checks load with require.
    const std::string scripts = (ScriptsDir() / "?.lua;").string();
    lua_getglobal(L, "package");
    lua_getfield(L, -1, "path");
    lua_pushstring(L, scripts.c_str());
    lua_insert(L, -2);
    lua_concat(L, 2);
    lua_setfield(L, -2, "path");
    lua_pop(L, 1);
  }
  void TearDown() override { lua_close(L); }

  static std::filesystem::path ScriptsDir() {
    return std::filesystem::path(COBALT_SOURCE_DIR) / "tests" / "lua" / "scripts";
  }

  void Preload(lua_CFunction open, const char* name) {
    lua_getglobal(L, "package");
    lua_getfield(L, -1, "loaded");
    lua_pushcfunction(L, open);
    lua_call(L, 0, 1);
    lua_setfield(L, -2, name);
    lua_pop(L, 2);
  }

  // Runs a chunk; "" when it ran, else the error message.
  std::string Run(const std::string& code) {
    const int top = lua_gettop(L);
    std::string error;
    if (luaL_loadbuffer(L, code.data(), code.size(), "=test") != 0 || lua_pcall(L, 0, 0, 0) != 0) {
      error = lua_tostring(L, -1) != nullptr ? lua_tostring(L, -1) : "(non-string error)";
    }
    lua_settop(L, top);
    return error;
  }

  std::string RunScript(const std::string& name) {
    const auto path = ScriptsDir() / name;
    const int top = lua_gettop(L);
    std::string error;
    if (luaL_loadfile(L, path.c_str()) != 0 || lua_pcall(L, 0, 0, 0) != 0) {
      error = lua_tostring(L, -1) != nullptr ? lua_tostring(L, -1) : "(non-string error)";
    }
    lua_settop(L, top);
    return error;
  }

  // The string a global holds.
  std::string Global(const char* name) {
    lua_getglobal(L, name);
    size_t n = 0;
    const char* s = lua_tolstring(L, -1, &n);
    std::string out = s != nullptr ? std::string(s, n) : std::string();
    lua_pop(L, 1);
    return out;
  }

  void SetGlobal(const char* name, const std::string& bytes) {
    lua_pushlstring(L, bytes.data(), bytes.size());
    lua_setglobal(L, name);
  }

  lua_State* L = nullptr;
};

}  // namespace lua_testing
