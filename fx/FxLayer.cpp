#include "fx/FxLayer.h"

#include "assets/config/GameSettingData.h"
#include "core/ProcessState.h"
#include "engine/ComponentRegistry.h"
#include "engine/WallClockTicks.h"
#include "fx/AvatarRigUpdater.h"
#include "fx/vfx/ObjectRandomShowManager.h"
#include "fx/vfx/TrailResets.h"
#include "fx/vfx/VFXModule.h"
#include "fx/vfx/VFXQualitySetting.h"

namespace Lumora::GameFramework {

void RegisterFxLayer() {
  GameSettingData::AddApplyStep(
      [](const GameSettingData& settings) { AvatarRigUpdater::GlobalEnableJobSystem = settings.EnableBoneJobSystem; });
  ProcessState::AddReset("AvatarRigUpdater", [] { AvatarRigUpdater::GlobalEnableJobSystem = true; });

  // The effect components, so that effect templates carry them.
  engine::ComponentRegistry::Register<VFX::VFXQualitySetting>("VFXQualitySetting");
  engine::ComponentRegistry::Register<VFX::VFXQualityMaxParticles>("VFXQualityMaxParticles");
  engine::ComponentRegistry::Register<ClearTrailRenderer>("ClearTrailRenderer");
  engine::ComponentRegistry::Register<ReplayParticleSystem>("ReplayParticleSystem");
  engine::ComponentRegistry::Register<VFXStripTrailManifest>("VFXStripTrailManifest");
  engine::ComponentRegistry::Register<TrailsController>("TrailsController");
  engine::ComponentRegistry::Register<ObjectRandomShowManager>("ObjectRandomShowManager");
  ProcessState::AddReset("VFXModule loader", [] {
    VFX::VFXModule::ResetAssetLoader();
    engine::WallClockTicks::ResetSource();
  });
  ProcessState::AddReset("Trail reset registries", [] {
    ClearTrailRenderer::ResetRegistry();
    ReplayParticleSystem::ResetRegistry();
    VFXStripTrailManifest::ResetRegistry();
    TimeController::isGlobalPause = false;
    TimeController::globalTimeScale = 1.0f;
  });
}

}  // namespace Lumora::GameFramework
