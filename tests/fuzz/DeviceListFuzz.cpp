// Feeds arbitrary device lists to the reader of "AllowDevice": the first line
// is the device model, the rest the list's text. Besides crashes it checks
// that only the bounded reader's refusal escapes, that the answer is the same
// for the list written back out, and that a listed model is in the text
// (as it stands, or behind an escape).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/BoundedJson.h"
#include "engine/Log.h"
#include "render/quality/VkSetHelper.h"

using namespace Lumora::GameFramework;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Logger::SetStderrEnabled(false);
  engine::Logger::SetFilter(engine::LogType::Exception);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t newline = input.find('\n');
  const std::string_view model = newline == std::string_view::npos ? std::string_view() : input.substr(0, newline);
  const std::string_view text = newline == std::string_view::npos ? input : input.substr(newline + 1);
  bool listed = false;
  try {
    listed = VkSetHelper::IsDeviceListed(text, model);
  } catch (const BoundedJson::Error&) {
    return 0;
  } catch (...) {
    __builtin_trap();
  }
  if (listed && text.find(model) == std::string_view::npos && text.find('\\') == std::string_view::npos) {
    __builtin_trap();
  }
  const std::string written = BoundedJson::Parse(text, {VkSetHelper::kMaxDeviceListBytes, BoundedJson::MaxDepth})
                                  .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  try {
    if (VkSetHelper::IsDeviceListed(written, model) != listed) __builtin_trap();
  } catch (const BoundedJson::Error&) {
    // Written back out, replaced bytes may make the text longer than the limit.
    if (written.size() <= VkSetHelper::kMaxDeviceListBytes) __builtin_trap();
  }
  return 0;
}
