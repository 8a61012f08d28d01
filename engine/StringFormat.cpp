// Composite formatting and invariant-culture number formatting.
//
// [Digits]     a value as significant decimal digits and a decimal scale
// [Standard]   D X F N E G P R
// [Custom]     0 # . , % ‰ E+0 quotes, backslash and ; sections
// [Values]     FormatValue for every argument kind
// [Composite]  "{index,alignment:format}" parsing
#include "engine/StringFormat.h"

#include <fmt/format.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <iterator>
#include <vector>

#include "engine/Utf.h"

namespace engine {

FormatArg::FormatArg(char32_t c)
    : m_kind(Kind::Text), m_ownsText(true), m_owned(CodePointToUtf8(c)) {}

namespace {

// ---------------------------------------------------------------------------------------------
// [Digits]

// The value is 0.d1d2d3... x 10^scale. Digits carry no leading or trailing zeros; zero has
// none and scale 0.
struct Number {
  std::string digits;
  int scale = 0;
  bool negative = false;
  // Floating values keep the sign of a negative zero; integers never show "-0".
  bool floating = false;
};

// Digits the formatter would need at most: a double has at most 767 significant digits and
// 1074 fraction digits, so asking for more only adds zeros, which the writers pad anyway.
constexpr int kMaxSignificant = 800;
constexpr int kMaxFraction = 1100;

// Significant digits a custom format sees: floating values are first cut to 15 (double) or
// 7 (float) digits, then rounded half up at the format's position.
constexpr int kCustomDigitsDouble = 15;
constexpr int kCustomDigitsFloat = 7;
// The least number of digits a shortest "G"/"R" text may show before turning scientific.
constexpr int kRoundTripDigitsDouble = 17;
constexpr int kRoundTripDigitsFloat = 9;

// Reads what fmt wrote for a non-negative finite value ("123.450", "1.5e-07", "1e+16").
void ParseDecimal(std::string_view text, Number& n) {
  std::string digits;
  digits.reserve(text.size());
  int point = -1;
  int exponent = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      digits.push_back(c);
    } else if (c == '.') {
      point = static_cast<int>(digits.size());
    } else if (c == 'e' || c == 'E') {
      bool neg = false;
      size_t k = i + 1;
      if (k < text.size() && (text[k] == '+' || text[k] == '-')) neg = text[k++] == '-';
      for (; k < text.size(); ++k) exponent = exponent * 10 + (text[k] - '0');
      if (neg) exponent = -exponent;
      break;
    }
  }
  if (point < 0) point = static_cast<int>(digits.size());
  const size_t lead = digits.find_first_not_of('0');
  if (lead == std::string::npos) {
    n.digits.clear();
    n.scale = 0;
    return;
  }
  const size_t last = digits.find_last_not_of('0');
  n.digits = digits.substr(lead, last - lead + 1);
  n.scale = point - static_cast<int>(lead) + exponent;
}

template <typename F>
Number FloatingNumber(F value) {
  Number n;
  n.floating = true;
  n.negative = std::signbit(value);
  return n;
}

// Shortest digits that read back as the same value of type F.
template <typename F>
Number ShortestDigits(F value) {
  Number n = FloatingNumber(value);
  if (value != 0) ParseDecimal(fmt::format("{}", std::fabs(value)), n);
  return n;
}

// Exactly rounded (ties to even) to `count` significant digits.
template <typename F>
Number SignificantDigits(F value, int count) {
  Number n = FloatingNumber(value);
  count = std::clamp(count, 1, kMaxSignificant);
  if (value != 0) ParseDecimal(fmt::format("{:.{}e}", std::fabs(value), count - 1), n);
  return n;
}

// Exactly rounded (ties to even) to `count` digits after the decimal point.
template <typename F>
Number FractionDigits(F value, int count) {
  Number n = FloatingNumber(value);
  count = std::clamp(count, 0, kMaxFraction);
  if (value != 0) ParseDecimal(fmt::format("{:.{}f}", std::fabs(value), count), n);
  return n;
}

Number IntegerNumber(uint64_t magnitude, bool negative) {
  Number n;
  if (magnitude == 0) return n;
  n.digits = fmt::format("{}", magnitude);
  n.scale = static_cast<int>(n.digits.size());
  n.negative = negative;
  while (n.digits.back() == '0') n.digits.pop_back();
  return n;
}

// Keeps the digits before position `pos`, rounding half up when allowed (integers and the
// custom formats; the standard formats of floating values come exactly rounded already).
void RoundNumber(Number& n, int pos, bool mayRoundUp) {
  const int len = static_cast<int>(n.digits.size());
  int i = pos < 0 ? 0 : std::min(pos, len);
  if (mayRoundUp && i == pos && i < len && n.digits[i] >= '5') {
    while (i > 0 && n.digits[i - 1] == '9') --i;
    if (i > 0) {
      ++n.digits[i - 1];
    } else {
      ++n.scale;
      n.digits[0] = '1';
      i = 1;
    }
  } else {
    while (i > 0 && n.digits[i - 1] == '0') --i;
  }
  n.digits.resize(i);
  if (i == 0) {
    if (!n.floating) n.negative = false;
    n.scale = 0;
  }
}

// ---------------------------------------------------------------------------------------------
// [Standard]

struct Standard {
  char letter = 0;     // 0 for a custom format
  int precision = -1;  // -1 when not given
};

// A letter followed by at most nine digits is a standard format; anything else is custom.
// The empty format is "G".
Standard ParseStandard(std::string_view f) {
  if (f.empty()) return {'G', -1};
  const char c = f[0];
  if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return {};
  if (f.size() == 1) return {c, -1};
  int n = 0;
  for (size_t i = 1; i < f.size(); ++i) {
    if (f[i] < '0' || f[i] > '9') return {};
    if (n >= 100'000'000) {
      throw FormatError(fmt::format("format specifier \"{}\" has too large a precision", f));
    }
    n = n * 10 + (f[i] - '0');
  }
  return {c, n};
}

[[noreturn]] void BadSpecifier(std::string_view f, const char* type) {
  throw FormatError(fmt::format("format specifier \"{}\" is not valid for {}", f, type));
}

void AppendExponent(std::string& out, int value, char expChar, int minDigits, bool plusSign) {
  out.push_back(expChar);
  if (value < 0) {
    out.push_back('-');
  } else if (plusSign) {
    out.push_back('+');
  }
  fmt::format_to(std::back_inserter(out), "{:0{}}", value < 0 ? -int64_t(value) : value,
                 minDigits);
}

// Integer part, then `decimals` fraction digits, zero-padded.
void AppendFixed(std::string& out, const Number& n, int decimals, bool group) {
  const int len = static_cast<int>(n.digits.size());
  int cur = 0;
  int digPos = n.scale;
  if (digPos > 0) {
    for (int k = 0; k < digPos; ++k) {
      out.push_back(cur < len ? n.digits[cur++] : '0');
      const int remaining = digPos - 1 - k;
      if (group && remaining > 0 && remaining % 3 == 0) out.push_back(',');
    }
  } else {
    out.push_back('0');
  }
  if (decimals > 0) {
    out.push_back('.');
    if (digPos < 0) {
      const int zeros = std::min(-digPos, decimals);
      out.append(static_cast<size_t>(zeros), '0');
      decimals -= zeros;
    }
    for (; decimals > 0; --decimals) out.push_back(cur < len ? n.digits[cur++] : '0');
  }
}

void AppendScientific(std::string& out, const Number& n, int digits, char expChar) {
  const int len = static_cast<int>(n.digits.size());
  int cur = 0;
  out.push_back(cur < len ? n.digits[cur++] : '0');
  if (digits != 1) out.push_back('.');
  for (int k = 1; k < digits; ++k) out.push_back(cur < len ? n.digits[cur++] : '0');
  AppendExponent(out, n.digits.empty() ? 0 : n.scale - 1, expChar, 3, true);
}

void AppendGeneral(std::string& out, const Number& n, int maxDigits, char expChar) {
  const int len = static_cast<int>(n.digits.size());
  int cur = 0;
  int digPos = n.scale;
  bool scientific = false;
  if (digPos > maxDigits || digPos < -3) {
    digPos = 1;
    scientific = true;
  }
  if (digPos > 0) {
    do {
      out.push_back(cur < len ? n.digits[cur++] : '0');
    } while (--digPos > 0);
  } else {
    out.push_back('0');
  }
  if (cur < len || digPos < 0) {
    out.push_back('.');
    for (; digPos < 0; ++digPos) out.push_back('0');
    out.append(n.digits, static_cast<size_t>(cur), std::string::npos);
  }
  if (scientific) AppendExponent(out, n.scale - 1, expChar, 2, true);
}

// Standard formats on a digit buffer. Floating values arrive with their digits already
// rounded to what the format shows; integers are rounded half up here. maxDigitsG is the
// significant-digit limit past which "G" and "R" turn scientific.
void AppendStandard(std::string& out, Number& n, char letter, int precision, int maxDigitsG,
                    std::string_view f, const char* type) {
  const bool mayRoundUp = !n.floating;
  switch (letter) {
    case 'F':
    case 'f': {
      const int decimals = precision < 0 ? 2 : precision;
      RoundNumber(n, n.scale + decimals, mayRoundUp);
      if (n.negative) out.push_back('-');
      AppendFixed(out, n, decimals, false);
      return;
    }
    case 'N':
    case 'n': {
      const int decimals = precision < 0 ? 2 : precision;
      RoundNumber(n, n.scale + decimals, mayRoundUp);
      if (n.negative) out.push_back('-');
      AppendFixed(out, n, decimals, true);
      return;
    }
    case 'E':
    case 'e': {
      const int digits = (precision < 0 ? 6 : precision) + 1;
      RoundNumber(n, digits, mayRoundUp);
      if (n.negative) out.push_back('-');
      AppendScientific(out, n, digits, letter);
      return;
    }
    case 'P':
    case 'p': {
      const int decimals = precision < 0 ? 2 : precision;
      if (!n.digits.empty()) n.scale += 2;
      RoundNumber(n, n.scale + decimals, mayRoundUp);
      if (n.negative) out.push_back('-');
      AppendFixed(out, n, decimals, true);
      out += " %";
      return;
    }
    case 'G':
    case 'g':
    case 'R':
    case 'r': {
      const char expChar = (letter == 'G' || letter == 'R') ? 'E' : 'e';
      RoundNumber(n, maxDigitsG, mayRoundUp);
      if (n.negative) out.push_back('-');
      AppendGeneral(out, n, maxDigitsG, expChar);
      return;
    }
    case 'C':
    case 'c':
      throw FormatError(fmt::format("currency format \"{}\" is not supported", f));
    default:
      BadSpecifier(f, type);
  }
}

// ---------------------------------------------------------------------------------------------
// [Custom]

constexpr std::string_view kPerMille = "\xE2\x80\xB0";  // U+2030

bool IsPerMille(std::string_view f, size_t i) { return f.substr(i, 3) == kPerMille; }

// Offset of the section for positive (0), negative (1) or zero (2) values; 0 when the format
// has no such section or it is empty.
size_t FindSection(std::string_view f, int section) {
  if (section == 0) return 0;
  size_t i = 0;
  while (i < f.size()) {
    const char c = f[i++];
    if (c == '\'' || c == '"') {
      while (i < f.size() && f[i++] != c) {
      }
    } else if (c == '\\') {
      if (i < f.size()) ++i;
    } else if (c == ';') {
      if (--section != 0) continue;
      if (i < f.size() && f[i] != ';') return i;
      return 0;
    }
  }
  return 0;
}

void AppendCustom(std::string& out, Number& n, std::string_view f) {
  size_t section = FindSection(f, n.digits.empty() ? 2 : n.negative ? 1 : 0);

  int digitCount, decimalPos, firstDigit, lastDigit;
  bool scientific, thousandSeps;
  int thousandPos, thousandCount = 0, scaleAdjust;

  for (;;) {
    digitCount = 0;
    decimalPos = -1;
    firstDigit = INT_MAX;
    lastDigit = 0;
    scientific = false;
    thousandPos = -1;
    thousandSeps = false;
    scaleAdjust = 0;

    size_t src = section;
    while (src < f.size() && f[src] != ';') {
      const char c = f[src++];
      switch (c) {
        case '#':
          ++digitCount;
          break;
        case '0':
          if (firstDigit == INT_MAX) firstDigit = digitCount;
          ++digitCount;
          lastDigit = digitCount;
          break;
        case '.':
          if (decimalPos < 0) decimalPos = digitCount;
          break;
        case ',':
          if (digitCount > 0 && decimalPos < 0) {
            if (thousandPos >= 0) {
              if (thousandPos == digitCount) {
                ++thousandCount;
                break;
              }
              thousandSeps = true;
            }
            thousandPos = digitCount;
            thousandCount = 1;
          }
          break;
        case '%':
          scaleAdjust += 2;
          break;
        case '\'':
        case '"':
          while (src < f.size() && f[src++] != c) {
          }
          break;
        case '\\':
          if (src < f.size()) ++src;
          break;
        case 'E':
        case 'e':
          if ((src < f.size() && f[src] == '0') ||
              (src + 1 < f.size() && (f[src] == '+' || f[src] == '-') && f[src + 1] == '0')) {
            while (++src < f.size() && f[src] == '0') {
            }
            scientific = true;
          }
          break;
        default:
          if (IsPerMille(f, src - 1)) {
            scaleAdjust += 3;
            src += 2;
          }
          break;
      }
    }

    if (decimalPos < 0) decimalPos = digitCount;
    if (thousandPos >= 0) {
      // Commas right before the decimal point divide by a thousand each.
      if (thousandPos == decimalPos) {
        scaleAdjust -= thousandCount * 3;
      } else {
        thousandSeps = true;
      }
    }

    if (!n.digits.empty()) {
      n.scale += scaleAdjust;
      const int pos = scientific ? digitCount : n.scale + digitCount - decimalPos;
      RoundNumber(n, pos, true);
      if (n.digits.empty()) {
        // Rounded to zero: the zero section, when there is one, takes over.
        const size_t zeroSection = FindSection(f, 2);
        if (zeroSection != section) {
          section = zeroSection;
          continue;
        }
      }
    } else {
      if (!n.floating) n.negative = false;
      n.scale = 0;
    }
    break;
  }

  firstDigit = firstDigit < decimalPos ? decimalPos - firstDigit : 0;
  lastDigit = lastDigit > decimalPos ? decimalPos - lastDigit : 0;
  int digPos;
  int adjust;
  if (scientific) {
    digPos = decimalPos;
    adjust = 0;
  } else {
    digPos = std::max(n.scale, decimalPos);
    adjust = n.scale - decimalPos;
  }

  // Integer positions (counted from the decimal point) after which a group separator goes.
  std::vector<int> separators;
  if (thousandSeps) {
    const int totalDigits = digPos + (adjust < 0 ? adjust : 0);
    const int numDigits = std::max(firstDigit, totalDigits);
    for (int p = 3; p < numDigits; p += 3) separators.push_back(p);
  }
  int sepIndex = static_cast<int>(separators.size()) - 1;
  auto maybeSeparator = [&]() {
    if (thousandSeps && digPos > 1 && sepIndex >= 0 && digPos == separators[sepIndex] + 1) {
      out.push_back(',');
      --sepIndex;
    }
  };

  const size_t start = out.size();
  if (n.negative && section == 0 && n.scale != 0) out.push_back('-');

  const int len = static_cast<int>(n.digits.size());
  int cur = 0;
  bool decimalWritten = false;
  size_t src = section;
  while (src < f.size() && f[src] != ';') {
    const char c = f[src++];
    if (adjust > 0 && (c == '#' || c == '0' || c == '.')) {
      // More integer digits than placeholders: they all go before the first one.
      while (adjust > 0) {
        out.push_back(cur < len ? n.digits[cur++] : '0');
        maybeSeparator();
        --digPos;
        --adjust;
      }
    }
    switch (c) {
      case '#':
      case '0': {
        char ch = 0;
        if (adjust < 0) {
          ++adjust;
          ch = digPos <= firstDigit ? '0' : 0;
        } else {
          ch = cur < len ? n.digits[cur++] : (digPos > lastDigit ? '0' : 0);
        }
        if (ch != 0) {
          out.push_back(ch);
          maybeSeparator();
        }
        --digPos;
        break;
      }
      case '.':
        if (digPos != 0 || decimalWritten) break;
        if (lastDigit < 0 || (decimalPos < digitCount && cur < len)) {
          out.push_back('.');
          decimalWritten = true;
        }
        break;
      case '%':
        out.push_back('%');
        break;
      case ',':
        break;
      case '\'':
      case '"':
        while (src < f.size() && f[src] != c) out.push_back(f[src++]);
        if (src < f.size()) ++src;
        break;
      case '\\':
        if (src < f.size()) out.push_back(f[src++]);
        break;
      case 'E':
      case 'e': {
        if (!scientific) {
          out.push_back(c);
          if (src < f.size() && (f[src] == '+' || f[src] == '-')) out.push_back(f[src++]);
          while (src < f.size() && f[src] == '0') out.push_back(f[src++]);
          break;
        }
        bool plusSign = false;
        int minDigits = 0;
        if (src < f.size() && f[src] == '0') {
          ++minDigits;
        } else if (src + 1 < f.size() && f[src] == '+' && f[src + 1] == '0') {
          plusSign = true;
        } else if (src + 1 < f.size() && f[src] == '-' && f[src + 1] == '0') {
        } else {
          out.push_back(c);
          break;
        }
        while (++src < f.size() && f[src] == '0') ++minDigits;
        minDigits = std::min(minDigits, 10);
        const int exp = n.digits.empty() ? 0 : n.scale - decimalPos;
        AppendExponent(out, exp, c, minDigits, plusSign);
        scientific = false;
        break;
      }
      default:
        if (IsPerMille(f, src - 1)) {
          out += kPerMille;
          src += 2;
        } else {
          out.push_back(c);
        }
        break;
    }
  }

  if (n.negative && section == 0 && n.scale == 0 && out.size() > start) {
    out.insert(out.begin() + static_cast<std::ptrdiff_t>(start), '-');
  }
}

// ---------------------------------------------------------------------------------------------
// [Values]

void AppendInteger(std::string& out, const FormatArg& arg, std::string_view f) {
  const bool isSigned = arg.GetKind() == FormatArg::Kind::Signed;
  const bool negative = isSigned && arg.SignedValue() < 0;
  const uint64_t bits = arg.UnsignedValue();  // same storage as the signed value
  const uint64_t magnitude = negative ? (~bits + 1) : bits;
  auto sink = std::back_inserter(out);

  if (f.empty()) {
    if (isSigned) {
      fmt::format_to(sink, "{}", arg.SignedValue());
    } else {
      fmt::format_to(sink, "{}", bits);
    }
    return;
  }
  const Standard s = ParseStandard(f);
  const char upper = static_cast<char>(s.letter & ~0x20);
  if (s.letter != 0 && (upper == 'D' || (upper == 'G' && s.precision < 1))) {
    if (negative) out.push_back('-');
    fmt::format_to(sink, "{:0{}}", magnitude, std::max(s.precision, 1));
    return;
  }
  if (upper == 'X' && s.letter != 0) {
    const int bytes = arg.IntegerBytes();
    const uint64_t mask = bytes >= 8 ? ~uint64_t(0) : ((uint64_t(1) << (bytes * 8)) - 1);
    const int width = std::max(s.precision, 1);
    if (s.letter == 'X') {
      fmt::format_to(sink, "{:0{}X}", bits & mask, width);
    } else {
      fmt::format_to(sink, "{:0{}x}", bits & mask, width);
    }
    return;
  }
  Number n = IntegerNumber(magnitude, negative);
  if (s.letter == 0) {
    AppendCustom(out, n, f);
    return;
  }
  // Without a precision, "G" and "R" show every digit of an integer.
  const int maxDigitsG = s.precision >= 1 && upper == 'G' ? s.precision : n.scale;
  AppendStandard(out, n, s.letter, s.precision, maxDigitsG, f, "an integer");
}

template <typename F>
void AppendFloating(std::string& out, F value, std::string_view f) {
  constexpr bool isFloat = std::is_same_v<F, float>;
  if (std::isnan(value)) {
    out += "NaN";
    return;
  }
  if (std::isinf(value)) {
    out += value < 0 ? "-Infinity" : "Infinity";
    return;
  }
  const Standard s = ParseStandard(f);
  if (s.letter == 0) {
    Number n = SignificantDigits(value, isFloat ? kCustomDigitsFloat : kCustomDigitsDouble);
    AppendCustom(out, n, f);
    return;
  }
  const char* type = isFloat ? "a float" : "a double";
  const int p = s.precision;
  switch (s.letter) {
    case 'F':
    case 'f':
    case 'N':
    case 'n': {
      Number n = FractionDigits(value, p < 0 ? 2 : p);
      AppendStandard(out, n, s.letter, p, 0, f, type);
      return;
    }
    case 'P':
    case 'p': {
      Number n = FractionDigits(value, (p < 0 ? 2 : p) + 2);
      AppendStandard(out, n, s.letter, p, 0, f, type);
      return;
    }
    case 'E':
    case 'e': {
      Number n = SignificantDigits(value, (p < 0 ? 6 : p) + 1);
      AppendStandard(out, n, s.letter, p, 0, f, type);
      return;
    }
    case 'G':
    case 'g':
      if (p >= 1) {
        Number n = SignificantDigits(value, p);
        AppendStandard(out, n, s.letter, p, p, f, type);
        return;
      }
      [[fallthrough]];
    case 'R':
    case 'r': {
      Number n = ShortestDigits(value);
      const int roundTrip = isFloat ? kRoundTripDigitsFloat : kRoundTripDigitsDouble;
      const int maxDigits = std::max(static_cast<int>(n.digits.size()), roundTrip);
      AppendStandard(out, n, s.letter, p, maxDigits, f, type);
      return;
    }
    case 'C':
    case 'c':
      throw FormatError(fmt::format("currency format \"{}\" is not supported", f));
    default:
      BadSpecifier(f, type);
  }
}

void AppendValue(std::string& out, const FormatArg& arg, std::string_view f) {
  switch (arg.GetKind()) {
    case FormatArg::Kind::Signed:
    case FormatArg::Kind::Unsigned:
      AppendInteger(out, arg, f);
      return;
    case FormatArg::Kind::Double:
      AppendFloating(out, arg.DoubleValue(), f);
      return;
    case FormatArg::Kind::Float:
      AppendFloating(out, arg.FloatValue(), f);
      return;
    case FormatArg::Kind::Bool:
      out += arg.BoolValue() ? "True" : "False";
      return;
    case FormatArg::Kind::Text:
      out += arg.Text();
      return;
    case FormatArg::Kind::DateTime:
      out += arg.DateValue().Format(f);
      return;
  }
}

// ---------------------------------------------------------------------------------------------
// [Composite]

constexpr int kIndexLimit = 1'000'000;
constexpr int kWidthLimit = 1'000'000;

[[noreturn]] void BadFormat(std::string_view format, size_t offset, std::string_view what) {
  throw FormatError(fmt::format("Input string was not in a correct format: {} at offset {} of \"{}\"",
                                what, offset, format));
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

void AppendFormat(std::string& out, std::string_view format, std::span<const FormatArg> args) {
  const size_t n = format.size();
  size_t pos = 0;
  for (;;) {
    // Literal text up to the next brace.
    while (pos < n) {
      const size_t brace = format.find_first_of("{}", pos);
      if (brace == std::string_view::npos) {
        out.append(format, pos, std::string_view::npos);
        pos = n;
        break;
      }
      out.append(format, pos, brace - pos);
      pos = brace;
      const bool doubled = pos + 1 < n && format[pos + 1] == format[pos];
      if (doubled) {
        out.push_back(format[pos]);
        pos += 2;
        continue;
      }
      if (format[pos] == '}') BadFormat(format, pos, "'}' without a matching '{'");
      break;
    }
    if (pos >= n) return;

    const size_t open = pos++;
    if (pos >= n || !IsDigit(format[pos])) BadFormat(format, open, "'{' not followed by an argument index");
    int index = 0;
    while (pos < n && IsDigit(format[pos])) {
      index = index * 10 + (format[pos++] - '0');
      if (index >= kIndexLimit) BadFormat(format, open, "argument index too large");
    }
    while (pos < n && format[pos] == ' ') ++pos;

    bool leftAlign = false;
    int width = 0;
    if (pos < n && format[pos] == ',') {
      ++pos;
      while (pos < n && format[pos] == ' ') ++pos;
      if (pos < n && format[pos] == '-') {
        leftAlign = true;
        ++pos;
      }
      if (pos >= n || !IsDigit(format[pos])) BadFormat(format, open, "alignment is not a number");
      while (pos < n && IsDigit(format[pos])) {
        width = width * 10 + (format[pos++] - '0');
        if (width >= kWidthLimit) BadFormat(format, open, "alignment too large");
      }
      while (pos < n && format[pos] == ' ') ++pos;
    }

    std::string_view itemFormat;
    if (pos < n && format[pos] == ':') {
      const size_t begin = ++pos;
      while (pos < n && format[pos] != '}') {
        if (format[pos] == '{') BadFormat(format, pos, "'{' inside a format string");
        ++pos;
      }
      itemFormat = format.substr(begin, pos - begin);
    }
    if (pos >= n) BadFormat(format, open, "'{' is never closed");
    if (format[pos] != '}') BadFormat(format, pos, "unexpected character in a format item");
    ++pos;

    if (static_cast<size_t>(index) >= args.size()) {
      throw FormatError(fmt::format(
          "Index (zero based) must be greater than or equal to zero and less than the size of "
          "the argument list: index {} with {} argument(s) in \"{}\"",
          index, args.size(), format));
    }

    const size_t start = out.size();
    AppendValue(out, args[static_cast<size_t>(index)], itemFormat);
    if (width > 0) {
      const size_t units = Utf16Length(std::string_view(out).substr(start));
      if (units < static_cast<size_t>(width)) {
        const size_t pad = static_cast<size_t>(width) - units;
        if (leftAlign) {
          out.append(pad, ' ');
        } else {
          out.insert(start, pad, ' ');
        }
      }
    }
  }
}

void AppendFormat(std::string& out, std::string_view format, std::initializer_list<FormatArg> args) {
  AppendFormat(out, format, std::span<const FormatArg>(args.begin(), args.size()));
}

std::string StringFormat(std::string_view format, std::span<const FormatArg> args) {
  std::string out;
  out.reserve(format.size() + 16 * args.size());
  AppendFormat(out, format, args);
  return out;
}

std::string StringFormat(std::string_view format, std::initializer_list<FormatArg> args) {
  return StringFormat(format, std::span<const FormatArg>(args.begin(), args.size()));
}

std::string FormatValue(const FormatArg& value, std::string_view formatString) {
  std::string out;
  AppendValue(out, value, formatString);
  return out;
}

}  // namespace engine
