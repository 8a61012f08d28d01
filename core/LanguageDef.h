// The game's language codes and their cultures, for the texts formatted the way
// the player's language expects (the "n" sizes and percentages of the launch).
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/CultureInfo.h"

namespace Lumora::GameFramework {

class LanguageDef {
 public:
  // Language code to culture, in the table's order; built on first use.
  static const std::vector<std::pair<std::string, CultureInfo>>& CultureDic();
  // The invariant culture for a code the table does not list.
  static CultureInfo GetLanguageCulture(std::string_view language);
  // The culture of GameConfig::Language.
  static CultureInfo GetCurLanguageCulture();
};

}  // namespace Lumora::GameFramework
