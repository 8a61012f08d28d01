// Fuzzes the facade's text utilities with arbitrary bytes: FilterEmoji (other
// players' chat) and GetStringFromBase64 (the bytes as Base64 text, and the
// bytes' own Base64 round trip). Every text out must be valid UTF-8, the
// filter must leave no supplementary character, and bad Base64 must be a
// std::runtime_error, nothing else.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "engine/Utf.h"
#include "facade/LuaHelper.h"

namespace {

[[noreturn]] void FailFacadeText() { __builtin_trap(); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using Lumora::GameFramework::LuaHelper;
  const std::string bytes(reinterpret_cast<const char*>(data), size);

  const std::string filtered = LuaHelper::FilterEmoji(bytes);
  if (!engine::IsValidUtf8(filtered)) FailFacadeText();
  for (unsigned char c : filtered) {
    if (c >= 0xF0) FailFacadeText();  // a four-byte sequence: a supplementary character kept
  }

  try {
    const std::string decoded = LuaHelper::GetStringFromBase64(bytes);
    if (!engine::IsValidUtf8(decoded)) FailFacadeText();
  } catch (const std::runtime_error&) {
  }

  const std::string text = engine::Utf16ToUtf8(engine::Utf8ToUtf16(bytes));
  if (LuaHelper::GetStringFromBase64(LuaHelper::GetBase64String(bytes)) != text) FailFacadeText();
  return 0;
}
