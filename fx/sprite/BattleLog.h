// BattleLog: writes a battle log text where the scripts ask.
#pragma once

#include <string_view>

namespace Lumora::GameFramework {

class BattleLog {
 public:
  // Creates or replaces the file at path with the UTF-8 text. A file that
  // cannot be written throws std::runtime_error (a Lua error for a script).
  static void Save(std::string_view log, std::string_view path);
};

}  // namespace Lumora::GameFramework
