#include "core/Debuger.h"

#include "engine/Log.h"
#include "engine/Object.h"

namespace Lumora::GameFramework {

Debuger::Level Debuger::LogLevel = Debuger::Level::LOG;

engine::Stopwatch& Debuger::watch() {
  static engine::Stopwatch stopwatch;
  return stopwatch;
}

void Debuger::LogError(std::string_view message) {
  if (ErrorsOn()) engine::Logger::Write(engine::LogType::Error, message);
}

void Debuger::LogError(const engine::FormatArg& message, const engine::Object* context) {
  if (!ErrorsOn()) return;
  engine::Logger::Write(engine::LogType::Error, engine::FormatValue(message, {}), {},
                        context ? std::string_view(context->Name()) : std::string_view{});
}

void Debuger::LogError(std::string_view format, std::initializer_list<engine::FormatArg> args) {
  if (ErrorsOn()) engine::Logger::Write(engine::LogType::Error, engine::StringFormat(format, args));
}

}  // namespace Lumora::GameFramework
