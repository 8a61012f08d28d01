#include "core/CurrencyHelper.h"

#include <unicode/locid.h>
#include <unicode/ucurr.h>

#include "core/Debuger.h"
#include "core/LanguageDef.h"

namespace Lumora::GameFramework {

std::unique_ptr<CurrencyHelper::CultureTable> CurrencyHelper::s_currency2Culture;
std::unique_ptr<CurrencyHelper::CultureListTable> CurrencyHelper::s_currency2CultureList;

void CurrencyHelper::InitCurrencyCodeToCulture() {
  if (s_currency2Culture) return;
  auto dic = std::make_unique<CultureTable>();
  auto lists = std::make_unique<CultureListTable>();
  int32_t count = 0;
  const icu::Locale* locales = icu::Locale::getAvailableLocales(count);
  for (int32_t i = 0; i < count; ++i) {
    const icu::Locale& locale = locales[i];
    if (*locale.getCountry() == '\0') continue;  // neutral: no region, no currency
    UChar code[4] = {};
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = ucurr_forLocale(locale.getName(), code, 4, &status);
    if (U_FAILURE(status) || length != 3) continue;
    status = U_ZERO_ERROR;
    const std::string name = locale.toLanguageTag<std::string>(status);
    if (U_FAILURE(status)) continue;
    const std::string symbol{static_cast<char>(code[0]), static_cast<char>(code[1]), static_cast<char>(code[2])};
    (*dic)[symbol] = CultureInfo(name);
    (*lists)[symbol].push_back(CultureInfo(name));
  }
  s_currency2Culture = std::move(dic);
  s_currency2CultureList = std::move(lists);
}

void CurrencyHelper::SetCultureToCurrencyDic(std::string_view currencyCode, std::string_view regionCode) {
  InitCurrencyCodeToCulture();
  auto it = s_currency2Culture->find(currencyCode);
  if (it != s_currency2Culture->end()) {
    it->second = CultureInfo(std::string(regionCode));
  } else {
    s_currency2Culture->emplace(std::string(currencyCode), CultureInfo(std::string(regionCode)));
  }
}

bool CurrencyHelper::GetPriceByCurrencyCode(int64_t price, std::string_view currencyCode, std::string& formatPrice) {
  InitCurrencyCodeToCulture();
  auto it = s_currency2Culture->find(currencyCode);
  if (it != s_currency2Culture->end()) {
    formatPrice = it->second.FormatCurrency(static_cast<double>(price));
    return true;
  }
  Debuger::LogErrorFormat("GetPriceByCurrencyCode->Error:{0}", currencyCode);
  formatPrice = LanguageDef::GetCurLanguageCulture().FormatCurrency(static_cast<double>(price));
  return false;
}

}  // namespace Lumora::GameFramework
