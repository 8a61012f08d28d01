// The host of the facade's Lua-driven tests: a Lua state bound through the
// export registry on top of any engine fixture, running one test script per
// area from tests/facade/scripts. A script fills the global table `cases` with
// functions; Run(name) calls one, and a Lua error (a failed assert) fails
// the test with its message. Natives the scripts call:
//   Record(text)   appends to recorded
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "facade/LuaBinder.h"
#include "luabind/Convert.h"
#include "luabind/Error.h"
#include "luabind/State.h"

namespace helper_testing {

inline std::string ReadScript(const std::string& name) {
  const auto path = std::filesystem::path(COBALT_SOURCE_DIR) / "tests" / "facade" / "scripts" / (name + ".lua");
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << "no test script " << path;
  std::ostringstream text;
  text << in.rdbuf();
  return std::move(text).str();
}

template <typename Base>
class ScriptHost : public Base {
 protected:
  // Binds a fresh state and runs the area's script.
  void OpenScript(const std::string& scriptName) {
    state = std::make_unique<cobalt::lua::State>();
    Lumora::GameFramework::LuaBinder::Bind(*state);
    state->RegisterFunction("Record", [this](const std::string& text) { recorded.push_back(text); });
    state->DoString(ReadScript(scriptName), "@" + scriptName + ".lua");
  }
  void TearDown() override {
    state.reset();
    Base::TearDown();
  }

  // Calls cases[name](); the Lua error message, or "" when it ran through.
  std::string Try(const std::string& name) {
    try {
      state->DoString("cases['" + name + "']()", "=" + name);
    } catch (const cobalt::lua::LuaException& e) {
      return e.what();
    }
    return "";
  }
  // A native object as a global of the scripts.
  template <typename T>
  void Set(const char* name, T* value) {
    cobalt::lua::PushValue(state->L(), value);
    lua_setglobal(state->L(), name);
  }
  void Run(const std::string& name) {
    const std::string error = Try(name);
    ASSERT_EQ(error, "") << "case " << name << ", recorded " << testing::PrintToString(recorded);
  }

  std::unique_ptr<cobalt::lua::State> state;
  std::vector<std::string> recorded;
};

}  // namespace helper_testing
