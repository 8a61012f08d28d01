// Reading a Lua expression's value, or the error a chunk raises, in a test.
#pragma once

#include <string>

#include "luabind/Error.h"
#include "luabind/State.h"

namespace testing_support {

template <typename T>
T LuaEval(cobalt::lua::State& state, const std::string& expr) {
  state.DoString("__result = " + expr);
  return state.GetGlobal<T>("__result");
}

// The message of the Lua error the code raises ("" when it raises none).
inline std::string LuaErrorOf(cobalt::lua::State& state, const std::string& code) {
  try {
    state.DoString(code);
  } catch (const cobalt::lua::LuaException& e) {
    return e.what();
  }
  return "";
}

}  // namespace testing_support
