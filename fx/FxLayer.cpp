#include "fx/FxLayer.h"

#include "assets/config/GameSettingData.h"
#include "core/ProcessState.h"
#include "fx/AvatarRigUpdater.h"

namespace Lumora::GameFramework {

void RegisterFxLayer() {
  GameSettingData::AddApplyStep(
      [](const GameSettingData& settings) { AvatarRigUpdater::GlobalEnableJobSystem = settings.EnableBoneJobSystem; });
  ProcessState::AddReset("AvatarRigUpdater", [] { AvatarRigUpdater::GlobalEnableJobSystem = true; });
}

}  // namespace Lumora::GameFramework
