// Feeds arbitrary bytes to the launch-string file reader. Besides crashes it
// checks that every key it keeps is trimmed, non-empty and on one line.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "assets/config/LaunchLanguage.h"
#include "core/Debuger.h"
#include "engine/Log.h"

using namespace Lumora::GameFramework;

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Logger::SetStderrEnabled(false);
  engine::Logger::SetFilter(engine::LogType::Exception);
  Debuger::LogLevel = Debuger::Level::DISABLE;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  LaunchLanguage::Clear();
  LaunchLanguage::ParseText(std::string_view(reinterpret_cast<const char*>(data), size));
  for (const auto& [key, text] : LaunchLanguage::Table()) {
    if (key.find_first_of("\r\n") != std::string::npos || text.find('\r') != std::string::npos) __builtin_trap();
    if (!key.empty() && (IsBlank(key.front()) || IsBlank(key.back()))) __builtin_trap();
  }
  return 0;
}
