/*
 * Registers the scene effect components by name and adds one reset callback for those that keep
 * static values, under a key of its own, apart from the one used for the small scene components.
 */
#include "render/scene/SceneEffectsRegistration.h"

#include "core/ProcessState.h"
#include "engine/ComponentRegistry.h"
#include "render/scene/CreateHotMap.h"
#include "render/scene/CreateScreenShadowMap.h"
#include "render/scene/EffectHideMark.h"
#include "render/scene/InteractiveSnow.h"
#include "render/scene/LiquidBottle.h"
#include "render/scene/MaterialMark.h"
#include "render/scene/MaterialPropertyModifier.h"
#include "render/scene/MaterialPropertyModifierKeyFrameTool.h"
#include "render/scene/RenderMark.h"
#include "render/scene/RenderSettingsController.h"
#include "render/scene/ShadowTransformController.h"

// A global function, unlike RegisterSceneComponents, which is why ProcessState is written with its
// full namespace below. A new effect needs its include, since Register is instantiated with the
// class, and a line here.
void RegisterSceneEffects() {
  using engine::ComponentRegistry;
  ComponentRegistry::Register<CreateHotMap>("CreateHotMap");
  ComponentRegistry::Register<CreateScreenShadowMap>("CreateScreenShadowMap");
  ComponentRegistry::Register<MaterialMark>("MaterialMark");
  ComponentRegistry::Register<RenderMark>("RenderMark");
  ComponentRegistry::Register<RenderSettingsController>("RenderSettingsController");
  ComponentRegistry::Register<EffectHideMark>("EffectHideMark");
  ComponentRegistry::Register<InteractiveSnow>("InteractiveSnow");
  ComponentRegistry::Register<MaterialPropertyModifier>("MaterialPropertyModifier");
  ComponentRegistry::Register<MaterialPropertyModifierKeyFrameTool>("MaterialPropertyModifierKeyFrameTool");
  ComponentRegistry::Register<ShadowTransformController>("ShadowTransformController");
  ComponentRegistry::Register<LiquidBottle>("LiquidBottle");
  // Only the four classes named in the lambda are reset. RenderMark and RenderSettingsController
  // keep their state in each instance, so they have nothing to add here.
  Lumora::GameFramework::ProcessState::AddReset("SceneEffects", [] {
    CreateHotMap::ResetStatics();
    CreateScreenShadowMap::ResetStatics();
    MaterialMark::ResetStatics();
    InteractiveSnow::ResetStatics();
  });
}
