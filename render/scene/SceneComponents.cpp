/*
 * Makes the small scene components known to the component registry by name and hands ProcessState
 * one callback that resets their static values. The function only records types and a callback; it
 * creates no component and resets nothing itself.
 */
#include "render/scene/SceneComponents.h"

#include "core/ProcessState.h"
#include "engine/ComponentRegistry.h"
#include "render/scene/CameraMatrix.h"
#include "render/scene/ColorPropertySetter.h"
#include "render/scene/DontDestroyComponent.h"
#include "render/scene/DynamicMesh.h"
#include "render/scene/GardenMarker.h"
#include "render/scene/MaterialSetter.h"
#include "render/scene/ParticleTextureController.h"
#include "render/scene/RawImageClickController.h"
#include "render/scene/RingbufferFootSteps.h"
#include "render/scene/ShowHideObjectsOnEnableDisable.h"
#include "render/scene/SimpleSpriteController.h"
#include "render/scene/SingleObjectShowHide.h"
#include "render/scene/SkeletonAnimationPlayTool.h"
#include "render/scene/SkeletonAnimationPlayToolEx.h"
#include "render/scene/SkinAutoLayout.h"
#include "render/scene/Snow.h"
#include "render/scene/SpriteDirect.h"
#include "render/scene/TilingPropertySetter.h"
#include "render/scene/ToggleActiveTool.h"
#include "render/scene/UIScaleRoundColor.h"
#include "render/scene/VoronoiTextureGenerator.h"

namespace Lumora::GameFramework {

// The classes come from two scopes: RawImageClickController lives in this namespace, while
// ParticleTextureController and RingbufferFootSteps are global and are found by outward lookup. A
// class of the same name added to this namespace would hide the global one here and be registered
// in its place.
void RegisterSceneComponents() {
  using engine::ComponentRegistry;
  ComponentRegistry::Register<SpriteDirect>("SpriteDirect");
  ComponentRegistry::Register<SimpleSpriteController>("SimpleSpriteController");
  ComponentRegistry::Register<ShowHideObjectsOnEnableDisable>("ShowHideObjectsOnEnableDisable");
  ComponentRegistry::Register<Snow>("Snow");
  // The string repeats what the class returns from TypeName, as it does for
  // ParticleTextureController and RawImageClickController below, so a rename has to change both
  // places.
  ComponentRegistry::Register<RingbufferFootSteps>("RingbufferFootSteps");
  ComponentRegistry::Register<TilingPropertySetter>("TilingPropertySetter");
  ComponentRegistry::Register<ParticleTextureController>("ParticleTextureController");
  ComponentRegistry::Register<SingleObjectShowHide>("SingleObjectShowHide");
  ComponentRegistry::Register<SkeletonAnimationPlayTool>("SkeletonAnimationPlayTool");
  ComponentRegistry::Register<SkeletonAnimationPlayToolEx>("SkeletonAnimationPlayToolEx");
  ComponentRegistry::Register<ToggleActiveTool>("ToggleActiveTool");
  ComponentRegistry::Register<GardenMarker>("GardenMarker");
  ComponentRegistry::Register<CameraMatrix>("CameraMatrix");
  ComponentRegistry::Register<SkinAutoLayout>("SkinAutoLayout");
  ComponentRegistry::Register<DontDestroyComponent>("DontDestroyComponent");
  ComponentRegistry::Register<MaterialSetter>("MaterialSetter");
  ComponentRegistry::Register<ColorPropertySetter>("ColorPropertySetter");
  ComponentRegistry::Register<DynamicMesh>("DynamicMesh");
  ComponentRegistry::Register<UIScaleRoundColor>("UIScaleRoundColor");
  ComponentRegistry::Register<RawImageClickController>("RawImageClickController");
  ComponentRegistry::Register<VoronoiTextureGenerator>("VoronoiTextureGenerator");
  // The lambda captures nothing, so it can be run long after this function has returned. A
  // component that gains static values with a ResetStatics of its own needs a line in it, or those
  // values would outlast the reset.
  ProcessState::AddReset("SceneComponents", [] {
    Snow::ResetStatics();
    ColorPropertySetter::ResetStatics();
  });
}

}  // namespace Lumora::GameFramework
