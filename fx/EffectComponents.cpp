#include "fx/EffectComponents.h"

#include "core/ProcessState.h"
#include "engine/ComponentRegistry.h"
#include "fx/gpuanim/FixedLengthTrail.h"
#include "fx/gpuanim/FixedLengthTrailEffect.h"
#include "fx/gpuanim/LineRendererWaggingTail.h"
#include "fx/gpuanim/ParticleGPU.h"
#include "fx/gpuanim/ParticleMeshPool.h"
#include "fx/gpuanim/UIParticleGPU.h"
#include "fx/gpuanim/VisualEffectController.h"
#include "fx/gpuanim/VisualEffectCustomDataController.h"
#include "fx/gpuanim/VisualEffectMainController.h"
#include "fx/sprite/BattleBeamController.h"
#include "fx/sprite/BattleBulletController.h"
#include "fx/sprite/BattleLineRendererLinkController.h"
#include "fx/sprite/LineRendererVerletKusarigama.h"
#include "fx/sprite/LineRendererVerletTail.h"
#include "fx/sprite/RenderPathLine.h"
#include "fx/sprite/RoundTripCurvePosController.h"
#include "fx/sprite/RoundTripDirectionController.h"

namespace Lumora::GameFramework {

void RegisterEffectComponents() {
  using engine::ComponentRegistry;
  ComponentRegistry::Register<FixedLengthTrail>("FixedLengthTrail");
  ComponentRegistry::Register<TrailEffectClear>("TrailEffectClear");
  ComponentRegistry::Register<FixedLengthTrailEffect>("FixedLengthTrailEffect");
  ComponentRegistry::Register<LineRendererWaggingTail>("LineRendererWaggingTail");
  ComponentRegistry::Register<VisualEffectController>("VisualEffectController");
  ComponentRegistry::Register<VisualEffectCustomDataController>("VisualEffectCustomDataController");
  ComponentRegistry::Register<VisualEffectMainController>("VisualEffectMainController");
  ComponentRegistry::Register<VisualEffectShapeController>("VisualEffectShapeController");
  ComponentRegistry::Register<BattleBulletController>("BattleBulletController");
  ComponentRegistry::Register<BattleBeamController>("BattleBeamController");
  ComponentRegistry::Register<BattleLineRendererLinkController>("BattleLineRendererLinkController");
  ComponentRegistry::Register<LineRendererVerletKusarigama>("LineRendererVerletKusarigama");
  ComponentRegistry::Register<KusarigamaHeadController>("KusarigamaHeadController");
  ComponentRegistry::Register<LineRendererVerletTail>("LineRendererVerletTail");
  ComponentRegistry::Register<RoundTripCurvePosController>("RoundTripCurvePosController");
  ComponentRegistry::Register<RoundTripDirectionController>("RoundTripDirectionController");
  ComponentRegistry::Register<RenderObject>("RenderObject");
  ComponentRegistry::Register<RenderPathLine>("RenderPathLine");
  ComponentRegistry::Register<ParticleGPU>("ParticleGPU");
  ComponentRegistry::Register<UIParticleGPU>("UIParticleGPU");
  ProcessState::AddReset("Battle bullets", [] {
    BattleBulletController::isGlobalPause = false;
    BattleBulletController::globalSpeed = 1.0f;
  });
  ProcessState::AddReset("Particle mesh pool", [] { ParticleMeshPool::Clear(); });
}

}  // namespace Lumora::GameFramework
