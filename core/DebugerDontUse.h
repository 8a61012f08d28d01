// The complete levelled log front, offered to the scripts: time-stamped
// information and warning lines, bare errors, exceptions.
#pragma once

#include <cstdint>
#include <exception>
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/Color.h"
#include "engine/Stopwatch.h"
#include "engine/StringFormat.h"
#include "engine/Vector.h"

namespace engine {
class Object;
}

namespace Lumora::GameFramework::DontUse {

class DebugerDontUse {
 public:
  enum class Level : int32_t { LOG = 0, WARNING = 1, ERROR = 2, EXCEPTION = 3, DISABLE = 4 };

  // The marker on entries written through LogErrorWithoutPanel; the error
  // window skips entries that carry it.
  static constexpr std::string_view kWithoutPanelOrigin = "LogErrorWithoutPanel";

  static Level LogLevel;
  static engine::Stopwatch& watch();

  // Information "[HH:mm:ss.fff] msg", only at level LOG.
  static void Log(std::string_view message);
  static void Log(const char* message) { Log(std::string_view(message)); }
  static void Log(const std::string& message) { Log(std::string_view(message)); }
  static void Log(const engine::FormatArg& message, const engine::Object* context = nullptr);
  static void Log(std::string_view format, std::initializer_list<engine::FormatArg> args);
  static void LogFormat(std::string_view format, std::initializer_list<engine::FormatArg> args) {
    Log(format, args);
  }
  static void LogByByte(std::string_view bytes);

  // Warnings "[HH:mm:ss.fff] msg", below ERROR.
  static void LogWarning(std::string_view message);
  static void LogWarning(const char* message) { LogWarning(std::string_view(message)); }
  static void LogWarning(const std::string& message) { LogWarning(std::string_view(message)); }
  static void LogWarning(const engine::FormatArg& message, const engine::Object* context = nullptr);
  static void LogWarning(std::string_view format, std::initializer_list<engine::FormatArg> args);
  static void LogWarningFormat(std::string_view format, std::initializer_list<engine::FormatArg> args) {
    LogWarning(format, args);
  }

  // Errors, the message alone, below EXCEPTION.
  static void LogError(std::string_view message);
  static void LogError(const char* message) { LogError(std::string_view(message)); }
  static void LogError(const std::string& message) { LogError(std::string_view(message)); }
  static void LogError(const engine::FormatArg& message, const engine::Object* context = nullptr);
  static void LogError(std::string_view format, std::initializer_list<engine::FormatArg> args);
  static void LogErrorFormat(std::string_view format, std::initializer_list<engine::FormatArg> args) {
    LogError(format, args);
  }

  // Errors that never open the error window.
  static void LogErrorWithoutPanel(std::string_view message);
  static void LogErrorWithoutPanel(const char* message) { LogErrorWithoutPanel(std::string_view(message)); }
  static void LogErrorWithoutPanel(const std::string& message) { LogErrorWithoutPanel(std::string_view(message)); }
  static void LogErrorWithoutPanel(std::string_view format, std::initializer_list<engine::FormatArg> args);
  static void LogErrorWithoutPanel(const engine::FormatArg& message);
  // Written whatever the level, time-stamped.
  static void LogErrorWithoutPanel(const engine::FormatArg& message, const engine::Object* context);

  // Below DISABLE.
  static void LogException(const std::exception& exception, const engine::Object* context = nullptr);

  static std::string LogDateTime();
  static std::string GetNowDateTime(std::string_view format);
  static void StartWatch(std::string_view message);
  static void StopWatch(std::string_view message);

  // The engine's debug lines are drawn in the editor only; elsewhere these do nothing.
  static void DrawLine(const engine::Vector3& start, const engine::Vector3& end,
                       const engine::Color& color = engine::Color::White(), float duration = 0.0f,
                       bool depthTest = false);
  static void DrawRay(const engine::Vector3& start, const engine::Vector3& direction,
                      const engine::Color& color = engine::Color::White(), float duration = 0.0f,
                      bool depthTest = false);

 private:
  static bool Allows(Level next) { return static_cast<int32_t>(LogLevel) < static_cast<int32_t>(next); }
};

}  // namespace Lumora::GameFramework::DontUse
