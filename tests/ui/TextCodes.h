// Readable UTF-16 for test messages: ASCII as itself, every other unit as U+XXXX.
#pragma once

#include <fmt/format.h>

#include <string>
#include <string_view>

namespace ui_test {

inline std::string Codes(std::u16string_view text) {
  std::string out;
  for (char16_t c : text) {
    if (!out.empty()) out += ' ';
    if (c > 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      out += fmt::format("U+{:04X}", static_cast<unsigned>(c));
    }
  }
  return out;
}

}  // namespace ui_test
