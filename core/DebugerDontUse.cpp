#include "core/DebugerDontUse.h"

#include "engine/DateTime.h"
#include "engine/Log.h"
#include "engine/Object.h"

namespace Lumora::GameFramework::DontUse {

using engine::Logger;
using engine::LogType;

DebugerDontUse::Level DebugerDontUse::LogLevel = DebugerDontUse::Level::LOG;

namespace {

std::string Stamped(std::string_view message) {
  return engine::StringFormat("[{0}] {1}", {DebugerDontUse::LogDateTime(), message});
}

std::string_view ContextName(const engine::Object* context) {
  return context ? std::string_view(context->Name()) : std::string_view{};
}

}  // namespace

engine::Stopwatch& DebugerDontUse::watch() {
  static engine::Stopwatch stopwatch;
  return stopwatch;
}

void DebugerDontUse::Log(std::string_view message) {
  if (Allows(Level::WARNING)) Logger::Write(LogType::Log, Stamped(message));
}

void DebugerDontUse::Log(const engine::FormatArg& message, const engine::Object* context) {
  if (Allows(Level::WARNING)) {
    Logger::Write(LogType::Log, Stamped(engine::FormatValue(message, {})), {}, ContextName(context));
  }
}

void DebugerDontUse::Log(std::string_view format, std::initializer_list<engine::FormatArg> args) {
  if (Allows(Level::WARNING)) Logger::Write(LogType::Log, Stamped(engine::StringFormat(format, args)));
}

void DebugerDontUse::LogByByte(std::string_view bytes) {
  if (!Allows(Level::WARNING)) return;
  // ASCII decoding: bytes above 0x7F become '?'.
  std::string text(bytes);
  for (char& c : text) {
    if (static_cast<unsigned char>(c) > 0x7F) c = '?';
  }
  Logger::Write(LogType::Log, Stamped(text));
}

void DebugerDontUse::LogWarning(std::string_view message) {
  if (Allows(Level::ERROR)) Logger::Write(LogType::Warning, Stamped(message));
}

void DebugerDontUse::LogWarning(const engine::FormatArg& message, const engine::Object* context) {
  if (Allows(Level::ERROR)) {
    Logger::Write(LogType::Warning, Stamped(engine::FormatValue(message, {})), {}, ContextName(context));
  }
}

void DebugerDontUse::LogWarning(std::string_view format, std::initializer_list<engine::FormatArg> args) {
  if (Allows(Level::ERROR)) Logger::Write(LogType::Warning, Stamped(engine::StringFormat(format, args)));
}

void DebugerDontUse::LogError(std::string_view message) {
  if (Allows(Level::EXCEPTION)) Logger::Write(LogType::Error, message);
}

void DebugerDontUse::LogError(const engine::FormatArg& message, const engine::Object* context) {
  if (Allows(Level::EXCEPTION)) {
    Logger::Write(LogType::Error, engine::FormatValue(message, {}), {}, ContextName(context));
  }
}

void DebugerDontUse::LogError(std::string_view format, std::initializer_list<engine::FormatArg> args) {
  if (Allows(Level::EXCEPTION)) Logger::Write(LogType::Error, engine::StringFormat(format, args));
}

void DebugerDontUse::LogErrorWithoutPanel(std::string_view message) {
  if (!Allows(Level::EXCEPTION)) return;
  Logger::Write(LogType::Error, std::string("LogErrorWithoutPanel:").append(message), kWithoutPanelOrigin);
}

void DebugerDontUse::LogErrorWithoutPanel(std::string_view format, std::initializer_list<engine::FormatArg> args) {
  if (!Allows(Level::EXCEPTION)) return;
  Logger::Write(LogType::Error, "LogErrorWithoutPanel:" + engine::StringFormat(format, args), kWithoutPanelOrigin);
}

void DebugerDontUse::LogErrorWithoutPanel(const engine::FormatArg& message) {
  if (!Allows(Level::EXCEPTION)) return;
  Logger::Write(LogType::Error, engine::FormatValue(message, {}), kWithoutPanelOrigin);
}

void DebugerDontUse::LogErrorWithoutPanel(const engine::FormatArg& message, const engine::Object* context) {
  Logger::Write(LogType::Error, Stamped(engine::FormatValue(message, {})), kWithoutPanelOrigin,
                ContextName(context));
}

void DebugerDontUse::LogException(const std::exception& exception, const engine::Object* context) {
  if (Allows(Level::DISABLE)) Logger::Write(LogType::Exception, exception.what(), {}, ContextName(context));
}

std::string DebugerDontUse::LogDateTime() { return GetNowDateTime("HH:mm:ss.fff"); }

std::string DebugerDontUse::GetNowDateTime(std::string_view format) {
  return engine::DateTime::Now().Format(format);
}

void DebugerDontUse::StartWatch(std::string_view) { watch().Restart(); }

void DebugerDontUse::StopWatch(std::string_view) { watch().Stop(); }

void DebugerDontUse::DrawLine(const engine::Vector3&, const engine::Vector3&, const engine::Color&, float, bool) {}

void DebugerDontUse::DrawRay(const engine::Vector3&, const engine::Vector3&, const engine::Color&, float, bool) {}

}  // namespace Lumora::GameFramework::DontUse
