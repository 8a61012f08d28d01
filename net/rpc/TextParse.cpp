#include "net/rpc/TextParse.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace com::tdnn::common::text {

bool IsWhiteSpace(char32_t c) {
  if (c < 0x80) return c == ' ' || (c >= '\t' && c <= '\r');
  switch (c) {
    case 0x85:
    case 0xA0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000: return true;
    default: return c >= 0x2000 && c <= 0x200A;
  }
}

std::string_view TrimAscii(std::string_view s) {
  while (!s.empty() && IsAsciiWhiteSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsAsciiWhiteSpace(s.back())) s.remove_suffix(1);
  return s;
}

namespace {

// Reads the sign and the digits; false when there are no digits or anything else follows.
bool Magnitude(std::string_view s, bool& negative, uint64_t& magnitude, bool& overflow) {
  size_t i = 0;
  negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  if (i == s.size()) return false;
  magnitude = 0;
  overflow = false;
  for (; i < s.size(); ++i) {
    const char c = s[i];
    if (c < '0' || c > '9') return false;
    const uint64_t digit = static_cast<uint64_t>(c - '0');
    if (magnitude > (std::numeric_limits<uint64_t>::max() - digit) / 10) {
      overflow = true;  // keep scanning: a later non-digit still makes it a format error
    } else {
      magnitude = magnitude * 10 + digit;
    }
  }
  return true;
}

}  // namespace

ParseResult ParseSigned(std::string_view s, int64_t& out) {
  bool negative = false;
  bool overflow = false;
  uint64_t magnitude = 0;
  if (!Magnitude(s, negative, magnitude, overflow)) return ParseResult::Format;
  constexpr uint64_t kLimit = uint64_t{1} << 63;
  if (overflow || magnitude > (negative ? kLimit : kLimit - 1)) return ParseResult::Overflow;
  out = negative ? static_cast<int64_t>(~magnitude + 1) : static_cast<int64_t>(magnitude);
  return ParseResult::Ok;
}

ParseResult ParseUnsigned(std::string_view s, uint64_t& out) {
  bool negative = false;
  bool overflow = false;
  uint64_t magnitude = 0;
  if (!Magnitude(s, negative, magnitude, overflow)) return ParseResult::Format;
  if (overflow || (negative && magnitude != 0)) return ParseResult::Overflow;
  out = magnitude;
  return ParseResult::Ok;
}

ParseResult ParseFloat(std::string_view s, bool allowGroups, double& out) {
  // Checked here and then handed to from_chars without sign and groups.
  std::string clean;
  clean.reserve(s.size());
  size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  if (negative) clean.push_back('-');
  size_t intDigits = 0;
  size_t fracDigits = 0;
  // Where the first non-zero digit sits relative to the decimal point, for range errors.
  int64_t leadingExponent = 0;
  bool seenNonZero = false;
  for (; i < s.size(); ++i) {
    const char c = s[i];
    if (c >= '0' && c <= '9') {
      if (c != '0' && !seenNonZero) seenNonZero = true;
      if (seenNonZero) ++leadingExponent;
      ++intDigits;
      clean.push_back(c);
    } else if (c == ',' && allowGroups && intDigits > 0) {
      continue;
    } else {
      break;
    }
  }
  if (seenNonZero) --leadingExponent;
  if (i < s.size() && s[i] == '.') {
    clean.push_back('.');
    for (++i; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
      if (!seenNonZero) {
        --leadingExponent;
        if (s[i] != '0') seenNonZero = true;
      }
      ++fracDigits;
      clean.push_back(s[i]);
    }
  }
  if (intDigits + fracDigits == 0) return ParseResult::Format;
  int64_t exponent = 0;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    clean.push_back('e');
    ++i;
    bool expNegative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
      expNegative = s[i] == '-';
      clean.push_back(s[i++]);
    }
    const size_t expStart = i;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
      clean.push_back(s[i]);
      if (exponent < 100'000) exponent = exponent * 10 + (s[i] - '0');
    }
    if (i == expStart) return ParseResult::Format;
    if (expNegative) exponent = -exponent;
  }
  if (i != s.size()) return ParseResult::Format;
  double value = 0;
  const auto [ptr, ec] = std::from_chars(clean.data(), clean.data() + clean.size(), value);
  if (ec == std::errc::result_out_of_range) {
    const bool big = seenNonZero && leadingExponent + exponent > 0;
    value = big ? std::numeric_limits<double>::infinity() : 0.0;
    if (negative) value = -value;
  } else if (ec != std::errc() || ptr != clean.data() + clean.size()) {
    return ParseResult::Format;
  }
  out = value;
  return ParseResult::Ok;
}

}  // namespace com::tdnn::common::text
