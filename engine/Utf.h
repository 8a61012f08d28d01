// UTF-8 / UTF-16 conversion and inspection. Our text type is UTF-8 std::string;
// wherever lengths or offsets are counted in UTF-16 units, go through these.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace engine {

// Every invalid byte (bad lead, truncated or overlong sequence, encoded surrogate,
// value above U+10FFFF) becomes one U+FFFD.
std::u16string Utf8ToUtf16(std::string_view utf8);
// Lone surrogates become U+FFFD.
std::string Utf16ToUtf8(std::u16string_view utf16);
// Number of UTF-16 units the text has, counting each invalid byte as one unit (its U+FFFD).
size_t Utf16Length(std::string_view utf8);
bool IsValidUtf8(std::string_view bytes);
// Every byte below 0x80; a word at a time.
bool IsAscii(std::string_view bytes);
// Copies n bytes from src to dst (which do not overlap) and tells whether all of them were
// ASCII: one pass for coders that copy text they must also check.
[[gnu::always_inline]] inline bool CopyCheckingAscii(uint8_t* dst, const uint8_t* src, size_t n) {
  // Two loads that may overlap cover every length from one word to two.
  auto pair = [&](auto word, size_t at) {
    using W = decltype(word);
    W a;
    W b;
    std::memcpy(&a, src + at, sizeof(W));
    std::memcpy(&b, src + n - sizeof(W), sizeof(W));
    std::memcpy(dst + at, &a, sizeof(W));
    std::memcpy(dst + n - sizeof(W), &b, sizeof(W));
    return static_cast<uint64_t>(a | b);
  };
  uint64_t bits = 0;
  if (n > 16) {
    // Sixteen bytes a step; the last sixteen overlap what the steps copied.
    auto step = [&](size_t at) {
      uint64_t a;
      uint64_t b;
      std::memcpy(&a, src + at, 8);
      std::memcpy(&b, src + at + 8, 8);
      std::memcpy(dst + at, &a, 8);
      std::memcpy(dst + at + 8, &b, 8);
      bits |= a | b;
    };
    for (size_t i = 0; i + 16 < n; i += 16) step(i);
    step(n - 16);
  } else if (n >= 8) {
    bits = pair(uint64_t{}, 0);
  } else if (n >= 4) {
    bits = pair(uint32_t{}, 0);
  } else if (n >= 2) {
    bits = pair(uint16_t{}, 0);
  } else if (n == 1) {
    dst[0] = src[0];
    bits = src[0];
  }
  return (bits & 0x8080808080808080ull) == 0;
}
// Surrogates and values above U+10FFFF give the encoding of U+FFFD.
std::string CodePointToUtf8(char32_t cp);
// Decode one code point at byte offset i (advances i); malformed input yields U+FFFD and
// advances 1. i at or past the end yields U+FFFD and leaves i unchanged.
char32_t DecodeUtf8(std::string_view s, size_t& i);
// Culture-independent case mapping of ASCII letters only; every other byte is kept as is,
// so multi-byte sequences are never touched.
std::string ToLowerInvariant(std::string_view s);
std::string ToUpperInvariant(std::string_view s);

}  // namespace engine
