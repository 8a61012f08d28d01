#include "fx/FxLayer.h"

#include "assets/config/GameSettingData.h"
#include "core/ProcessState.h"
#include "engine/AnimationEvent.h"
#include "engine/ComponentRegistry.h"
#include "engine/JobSystem.h"
#include "engine/WallClockTicks.h"
#include "fx/EffectComponents.h"
#include "fx/avatar/AnimatorProxy.h"
#include "fx/avatar/AnimatorSequence.h"
#include "fx/avatar/AvatarRig.h"
#include "fx/avatar/AvatarRigCurve.h"
#include "fx/avatar/AvatarRigEventCtrl.h"
#include "fx/avatar/AvatarRigUpdater.h"
#include "fx/avatar/CustomAnimatorController.h"
#include "fx/avatar/CustomAnimatorControllerEngineEvent.h"
#include "fx/avatar/CustomAnimatorControllerOnEnablePlay.h"
#include "fx/gpuanim/GPUAnimatorMgr.h"
#include "fx/sprite/AnimationPlayList.h"
#include "fx/sprite/AnimatorEventCtrl.h"
#include "fx/sprite/ImageSprite.h"
#include "fx/motion/CurveMoveController.h"
#include "fx/motion/CurveMoveController1.h"
#include "fx/motion/CurveTransformController.h"
#include "fx/motion/CurveTransformController1.h"
#include "fx/motion/Followers.h"
#include "fx/motion/SimpleBezierCurveController.h"
#include "fx/tween/MatrixTween.h"
#include "fx/tween/TweenCurvePlayer.h"
#include "fx/vfx/ObjectRandomShowManager.h"
#include "fx/vfx/TrailResets.h"
#include "fx/vfx/VFXModule.h"
#include "fx/timeline/SimpleTimelineController.h"
#include "fx/vfx/VFXQualitySetting.h"
#include "fx/vfx/VFXStripPlayer.h"
#include "ui/UIInternationUility.h"

namespace Lumora::GameFramework {

void RegisterFxLayer() {
  GameSettingData::AddApplyStep(
      [](const GameSettingData& settings) { AvatarRigUpdater::GlobalEnableJobSystem = settings.EnableBoneJobSystem; });
  ProcessState::AddReset("AvatarRigUpdater", [] {
    AvatarRigUpdater::DestroyInstance();
    AvatarRigUpdater::GlobalEnableJobSystem = true;
  });
  engine::ComponentRegistry::Register<AvatarRig>("AvatarRig");
  engine::ComponentRegistry::Register<AvatarRigCurve>("AvatarRigCurve");
  engine::ComponentRegistry::Register<AnimatorProxy>("AnimatorProxy");
  engine::ComponentRegistry::Register<CustomAnimatorController>("CustomAnimatorController");
  engine::ComponentRegistry::Register<CustomAnimatorControllerOnEnablePlay>("CustomAnimatorControllerOnEnablePlay");
  engine::ComponentRegistry::Register<CustomAnimatorControllerEngineEvent>("CustomAnimatorControllerEngineEvent");
  engine::ComponentRegistry::Register<AvatarRigEventCtrl>("AvatarRigEventCtrl");
  engine::ComponentRegistry::Register<AnimatorSequence>("AnimatorSequence");
  engine::ComponentRegistry::Register<AnimatorSequenceEx>("AnimatorSequenceEx");
  engine::ComponentRegistry::Register<AnimatorEventCtrl>("AnimatorEventCtrl");
  engine::ComponentRegistry::Register<AnimationPlayList>("AnimationPlayList");
  engine::ComponentRegistry::Register<LookAtIK>("LookAtIK");
  engine::ComponentRegistry::Register<LookAtIKController>("LookAtIKController");
  engine::ComponentRegistry::Register<VFX::VFXStripPlayerAnimator>("VFXStripPlayerAnimator");
  engine::ComponentRegistry::Register<VFX::VFXStripPlayerAvatarRig>("VFXStripPlayerAvatarRig");
  engine::ComponentRegistry::Register<VFX::VFXStripPlayerSimple>("VFXStripPlayerSimple");
  engine::ComponentRegistry::Register<VFX::VFXStripAnimatorEventReceiver>("VFXStripAnimatorEventReceiver");
  ProcessState::AddReset("Animation event registries", [] {
    AvatarRigEventCtrl::ResetRegistries();
    AnimatorEventCtrl::ResetRegistries();
    VFX::VFXStripLoader::Instance()._instances.clear();
    engine::AnimationEventReceivers::Clear();
    engine::JobSystem::SetInline(false);
  });

  // UI images showing sprite-frame animations (they need the animation objects of this layer).
  engine::ComponentRegistry::Register<ImageSprite>("ImageSprite");

  // The effect components, so that effect templates carry them.
  engine::ComponentRegistry::Register<VFX::VFXQualitySetting>("VFXQualitySetting");
  engine::ComponentRegistry::Register<VFX::VFXQualityMaxParticles>("VFXQualityMaxParticles");
  engine::ComponentRegistry::Register<ClearTrailRenderer>("ClearTrailRenderer");
  engine::ComponentRegistry::Register<ReplayParticleSystem>("ReplayParticleSystem");
  engine::ComponentRegistry::Register<VFXStripTrailManifest>("VFXStripTrailManifest");
  engine::ComponentRegistry::Register<TrailsController>("TrailsController");
  engine::ComponentRegistry::Register<ObjectRandomShowManager>("ObjectRandomShowManager");
  // The tween and motion components, so that screen templates carry them.
  engine::ComponentRegistry::Register<UITween::MatrixTweenActive>("MatrixTweenActive");
  engine::ComponentRegistry::Register<UITween::MatrixTweenComponentEnable>("MatrixTweenComponentEnable");
  engine::ComponentRegistry::Register<UITween::MatrixTweenAlpha>("MatrixTweenAlpha");
  engine::ComponentRegistry::Register<UITween::MatrixTweenColor>("MatrixTweenColor");
  engine::ComponentRegistry::Register<UITween::MatrixTweenPosition>("MatrixTweenPosition");
  engine::ComponentRegistry::Register<UITween::MatrixTweenRotation>("MatrixTweenRotation");
  engine::ComponentRegistry::Register<UITween::MatrixTweenScale>("MatrixTweenScale");
  engine::ComponentRegistry::Register<UITween::MatrixTweenValue>("MatrixTweenValue");
  engine::ComponentRegistry::Register<UITween::MatrixTweenSkeletonColor>("MatrixTweenSkeletonColor");
  engine::ComponentRegistry::Register<UITween::SimpleTweenAlpha>("SimpleTweenAlpha");
  engine::ComponentRegistry::Register<UITween::MatrixTweenManager>("MatrixTweenManager");
  engine::ComponentRegistry::Register<TweenCurvePlayer>("TweenCurvePlayer");
  engine::ComponentRegistry::Register<SimpleBezierCurveController>("SimpleBezierCurveController");
  engine::ComponentRegistry::Register<CurveMoveController>("CurveMoveController");
  engine::ComponentRegistry::Register<CurveMoveController1>("CurveMoveController1");
  engine::ComponentRegistry::Register<CurveTransformController>("CurveTransformController");
  engine::ComponentRegistry::Register<CurveTransformController1>("CurveTransformController1");
  engine::ComponentRegistry::Register<FollowImageFillAmount>("FollowImageFillAmount");
  engine::ComponentRegistry::Register<KeepRotationController>("KeepRotationController");
  engine::ComponentRegistry::Register<PositionFollowController>("PositionFollowController");
  engine::ComponentRegistry::Register<RotationFixed>("RotationFixed");
  engine::ComponentRegistry::Register<SimpleRotateController>("SimpleRotateController");
  engine::ComponentRegistry::Register<TransformFollowController>("TransformFollowController");
  engine::ComponentRegistry::Register<TransformFollowOnce>("TransformFollowOnce");
  // Right-to-left mirroring reaches the tween and motion components through its flippers.
  UIInternationUility::SetFlipper(ReverseComponent::MatrixTweenPosition, [](engine::RectTransform* rect, bool) {
    auto* tween = rect->gameObject()->GetComponent<UITween::MatrixTweenPosition>();
    if (!tween) return false;
    tween->PositionFrom.x = -tween->PositionFrom.x;
    tween->PositionTo.x = -tween->PositionTo.x;
    return true;
  });
  UIInternationUility::SetFlipper(ReverseComponent::SimpleBezierCurveController, [](engine::RectTransform* rect, bool) {
    auto* controller = rect->gameObject()->GetComponent<SimpleBezierCurveController>();
    if (!controller) return false;
    controller->Flip();
    return true;
  });
  UIInternationUility::SetFlipper(ReverseComponent::FollowImageFillAmount, [](engine::RectTransform* rect, bool) {
    auto* follower = rect->gameObject()->GetComponent<FollowImageFillAmount>();
    if (!follower) return false;
    follower->Flip();
    return true;
  });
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
  RegisterEffectComponents();
  RegisterGPUAnimComponents();
  RegisterTimelineComponents();
  ProcessState::AddReset("GPU animation statics", ResetGPUAnimStatics);
}

}  // namespace Lumora::GameFramework
