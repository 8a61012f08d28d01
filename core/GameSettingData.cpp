#include "core/GameSettingData.h"

#include "engine/Log.h"

namespace Lumora::GameFramework {

GameSettingData& GameSettingData::Instance() {
  static GameSettingData data;
  return data;
}

void GameSettingData::Apply() {
  ++m_applied;
  engine::Debug::Log("GameSettingData.Apply");
}

}  // namespace Lumora::GameFramework
