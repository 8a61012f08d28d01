// UTF-8 / UTF-16 conversion and inspection. Our text type is UTF-8 std::string;
// wherever lengths or offsets are counted in UTF-16 units, go through these.
#pragma once

#include <cstddef>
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
