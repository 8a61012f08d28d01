#include "render/RenderLayer.h"

#include "assets/config/GameSettingData.h"
#include "assets/config/QualityLevelState.h"
#include "core/DataAssetView.h"
#include "core/ProcessState.h"
#include "engine/ComponentRegistry.h"
#include "engine/javabridge/JavaBridge.h"
#include "render/lights/BuildingWithLighting.h"
#include "render/lights/LightsRegistration.h"
#include "render/postprocess/CameraPostController.h"
#include "render/postprocess/PostProcessHandle.h"
#include "render/postprocess/PostProcessManager.h"
#include "render/postprocess/PostProcessManagerHost.h"
#include "render/postprocess/PostProcessParams.h"
#include "render/postprocess/PostProcessSplitLayer.h"
#include "render/postprocess/TdRenderTextureManager.h"
#include "render/postprocess/effects/FxHdrItem.h"
#include "render/postprocess/BlurTexture.h"
#include "render/postprocess/CaptureScreenDualKawaseBlurImage.h"
#include "render/postprocess/PreBlurOnce.h"
#include "render/postprocess/QualityManager.h"
#include "render/postprocess/RapidBlurEffect.h"
#include "render/postprocess/UIBlur.h"
#include "render/postprocess/effects/DistortionItem.h"
#include "render/postprocess/effects/TdBloom.h"
#include "render/postprocess/effects/TdColorGrading.h"
#include "render/postprocess/effects/TdDepthOfField.h"
#include "render/postprocess/effects/TdDistortion.h"
#include "render/postprocess/effects/TdFXAA3.h"
#include "render/postprocess/effects/TdFinal.h"
#include "render/postprocess/effects/TdGodRay.h"
#include "render/postprocess/effects/TdGrabTexture.h"
#include "render/postprocess/effects/TdHotmap.h"
#include "render/postprocess/effects/TdRadialBlur.h"
#include "render/postprocess/effects/TdSSSS.h"
#include "render/postprocess/effects/TdScreenWave.h"
#include "render/postprocess/effects/TdSeparableSubsurfaceScatter.h"
#include "render/postprocess/effects/TdTiltShiftBlur.h"
#include "render/postprocess/effects/TdToneMapping.h"
#include "render/quality/HeadlessVkSetPlugin.h"
#include "render/quality/QualityHelper.h"
#include "render/quality/VkSetHelper.h"
#include "render/scene/SceneComponents.h"
#include "render/scene/SceneEffectsRegistration.h"
#include "render/quality/InstancingManager.h"
#include "render/quality/MarchSimpleMode.h"
#include "render/quality/PlayableDirectorVisibleObject.h"
#include "render/quality/QualityLevelCheater.h"
#include "render/quality/QualityMaxParticlesLevel.h"
#include "render/quality/QualityVisibleGroup.h"
#include "render/quality/QualityVisibleLevel.h"
#include "render/quality/VisibleController.h"
#include "render/quality/VisibleControllerMgr.h"
#include "render/quality/VisibleObject.h"
#include "render/scene/BatchManager.h"
#include "render/scene/BatchMark.h"
#include "ui/Interactive3D.h"
#include "ui/ScreenAdaptation.h"

namespace Lumora::GameFramework {

void RegisterRenderLayer() {
  QualityLevelState::Install({&QualityHelper::CurrentSettingLevel, &QualityHelper::QualityLevel,
                              &QualityHelper::InitCustomData});
  ScreenResolutionMonitor::applyQualitySettingLevel = &QualityHelper::ApplyQualitySettingLevel;
  BeautyInteractive::resolutionScale = [] { return PostProcessHandle::ResolutionScale; };
  GameSettingData::AddApplyStep(
      [](const GameSettingData& settings) { BuildingWithLighting::DefaultLayer = settings.DayNightLightingLayerMask; });
  ProcessState::AddReset("QualityHelper", [] { QualityHelper::Reset(); });
  // No Java here: the graphics-API plugin answers on the bridge's headless side.
  VulkanSet::HeadlessVkSetPlugin::Install();
  ProcessState::AddReset("VkSetHelper", [] {
    VkSetHelper::Reset();
    VulkanSet::HeadlessVkSetPlugin::Instance().Reset();
    engine::javabridge::JavaBridge::ClearCalls();
    VulkanSet::HeadlessVkSetPlugin::Install();
  });
  engine::ComponentRegistry::Register<VisibleObject>("VisibleObject");
  engine::ComponentRegistry::Register<PlayableDirectorVisibleObject>("PlayableDirectorVisibleObject");
  engine::ComponentRegistry::Register<VisibleController>("VisibleController");
  engine::ComponentRegistry::Register<VisibleControllerMgr>("VisibleControllerMgr");
  engine::ComponentRegistry::Register<InstancingManager>("InstancingManager");
  engine::ComponentRegistry::Register<QualityVisibleLevel>("QualityVisibleLevel");
  engine::ComponentRegistry::Register<QualityMaxParticlesLevel>("QualityMaxParticlesLevel");
  engine::ComponentRegistry::Register<QualityVisibleGroup>("QualityVisibleGroup");
  engine::ComponentRegistry::Register<MarchSimpleMode>("MarchSimpleMode");
  engine::ComponentRegistry::Register<QualityLevelCheater>("QualityLevelCheater");
  engine::ComponentRegistry::Register<BatchManager>("BatchManager");
  engine::ComponentRegistry::Register<BatchMark>("BatchMark");
  ProcessState::AddReset("VisibleControllerMgr", [] { VisibleControllerMgr::ResetState(); });
  ProcessState::AddReset("MarchSimpleMode", [] { MarchSimpleMode::ResetState(); });
  ProcessState::AddReset("BatchManager", [] { BatchManager::ResetState(); });
  engine::ComponentRegistry::Register<PostProcessHandle>("PostProcessHandle");
  engine::ComponentRegistry::Register<PostProcessManager>("PostProcessManager");
  engine::ComponentRegistry::Register<PostProcessManagerHost>("PostProcessManagerHost");
  engine::ComponentRegistry::Register<PostProcessSplitLayer>("PostProcessSplitLayer");
  engine::ComponentRegistry::Register<CameraPostController>("CameraPostController");
  engine::ComponentRegistry::Register<FxHdrItem>("FxHdrItem");
  engine::ComponentRegistry::Register<DistortionItem>("DistortionItem");
  engine::ComponentRegistry::Register<PreBlurOnce>("PreBlurOnce");
  engine::ComponentRegistry::Register<QualityManager>("QualityManager");
  engine::ComponentRegistry::Register<RapidBlurEffect>("RapidBlurEffect");
  engine::ComponentRegistry::Register<BlurTexture>("BlurTexture");
  engine::ComponentRegistry::Register<UIBlur>("UIBlur");
  engine::ComponentRegistry::Register<CaptureScreenDualKawaseBlurImage>("CaptureScreenDualKawaseBlurImage");
  // The effects and presets that arrive as data assets.
  IPostProcess::RegisterType<TdBloom>("TdBloom");
  IPostProcess::RegisterType<TdColorGrading>("TdColorGrading");
  IPostProcess::RegisterType<TdDepthOfField>("TdDepthOfField");
  IPostProcess::RegisterType<TdDistortion>("TdDistortion");
  IPostProcess::RegisterType<TdFXAA3>("TdFXAA3");
  IPostProcess::RegisterType<TdFinal>("TdFinal");
  IPostProcess::RegisterType<TdGodRay>("TdGodRay");
  IPostProcess::RegisterType<TdGrabTexture>("TdGrabTexture");
  IPostProcess::RegisterType<TdHotmap>("TdHotmap");
  IPostProcess::RegisterType<TdRadialBlur>("TdRadialBlur");
  IPostProcess::RegisterType<TdSSSS>("TdSSSS");
  IPostProcess::RegisterType<TdScreenWave>("TdScreenWave");
  IPostProcess::RegisterType<TdSeparableSubsurfaceScatter>("TdSeparableSubsurfaceScatter");
  IPostProcess::RegisterType<TdTiltShiftBlur>("TdTiltShiftBlur");
  IPostProcess::RegisterType<TdToneMapping>("TdToneMapping");
  ProcessState::AddReset("PostProcessHandle", [] {
    PostProcessHandle::ResetStatics();
    TdRenderTextureManager::ResetInstance();
    DataAssetView<PostProcessParams>::Reset();
    DataAssetView<IPostProcess>::Reset();
  });
  ProcessState::AddReset("BuildingWithLighting",
                         [] { BuildingWithLighting::DefaultLayer = BuildingWithLighting::kAllLayers; });
  RegisterSceneComponents();
  RegisterSceneEffects();
  RegisterLights();
}

}  // namespace Lumora::GameFramework
