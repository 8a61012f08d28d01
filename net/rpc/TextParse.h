// Number and white-space reading shared by the value conversion and the JSON parser, so that
// both read text the same way and independently of the C locale.
#pragma once

#include <cstdint>
#include <string_view>

namespace com::tdnn::common::text {

// Unicode white space (what a character test for white space accepts).
bool IsWhiteSpace(char32_t c);
// Tab, line feed, vertical tab, form feed, carriage return and space.
inline bool IsAsciiWhiteSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
// Drops ASCII white space at both ends.
std::string_view TrimAscii(std::string_view s);

enum class ParseResult : uint8_t { Ok, Format, Overflow };

// [sign] digits, nothing else.
ParseResult ParseSigned(std::string_view s, int64_t& out);
// [sign] digits; a '-' is accepted only for a zero value.
ParseResult ParseUnsigned(std::string_view s, uint64_t& out);
// [sign] (digits [. digits] | . digits) [(e|E) [sign] digits]. With allowGroups, ',' may
// follow any digit of the integer part. A value beyond the double range reads as an
// infinity, one below it as zero. Never Overflow.
ParseResult ParseFloat(std::string_view s, bool allowGroups, double& out);

}  // namespace com::tdnn::common::text
