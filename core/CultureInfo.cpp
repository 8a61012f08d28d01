#include "core/CultureInfo.h"

#include <fmt/format.h>
#include <unicode/dcfmtsym.h>
#include <unicode/decimfmt.h>
#include <unicode/locid.h>
#include <unicode/numfmt.h>
#include <unicode/unistr.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace Lumora::GameFramework {
namespace {

struct NumberSymbols {
  std::string decimal = ".";
  std::string group = ",";
  std::string minus = "-";
  std::string nan = "NaN";
  std::string infinity = "Infinity";
  int primaryGroup = 3;
  int secondaryGroup = 3;
};

std::string Utf8(const icu::UnicodeString& s) {
  std::string out;
  s.toUTF8String(out);
  return out;
}

icu::Locale LocaleOf(const std::string& name) {
  if (name.empty()) return icu::Locale::getRoot();
  UErrorCode status = U_ZERO_ERROR;
  icu::Locale locale = icu::Locale::forLanguageTag(name, status);
  return U_SUCCESS(status) ? locale : icu::Locale::getRoot();
}

NumberSymbols LoadSymbols(const std::string& name) {
  NumberSymbols s;
  if (name.empty()) return s;
  const icu::Locale locale = LocaleOf(name);
  UErrorCode status = U_ZERO_ERROR;
  icu::DecimalFormatSymbols symbols(locale, status);
  if (U_FAILURE(status)) return s;
  using S = icu::DecimalFormatSymbols;
  s.decimal = Utf8(symbols.getSymbol(S::kDecimalSeparatorSymbol));
  s.group = Utf8(symbols.getSymbol(S::kGroupingSeparatorSymbol));
  s.minus = Utf8(symbols.getSymbol(S::kMinusSignSymbol));
  s.nan = Utf8(symbols.getSymbol(S::kNaNSymbol));
  s.infinity = Utf8(symbols.getSymbol(S::kInfinitySymbol));
  status = U_ZERO_ERROR;
  std::unique_ptr<icu::NumberFormat> format(icu::NumberFormat::createInstance(locale, status));
  if (auto* decimal = dynamic_cast<icu::DecimalFormat*>(format.get()); U_SUCCESS(status) && decimal) {
    if (decimal->getGroupingSize() > 0) s.primaryGroup = decimal->getGroupingSize();
    s.secondaryGroup = decimal->getSecondaryGroupingSize() > 0 ? decimal->getSecondaryGroupingSize() : s.primaryGroup;
  }
  return s;
}

// Culture data is read once per culture.
const NumberSymbols& SymbolsOf(const std::string& name) {
  static std::mutex lock;
  static std::map<std::string, NumberSymbols, std::less<>> cache;
  std::lock_guard<std::mutex> guard(lock);
  auto it = cache.find(name);
  if (it == cache.end()) it = cache.emplace(name, LoadSymbols(name)).first;
  return it->second;
}

// True when |value| * 10^decimals lies exactly half-way between two integers.
bool IsTie(double magnitude, int decimals) {
  if (magnitude == 0 || !std::isfinite(magnitude)) return false;
  int exponent = 0;
  const double fraction = std::frexp(magnitude, &exponent);
  auto mantissa = static_cast<uint64_t>(std::ldexp(fraction, 53));
  int e = exponent - 53;
  while ((mantissa & 1u) == 0) {
    mantissa >>= 1;
    ++e;
  }
  // magnitude = odd * 2^e, so magnitude * 10^d = odd * 5^d * 2^(e + d): half-way
  // exactly when e + d == -1.
  return e + decimals == -1;
}

std::string Grouped(std::string_view digits, const NumberSymbols& s) {
  std::string out;
  const int n = static_cast<int>(digits.size());
  // Group boundaries from the right: the primary size, then the secondary ones.
  std::vector<int> cuts;
  int pos = n - s.primaryGroup;
  while (pos > 0) {
    cuts.push_back(pos);
    pos -= s.secondaryGroup;
  }
  int start = 0;
  for (auto it = cuts.rbegin(); it != cuts.rend(); ++it) {
    out.append(digits.substr(static_cast<size_t>(start), static_cast<size_t>(*it - start)));
    out += s.group;
    start = *it;
  }
  out.append(digits.substr(static_cast<size_t>(start)));
  return out;
}

std::string FormatWith(double value, int decimals, const NumberSymbols& s, bool grouped) {
  if (std::isnan(value)) return s.nan;
  const bool negative = std::signbit(value);
  if (std::isinf(value)) return negative ? s.minus + s.infinity : s.infinity;
  const std::string digits = FixedPointDigits(value, decimals);
  const size_t point = digits.find('.');
  const std::string_view whole = std::string_view(digits).substr(0, point);
  std::string out;
  if (negative) out += s.minus;
  out += grouped ? Grouped(whole, s) : std::string(whole);
  if (point != std::string::npos) {
    out += s.decimal;
    out.append(digits, point + 1);
  }
  return out;
}

}  // namespace

std::string FixedPointDigits(double value, int decimals) {
  if (decimals < 0) decimals = 0;
  const double magnitude = std::fabs(value);
  if (!IsTie(magnitude, decimals)) return fmt::format("{:.{}f}", magnitude, decimals);
  // The exact value has one more digit, a 5: drop it and round the rest up.
  std::string s = fmt::format("{:.{}f}", magnitude, decimals + 1);
  s.pop_back();
  if (decimals == 0) s.pop_back();
  int i = static_cast<int>(s.size()) - 1;
  for (; i >= 0; --i) {
    if (s[static_cast<size_t>(i)] == '.') continue;
    if (s[static_cast<size_t>(i)] != '9') {
      ++s[static_cast<size_t>(i)];
      break;
    }
    s[static_cast<size_t>(i)] = '0';
  }
  if (i < 0) s.insert(s.begin(), '1');
  return s;
}

const CultureInfo& CultureInfo::InvariantCulture() {
  static const CultureInfo invariant;
  return invariant;
}

std::string CultureInfo::FormatNumber(double value, int decimals) const {
  return FormatWith(value, decimals, SymbolsOf(m_name), true);
}

std::string CultureInfo::FormatFixed(double value, int decimals) const {
  return FormatWith(value, decimals, SymbolsOf(m_name), false);
}

std::string CultureInfo::FormatCurrency(double value) const {
  if (IsInvariant()) {
    if (std::isnan(value) || std::isinf(value)) return FormatNumber(value);
    const std::string number = FormatNumber(std::fabs(value), 2);
    return std::signbit(value) ? "(¤" + number + ")" : "¤" + number;
  }
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::NumberFormat> format(icu::NumberFormat::createCurrencyInstance(LocaleOf(m_name), status));
  if (U_FAILURE(status) || !format) return FormatNumber(value);
  icu::UnicodeString text;
  format->format(value, text);
  return Utf8(text);
}

}  // namespace Lumora::GameFramework
