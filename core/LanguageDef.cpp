#include "core/LanguageDef.h"

#include "core/GameConfig.h"

namespace Lumora::GameFramework {

const std::vector<std::pair<std::string, CultureInfo>>& LanguageDef::CultureDic() {
  static const std::vector<std::pair<std::string, CultureInfo>> dic = {
      {"en", CultureInfo("en")},           {"fr", CultureInfo("fr")},           {"de", CultureInfo("de")},
      {"zh_tw", CultureInfo("zh-Hant")},   {"zh_cn", CultureInfo("zh-Hans")},   {"ja", CultureInfo("ja")},
      {"ko", CultureInfo("ko")},           {"ru", CultureInfo("ru")},           {"es", CultureInfo("es")},
      {"tr", CultureInfo("tr")},           {"arab", CultureInfo("ar")},         {"th", CultureInfo("th")},
      {"id", CultureInfo("id")},
  };
  return dic;
}

CultureInfo LanguageDef::GetLanguageCulture(std::string_view language) {
  for (const auto& [code, culture] : CultureDic()) {
    if (code == language) return culture;
  }
  return CultureInfo::InvariantCulture();
}

CultureInfo LanguageDef::GetCurLanguageCulture() { return GetLanguageCulture(GameConfig::Language); }

}  // namespace Lumora::GameFramework
