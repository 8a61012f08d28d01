// A culture by name ("en", "fr-FR", "zh-Hant"; the empty name is the
// invariant culture) and the number formats that depend on it: "N" (grouped,
// as the "n" of the launch texts), "F" (fixed-point) and "C" (currency).
// Culture data comes from ICU; the invariant culture's is fixed (".", ",",
// groups of three, "¤"). Digits are always ASCII, and fractions are rounded
// on the exact value of the double, half away from zero.
#pragma once

#include <string>
#include <string_view>

namespace Lumora::GameFramework {

class CultureInfo {
 public:
  CultureInfo() = default;
  // A BCP 47 name; the empty name is the invariant culture.
  explicit CultureInfo(std::string name) : m_name(std::move(name)) {}

  static const CultureInfo& InvariantCulture();

  const std::string& Name() const { return m_name; }
  bool IsInvariant() const { return m_name.empty(); }

  // value.ToString("N<decimals>"): the culture's group and decimal separators and
  // minus sign, "-" before the number.
  std::string FormatNumber(double value, int decimals = 2) const;
  // value.ToString("F<decimals>"): no grouping.
  std::string FormatFixed(double value, int decimals) const;
  // value.ToString("C"): the culture's currency symbol, pattern and usual number of
  // decimals (through ICU; the invariant culture gives "¤1,234.50" and "(¤1,234.50)").
  std::string FormatCurrency(double value) const;

  friend bool operator==(const CultureInfo&, const CultureInfo&) = default;

 private:
  std::string m_name;
};

// The decimal digits of |value| with `decimals` fraction digits (at least 0), a "."
// between them: exactly rounded, a tie (judged on the exact binary value) going
// away from zero. NaN and infinities are not handled here.
std::string FixedPointDigits(double value, int decimals);

}  // namespace Lumora::GameFramework
