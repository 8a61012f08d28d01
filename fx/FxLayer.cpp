#include "fx/FxLayer.h"

#include "assets/config/GameSettingData.h"
#include "fx/AvatarRigUpdater.h"

namespace Lumora::GameFramework {

void RegisterFxLayer() {
  GameSettingData::AddApplyStep(
      [](const GameSettingData& settings) { AvatarRigUpdater::GlobalEnableJobSystem = settings.EnableBoneJobSystem; });
}

}  // namespace Lumora::GameFramework
