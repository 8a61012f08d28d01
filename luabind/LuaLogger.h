// The binding layer's logger: what the binding layer itself reports (the
// registration time among others), and what scripts log through it.
#pragma once

#include <string_view>

#include "engine/Log.h"

namespace cobalt::lua {

class LuaLogger {
 public:
  static void Log(std::string_view message) { engine::Debug::Log(message); }
  static void LogWarning(std::string_view message) { engine::Debug::LogWarning(message); }
  static void LogError(std::string_view message) { engine::Debug::LogError(message); }
};

}  // namespace cobalt::lua
