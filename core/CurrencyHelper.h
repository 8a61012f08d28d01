// Store prices formatted in the culture that uses the price's ISO currency.
// The tables are built from the cultures the platform (ICU) knows, in its
// order; the last culture of a currency is the one used for it.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/CultureInfo.h"

namespace Lumora::GameFramework {

class CurrencyHelper {
 public:
  using CultureTable = std::map<std::string, CultureInfo, std::less<>>;
  using CultureListTable = std::map<std::string, std::vector<CultureInfo>, std::less<>>;

  // Both tables, once: for every specific culture, its region's currency.
  static void InitCurrencyCodeToCulture();
  // Adds or replaces the culture used for a currency; regionCode is a specific culture
  // name such as "fr-FR". Builds the tables first when they are not built yet.
  static void SetCultureToCurrencyDic(std::string_view currencyCode, std::string_view regionCode);
  // The price in the currency format "C" of the currency's culture (true), or, for a
  // currency no culture uses, an error through Debuger and the format of the current
  // language's culture (false).
  static bool GetPriceByCurrencyCode(int64_t price, std::string_view currencyCode, std::string& formatPrice);

  // Null until built.
  static const CultureTable* Currency2CultureDic() { return s_currency2Culture.get(); }
  static const CultureListTable* Currency2CultureListDic() { return s_currency2CultureList.get(); }

 private:
  static std::unique_ptr<CultureTable> s_currency2Culture;
  static std::unique_ptr<CultureListTable> s_currency2CultureList;
};

}  // namespace Lumora::GameFramework
