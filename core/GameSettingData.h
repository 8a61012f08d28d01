// The tuning asset "config/game_setting.asset". For now the start-up's call
// that applies it.
#pragma once

#include <string>
#include <vector>

namespace Lumora::GameFramework {

class GameSettingData {
 public:
  static GameSettingData& Instance();
  void Apply();
  int ApplyCount() const { return m_applied; }

  // The asset groups the launch verifies.
  std::vector<std::string> AssetGroups;

 private:
  int m_applied = 0;
};

}  // namespace Lumora::GameFramework
