// The native code's error-log front, gated by its level. The scripts also see
// its other operations, which accept their arguments and do nothing.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "engine/Color.h"
#include "engine/Stopwatch.h"
#include "engine/StringFormat.h"
#include "engine/Vector.h"

namespace engine {
class Object;
}

namespace Lumora::GameFramework {

class Debuger {
 public:
  enum class Level : int32_t { LOG = 0, WARNING = 1, ERROR = 2, EXCEPTION = 3, DISABLE = 4 };

  static Level LogLevel;
  static engine::Stopwatch& watch();

  // Errors are written while LogLevel is below EXCEPTION. No prefix is added.
  static void LogError(std::string_view message);
  static void LogError(const engine::FormatArg& message, const engine::Object* context);
  static void LogError(std::string_view format, std::initializer_list<engine::FormatArg> args);
  static void LogErrorFormat(std::string_view format, std::initializer_list<engine::FormatArg> args) {
    LogError(format, args);
  }
  template <typename... Args>
  static void LogErrorFormat(std::string_view format, const Args&... args) {
    LogError(format, {engine::FormatArg(args)...});
  }

  // What the scripts see besides the error calls: accepted and ignored.
  static void Log(std::string_view) {}
  static void LogFormat(std::string_view, std::initializer_list<engine::FormatArg>) {}
  static void LogByByte(std::string_view) {}
  static void LogWarning(std::string_view) {}
  static void LogWarningFormat(std::string_view, std::initializer_list<engine::FormatArg>) {}
  static void LogErrorWithoutPanel(std::string_view) {}
  static void LogException(std::string_view) {}
  static void StartWatch(std::string_view) {}
  static void StopWatch(std::string_view) {}
  static void DrawLine(const engine::Vector3&, const engine::Vector3&) {}
  static void DrawRay(const engine::Vector3&, const engine::Vector3&) {}

 private:
  static bool ErrorsOn() { return static_cast<int32_t>(LogLevel) < static_cast<int32_t>(Level::EXCEPTION); }
};

}  // namespace Lumora::GameFramework
