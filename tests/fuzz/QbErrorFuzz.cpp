// Feeds arbitrary bytes to the SDK's error reader. Besides crashes it checks
// that the reader never answers null, that a text that is no JSON object
// gives 9999, and that the masked form of the text holds no string value
// other than the mask.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "platform/sdk/QbError.h"
#include "platform/sdk/SdkJson.h"

namespace {

// Every string masked but a callback's name, which the mask keeps on purpose.
bool OnlyMasks(const nlohmann::json& value) {
  if (value.is_string()) return value.get_ref<const std::string&>() == "***";
  if (value.is_object()) {
    for (auto it = value.begin(); it != value.end(); ++it) {
      if (it.key() == "callback_function_name" && it.value().is_string()) continue;
      if (!OnlyMasks(it.value())) return false;
    }
  } else if (value.is_array()) {
    for (const auto& item : value) {
      if (!OnlyMasks(item)) return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Logger::SetStderrEnabled(false);
  engine::Logger::SetFilter(engine::LogType::Exception);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto error = qbgame::QbError::FromMessage(text);
  if (!error) __builtin_trap();
  const auto parsed = qbgame::Internal::ParseSdkJson(text);
  if ((!parsed.value || !parsed.value->is_object()) && error->ErrorCode != qbgame::QbError::kUnreadable) {
    __builtin_trap();
  }
  // Written back, a read error is JSON again.
  if (!nlohmann::json::accept(error->ToJsonString())) __builtin_trap();
  const std::string masked = qbgame::Internal::MaskJsonText(text);
  if (parsed.value) {
    const auto shown = nlohmann::json::parse(masked, nullptr, false);
    if (shown.is_discarded() || !OnlyMasks(shown)) __builtin_trap();
  }
  return 0;
}
