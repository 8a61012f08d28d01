#include "engine/Log.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <utility>
#include <vector>

namespace engine {
namespace {

struct LogState {
  std::mutex mutex;
  LogType filter = LogType::Log;
  bool stderrEnabled = true;
  int nextId = 1;
  std::vector<std::pair<int, Logger::Listener>> listeners;
};

LogState& State() {
  static LogState state;
  return state;
}

void WriteStderr(const LogEntry& entry) {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t t = system_clock::to_time_t(now);
  const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm local{};
  localtime_r(&t, &local);
  static const char kLetters[] = {'I', 'W', 'A', 'E', 'X'};
  const char letter = kLetters[static_cast<int>(entry.type)];
  std::string line = fmt::format("[{:02}:{:02}:{:02}.{:03}] {} {}", local.tm_hour, local.tm_min,
                                 local.tm_sec, ms, letter, entry.message);
  if (!entry.context.empty()) line += fmt::format(" ({})", entry.context);
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
}

bool Registered(int id) {
  std::lock_guard lock(State().mutex);
  return std::any_of(State().listeners.begin(), State().listeners.end(), [id](const auto& l) { return l.first == id; });
}

}  // namespace

const char* LogTypeName(LogType type) {
  switch (type) {
    case LogType::Log: return "Log";
    case LogType::Warning: return "Warning";
    case LogType::Assert: return "Assert";
    case LogType::Error: return "Error";
    case LogType::Exception: return "Exception";
  }
  return "Log";
}

void Logger::SetFilter(LogType minimum) {
  std::lock_guard lock(State().mutex);
  State().filter = minimum;
}

LogType Logger::Filter() {
  std::lock_guard lock(State().mutex);
  return State().filter;
}

void Logger::SetStderrEnabled(bool enabled) {
  std::lock_guard lock(State().mutex);
  State().stderrEnabled = enabled;
}

bool Logger::StderrEnabled() {
  std::lock_guard lock(State().mutex);
  return State().stderrEnabled;
}

int Logger::AddListener(Listener listener) {
  std::lock_guard lock(State().mutex);
  const int id = State().nextId++;
  State().listeners.emplace_back(id, std::move(listener));
  return id;
}

void Logger::RemoveListener(int id) {
  std::lock_guard lock(State().mutex);
  std::erase_if(State().listeners, [id](const auto& l) { return l.first == id; });
}

void Logger::RemoveAllListeners() {
  std::lock_guard lock(State().mutex);
  State().listeners.clear();
}

void Logger::Write(const LogEntry& entry) {
  std::vector<std::pair<int, Listener>> listeners;
  bool toStderr = false;
  {
    std::lock_guard lock(State().mutex);
    if (static_cast<int>(entry.type) < static_cast<int>(State().filter)) return;
    toStderr = State().stderrEnabled;
    listeners = State().listeners;
  }
  // Listeners run outside the lock so that they may log or unregister
  // themselves; one unregistered by an earlier listener is not called.
  for (auto& [id, listener] : listeners) {
    if (!Registered(id)) continue;
    try {
      listener(entry);
    } catch (const std::exception& e) {
      // Straight to standard error: through the listeners it could fail again.
      WriteStderr(LogEntry{LogType::Exception, fmt::format("Log listener {}: {}", id, e.what()), {}, {}});
    } catch (...) {
      WriteStderr(LogEntry{LogType::Exception, fmt::format("Log listener {}: unknown exception", id), {}, {}});
    }
  }
  if (toStderr) WriteStderr(entry);
}

void Logger::Write(LogType type, std::string_view message, std::string_view origin,
                   std::string_view context) {
  Write(LogEntry{type, std::string(message), std::string(origin), std::string(context)});
}

}  // namespace engine
