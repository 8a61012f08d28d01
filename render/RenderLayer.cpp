#include "render/RenderLayer.h"

#include "assets/config/GameSettingData.h"
#include "assets/config/QualityLevelState.h"
#include "core/ProcessState.h"
#include "render/BuildingWithLighting.h"
#include "render/QualityHelper.h"

namespace Lumora::GameFramework {

void RegisterRenderLayer() {
  QualityLevelState::Install({&QualityHelper::CurrentSettingLevel, &QualityHelper::QualityLevel,
                              &QualityHelper::InitCustomData});
  GameSettingData::AddApplyStep(
      [](const GameSettingData& settings) { BuildingWithLighting::DefaultLayer = settings.DayNightLightingLayerMask; });
  ProcessState::AddReset("QualityHelper", [] { QualityHelper::Reset(); });
  ProcessState::AddReset("BuildingWithLighting",
                         [] { BuildingWithLighting::DefaultLayer = BuildingWithLighting::kAllLayers; });
}

}  // namespace Lumora::GameFramework
