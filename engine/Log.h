// The engine's log: severities, a global type filter, listeners and the
// standard-error sink. Everything the framework logs ends up here.
#pragma once

#include <fmt/format.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

// Ordered by severity; the filter lets through a type and everything above it.
enum class LogType : int { Log = 0, Warning = 1, Assert = 2, Error = 3, Exception = 4 };

const char* LogTypeName(LogType type);

struct LogEntry {
  LogType type = LogType::Log;
  std::string message;
  // Which front wrote the entry (for example "LogErrorWithoutPanel"); listeners
  // such as the error window use it to tell entries apart. Empty for plain logs.
  std::string origin;
  // Name of the object the entry is about, when the caller gave one.
  std::string context;
};

class Logger {
 public:
  using Listener = std::function<void(const LogEntry&)>;

  // Entries below the filter are dropped before listeners or the sink see them.
  static void SetFilter(LogType minimum);
  static LogType Filter();

  // Standard-error output: "[HH:mm:ss.fff] E message". Listeners are separate.
  static void SetStderrEnabled(bool enabled);
  static bool StderrEnabled();

  // Returns an id for RemoveListener. Listeners run on the thread that logs.
  static int AddListener(Listener listener);
  static void RemoveListener(int id);
  static void RemoveAllListeners();

  static void Write(const LogEntry& entry);
  static void Write(LogType type, std::string_view message, std::string_view origin = {},
                    std::string_view context = {});
};

// The engine's usual log calls.
namespace Debug {
inline void Log(std::string_view message) { Logger::Write(LogType::Log, message); }
inline void LogWarning(std::string_view message) { Logger::Write(LogType::Warning, message); }
inline void LogError(std::string_view message) { Logger::Write(LogType::Error, message); }
inline void LogException(std::string_view message) { Logger::Write(LogType::Exception, message); }
template <typename... Args>
void LogFormat(fmt::format_string<Args...> f, Args&&... args) {
  Log(fmt::format(f, std::forward<Args>(args)...));
}
template <typename... Args>
void LogWarningFormat(fmt::format_string<Args...> f, Args&&... args) {
  LogWarning(fmt::format(f, std::forward<Args>(args)...));
}
template <typename... Args>
void LogErrorFormat(fmt::format_string<Args...> f, Args&&... args) {
  LogError(fmt::format(f, std::forward<Args>(args)...));
}
}  // namespace Debug

}  // namespace engine
