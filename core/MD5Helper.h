// MD5 checksums as lowercase hexadecimal text (32 characters), the form used
// in manifests and file names.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace Lumora::GameFramework {

class MD5Helper {
 public:
  // Each byte as two lowercase hexadecimal digits, in order.
  static std::string CalcMd5StringFromHash(std::span<const uint8_t> bytes);
  static std::string GetMd5(std::span<const uint8_t> bytes);
  // MD5 of the UTF-8 bytes of the text.
  static std::string GetMd5(std::string_view text);
  // MD5 of the file, read in blocks; the empty text when it is missing or
  // cannot be read. Safe to call from worker threads.
  static std::string GetFileMd5(std::string_view path);
  // True for text of the form these give: 32 lowercase hexadecimal digits.
  static bool IsMd5Text(std::string_view text);
};

}  // namespace Lumora::GameFramework
