// The native facade LuaHelper as the scripts see it: every public static
// operation and property, and the read-write variable chat_test. Runtime
// types are named by a class table or a type name.
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/Animation.h"
#include "engine/AnimationCurve.h"
#include "engine/Animator.h"
#include "engine/Asset.h"
#include "engine/Camera.h"
#include "engine/Color.h"
#include "engine/DevicePlatform.h"
#include "devtools/HfsmDebugger.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/Shader.h"
#include "engine/StringFormat.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/Transform.h"
#include "engine/TweenPackage.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventData.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "fx/sprite/AnimSprite.h"
#include "fx/sprite/SpriteAnimConfig.h"
#include "luabind/ClassBuilder.h"
#include "luabind/LuaFunction.h"
#include "facade/Exports.h"
#include "facade/LuaHelper.h"
#include "render/postprocess/IPostProcess.h"
#include "render/postprocess/PostProcessManager.h"
#include "render/quality/QualityHelper.h"
#include "render/quality/VkSetHelper.h"
#include "worldmap/core/MapConfigHelper.h"

namespace cobalt::lua {

// A class table or a type name as the runtime type of a load. Templates are
// the engine's form of a scene-object asset, so GameObject names them.
template <>
struct Marshal<Lumora::GameFramework::RuntimeType> {
  static void Push(lua_State* L, const Lumora::GameFramework::RuntimeType& t) {
    ClassInfo* cls = Registry::Of(L).ByNativeType(t.type);
    if (!cls) {
      lua_pushnil(L);
      return;
    }
    lua_rawgeti(L, LUA_REGISTRYINDEX, cls->classRef);
  }
  static Lumora::GameFramework::RuntimeType Get(lua_State* L, int index) {
    std::type_index type = typeid(void);
    if (ClassInfo* cls = Registry::Of(L).ClassOfToken(L, index); cls && cls->HasNative()) {
      type = cls->nativeType;
    } else if (lua_type(L, index) == LUA_TSTRING) {
      // The engine's asset kinds that have no exported class.
      static const std::unordered_map<std::string, std::type_index> kAssetKinds{
          {"Object", typeid(engine::Object)},       {"TextAsset", typeid(engine::TextAsset)},
          {"DataAsset", typeid(engine::DataAsset)}, {"Template", typeid(engine::Template)},
          {"Texture2D", typeid(engine::Texture2D)}, {"Sprite", typeid(engine::Sprite)},
          {"Shader", typeid(engine::Shader)},       {"GameObject", typeid(engine::GameObject)}};
      std::string name = lua_tostring(L, index);
      if (name.starts_with("engine.")) name.erase(0, 7);
      auto it = kAssetKinds.find(name);
      if (it == kAssetKinds.end()) throw ArgumentError("unknown type name '" + name + "'");
      type = it->second;
    } else {
      throw ArgumentError("a class or a type name expected");
    }
    if (type == typeid(engine::GameObject)) type = typeid(engine::Template);
    return {type};
  }
};

}  // namespace cobalt::lua

namespace Lumora::GameFramework::LuaExport {

using cobalt::lua::BinderTable;

namespace {

// A key or value of a script's table in the text form the web forms use
// (1 -> "1", 1.5 -> "1.5", true -> "True"). Reads numbers without converting
// them in place, so a table walk may go on.
std::string FormText(lua_State* L, int index) {
  switch (lua_type(L, index)) {
    case LUA_TNUMBER: {
      const double d = lua_tonumber(L, index);
      if (std::floor(d) == d && std::fabs(d) < 9.0e15) return std::to_string(static_cast<int64_t>(d));
      return engine::StringFormat("{0}", d);
    }
    case LUA_TBOOLEAN: return lua_toboolean(L, index) ? "True" : "False";
    case LUA_TSTRING: {
      size_t n = 0;
      const char* text = lua_tolstring(L, index, &n);
      return std::string(text, n);
    }
    default: return lua_typename(L, lua_type(L, index));
  }
}

// HttpPostFormData(url, table, actionResult): the fields in the table's traversal order.
int HttpPostFormData(lua_State* L) {
  return cobalt::lua::detail::Guard(L, [L] {
    const ScriptUrl url = cobalt::lua::Convert<ScriptUrl>::Get(L, 1);
    std::vector<std::pair<std::string, std::string>> fields;
    if (lua_istable(L, 2)) {
      luaL_checkstack(L, 3, "HttpPostFormData");
      lua_pushnil(L);
      while (lua_next(L, 2) != 0) {
        fields.emplace_back(FormText(L, -2), FormText(L, -1));
        lua_pop(L, 1);
      }
    }
    auto action = cobalt::lua::Convert<LuaHelper::TextAction>::Get(L, 3);
    LuaHelper::HttpPostFormData(url, fields, std::move(action));
    return 0;
  });
}

// IsNull(obj): nil only; a destroyed object is not null here (unlike the
// binding layer's global IsNull).
int IsNull(lua_State* L) {
  lua_pushboolean(L, lua_isnoneornil(L, 1));
  return 1;
}

// IsNullObject(obj): nil or a destroyed engine object.
int IsNullObject(lua_State* L) {
  return cobalt::lua::detail::Guard(L, [L] {
    lua_pushboolean(L, cobalt::lua::detail::ObjectAt<engine::Object>(L, 1) == nullptr);
    return 1;
  });
}

// SaveLuaTable(path, table): the whole text is made before the file is
// touched, so a bad element leaves no file behind.
int SaveLuaTable(lua_State* L) {
  return cobalt::lua::detail::Guard(L, [L] {
    const auto path = cobalt::lua::Convert<LuaHelper::Path>::Get(L, 1);
    if (!lua_istable(L, 2)) throw cobalt::lua::ArgumentError("SaveLuaTable: a table expected");
    const std::string name = std::filesystem::path(path.str()).stem().string();
    LuaHelper::SaveLuaTable(path, LuaHelper::LuaTableSource(L, 2, name));
    return 0;
  });
}

}  // namespace

void ExportLuaHelper(BinderTable& b) {
  b.StaticClass<LuaHelper>("LuaHelper", [](auto& c) {
    using H = LuaHelper;
    // Application control, registration, tasks.
    c.template StaticField<&H::chat_test>("chat_test")
        .template Method<&H::ReStartGame>("ReStartGame")
        .template Method<&H::KillApplication>("KillApplication")
        .template Method<&H::RegisterFunc>("RegisterFunc")
        .template Method<&H::RegisterLuaUpdate>("RegisterLuaUpdate")
        .template Method<&H::RegisterLuaLateUpdate>("RegisterLuaLateUpdate")
        .template Method<&H::TaskManager_Clean>("TaskManager_Clean")
        .template Method<&H::TaskManager_StopTask>("TaskManager_StopTask")
        .template Method<&H::ShowLaunchTransitionView>("ShowLaunchTransitionView");
    // Quality and the graphics-API choice: plain forwards.
    using Q = QualityHelper;
    c.template Method<&Q::InitQuality>("InitQuality")
        .template StaticGetter<&Q::QualityLevel>("QualityLevel")
        .template StaticGetter<&Q::DeviceLevel>("QualityDeviceLevel")
        .template StaticGetter<&Q::DefaultSettingLevel>("DefaultQualitySettingLevel")
        .template StaticProperty<&Q::CurrentSettingLevel, &Q::SetCurrentSettingLevel>("CurrentQualitySettingLevel")
        .template StaticProperty<&Q::TargetFrameRate, &Q::SetTargetFrameRate>("TargetFrameRate")
        .template StaticProperty<&Q::CustomQualityLevel, &Q::SetCustomQualityLevel>("CustomQualityLevel")
        .template StaticProperty<&Q::CustomShaderLod, &Q::SetCustomShaderLod>("CustomShaderLod")
        .template StaticProperty<&Q::CustomResolutionScale, &Q::SetCustomResolutionScale>("CustomResolutionScale")
        .template StaticProperty<&Q::CustomEnablePostprocess, &Q::SetCustomEnablePostprocess>("CustomEnablePostprocess")
        .template StaticGetter<&VkSetHelper::SupportVulkan>("SupportVulkan")
        .template StaticGetter<&VkSetHelper::IsVulkanSwitchOn>("IsVulkanSwitchOn")
        .template Method<&VkSetHelper::SwitchVulkan>("SwitchVulkan")
        .template Method<&VkSetHelper::CreateMarkFile>("CreateMarkFile")
        .template Method<&VkSetHelper::ForceDeleteMarkFile>("ForceDeleteMarkFile")
        .template Method<&VkSetHelper::CreateForceOpenGlFile>("CreateForceOpenGlFile")
        .template Method<&VkSetHelper::DeleteForceOpenGlFile>("DeleteForceOpenGlFile")
        .template Method<&VkSetHelper::CreateLogicMarkFile>("CreateLogicMarkFile")
        .template Method<&VkSetHelper::DeleteLogicMarkFile>("DeleteLogicMarkFile");
    // Loading, instancing, collection.
    c.template Method<&H::LoadStream>("LoadStream")
        .template Method<&H::LoadResource>("LoadResource")
        .template Method<&H::LoadScene>("LoadScene")
        .template Method<&H::LoadEmptyScene>("LoadEmptyScene")
        .template Method<&H::UnloadScene>("UnloadScene")
        .template Method<&H::LoadBundle>("LoadBundle")
        .template Method<&H::UnloadBundle>("UnloadBundle")
        .template Method<&H::LoadAsset>("LoadAsset")
        .template Method<&H::LoadAssetImmediate>("LoadAssetImmediate")
        .template Method<&H::UnloadAsset>("UnloadAsset")
        .template Method<&H::LoadFromCacheOrDownload>("LoadFromCacheOrDownload")
        .template Method<&H::LoadResourceFile>("LoadResourceFile")
        .template Method<&H::BeginForegroundLoad>("BeginForegroundLoad")
        .template Method<&H::StartForegroundLoad>("StartForegroundLoad")
        .template Method<&H::WarmUpShaderVariants>("WarmUpShaderVariants")
        .template Method<&H::CancelLoad>("CancelLoad")
        .template Method<&H::ClearLoad>("ClearLoad")
        .template Method<&H::UnloadUnusedAssets>("UnloadUnusedAssets")
        .template Method<&H::Collectgarbage>("Collectgarbage")
        .template Method<&H::FullCollectgarbage>("FullCollectgarbage")
        .template StaticGetter<&H::LuaSnapshotPath>("LuaSnapshotPath")
        .template Method<&H::UploadLuaSnapshot>("UploadLuaSnapshot")
        .template Method<&H::HasAsset>("HasAsset")
        .template Method<&H::HasSprite>("HasSprite")
        .template Method<&H::IsSpriteInAtlas>("IsSpriteInAtlas")
        .template Method<&H::DumpAssetRequestLogs>("DumpAssetRequestLogs")
        .template Method<&H::LoadGameObject>("LoadGameObject")
        .template Method<&H::LoadGameObjectImmediate>("LoadGameObjectImmediate")
        .template Method<&H::ReleaseGameObject>("ReleaseGameObject")
        .template Method<&H::CancelGameObject>("CancelGameObject");
    // Downloads, split assets, caches.
    c.template StaticProperty<&H::DisableDownload, &H::SetDisableDownload>("DisableDownload")
        .template Method<&H::ClearObsolete>("ClearObsolete")
        .template Method<&H::DownloadRestart>("DownloadRestart")
        .template Method<&H::DownloadBackground>("DownloadBackground")
        .template Method<&H::DownloadSplit>("DownloadSplit")
        .template Method<&H::DownloadSplitList>("DownloadSplitList")
        .template Method<&H::DownloadSplitWithPriority>("DownloadSplitWithPriority")
        .template Method<&H::DownloadAssetBundle>("DownloadAssetBundle")
        .template Method<&H::DownloadAssetBundleList>("DownloadAssetBundleList")
        .template Method<&H::DownloadAsset>("DownloadAsset")
        .template Method<&H::DownloadAssetNew>("DownloadAssetNew")
        .template Method<&H::DownloadSprite>("DownloadSprite")
        .template Method<&H::DownloadAssetList>("DownloadAssetList")
        .template Method<&H::DownloadSpriteList>("DownloadSpriteList")
        .template Method<&H::DownloadSpriteAndAssetList>("DownloadSpriteAndAssetList")
        .template Method<&H::SetDownloadTaskPause>("SetDownloadTaskPause")
        .template Method<&H::IsDownloadTaskPause>("IsDownloadTaskPause")
        .template Method<&H::CancelDownloadTask>("CancelDownloadTask")
        .template Method<&H::IsGameAssetSplit>("IsGameAssetSplit")
        .template Method<&H::GetGameAssetSplitFlags>("GetGameAssetSplitFlags")
        .template Method<static_cast<bool (*)(const H::Path&)>(&H::IsAssetDownloaded)>("IsAssetDownloaded")
        .template Method<static_cast<bool (*)(uint8_t)>(&H::IsAssetDownloaded)>("IsAssetDownloaded")
        .template Method<&H::IsGameAssetDownloaded>("IsGameAssetDownloaded")
        .template Method<&H::IsSpriteDownloaded>("IsSpriteDownloaded")
        .template Method<&H::IsBackgroundDownloadSuccess>("IsBackgroundDownloadSuccess")
        .template Method<&H::GetBackgroundTotalSize>("GetBackgroundTotalSize")
        .template Method<&H::GetSplitDownloadSize>("GetSplitDownloadSize")
        .template Method<&H::GetSubstituteAsset>("GetSubstituteAsset")
        .template Method<&H::CollectSplitAssetCache>("CollectSplitAssetCache")
        .template Method<&H::ClearSplitAssetCache>("ClearSplitAssetCache")
        .template Method<&H::CheckVersionManifest>("CheckVersionManifest")
        .template Method<&H::IsEnableCache>("IsEnableCache")
        .template Method<&H::GetAssetCacheTime>("GetAssetCacheTime")
        .template Method<&H::AddClearHandler>("AddClearHandler")
        .template Method<&H::RemoveClearHandler>("RemoveClearHandler")
        .template Method<&H::ClearCacheRatio>("ClearCacheRatio")
        .template StaticProperty<&H::EnableTimerClear, &H::SetEnableTimerClear>("EnableTimerClear");
    // Files and folders.
    c.template Method<&H::IsFileExist>("IsFileExist")
        .template Method<&H::ExistPath>("ExistPath")
        .template Method<&H::GetPathFiles>("GetPathFiles")
        .template Method<&H::GetAllFiles>("GetAllFiles")
        .template Method<&H::DeleteFolder>("DeleteFolder")
        .template Method<&H::DeleteFile>("DeleteFile")
        .template Method<&H::CreateDirectoryFromFile>("CreateDirectoryFromFile")
        .template Method<&H::SaveTextToFile>("SaveTextToFile")
        .template Method<&H::ReadBytesFromFile>("ReadBytesFromFile")
        .template Method<&H::SaveBytesToFile>("SaveBytesToFile")
        .template Method<&H::GetPersistentDataPath>("GetPersistentDataPath")
        .template Method<&H::GetOneStreamWriter>("GetOneStreamWriter")
        .template Method<&H::WriteStreamWriter>("WriteStreamWriter")
        .template Method<&H::WriteLineStreamWriter>("WriteLineStreamWriter")
        .template Method<&H::CloseStreamWriter>("CloseStreamWriter")
        .template Method<&H::OpenFolderPanel>("OpenFolderPanel")
        .template Method<&H::OpenFilePanel>("OpenFilePanel");
    // Sound.
    c.template StaticProperty<&H::MusicMute, &H::SetMusicMute>("MusicMute")
        .template StaticProperty<&H::SoundMute, &H::SetSoundMute>("SoundMute")
        .template StaticProperty<&H::VoiceMute, &H::SetVoiceMute>("VoiceMute")
        .template StaticProperty<&H::MusicVolume, &H::SetMusicVolume>("MusicVolume")
        .template StaticProperty<&H::SoundVolume, &H::SetSoundVolume>("SoundVolume")
        .template StaticProperty<&H::VoiceVolume, &H::SetVoiceVolume>("VoiceVolume")
        .template Method<&H::PlaySound>("PlaySound")
        .template Method<&H::StopSound>("StopSound")
        .template Method<&H::StopAllSound>("StopAllSound")
        .template Method<&H::PlaySoundInPosition>("PlaySoundInPosition")
        .template Method<&H::PlaySoundInPositionEx>("PlaySoundInPositionEx")
        .template Method<&H::PlaySoundInGameObject>("PlaySoundInGameObject")
        .template Method<&H::StopSoundById>("StopSoundById")
        .template Method<&H::GetPeakLevel>("GetPeakLevel")
        .template Method<&H::GetPeakHoldLevel>("GetPeakHoldLevel")
        .template Method<&H::SetInteractiveSoundControl>("SetInteractiveSoundControl")
        .template Method<&H::SetAmbiDistance>("SetAmbiDistance")
        .template Method<&H::InGamePreview>("InGamePreview");
    // Preferences, notifications, web requests and timing.
    c.template Method<&H::SetKingdom>("SetKingdom")
        .template Method<&H::SetLanguage>("SetLanguage")
        .template Method<&H::IsNotificationStatus>("IsNotificationStatus")
        .template Method<&H::ShowNotificationSettings>("ShowNotificationSettings")
        .template Method<&H::AddNotificationDelay>("AddNotificationDelay")
        .template Method<&H::AddNotificationTime>("AddNotificationTime")
        .template Method<&H::CleanNotification>("CleanNotification")
        .template Method<&H::HttpGet>("HttpGet", cobalt::lua::Defaults(std::optional<float>()))
        .template Method<&H::HttpGetTexture>("HttpGetTexture")
        .template Method<&H::HttpGetSprite>("HttpGetSprite")
        .template Method<&H::HttpDownloadFile>("HttpDownloadFile")
        .Raw("HttpPostFormData", &HttpPostFormData, cobalt::lua::MemberKind::StaticMethod)
        .template Method<&H::HttpPostJson>("HttpPostJson", cobalt::lua::Defaults(std::optional<float>()))
        .template Method<&H::HttpPostCustomHead>("HttpPostCustomHead")
        .template Method<&H::HttpPostChatReport>("HttpPostChatReport")
        .template Method<&H::HttpClientGetTexture>("HttpClientGetTexture")
        .template Method<&H::HttpClientCleanCache>("HttpClientCleanCache")
        .template Method<&H::HttpClientDeleteEntity>("HttpClientDeleteEntity")
        .template Method<&H::MD5>("MD5")
        .template Method<&H::PingAddress>("PingAddress")
        .template Method<&H::StartTime>("StartTime")
        .template Method<&H::StopTime>("StopTime")
        .template Method<&H::StartWatch>("StartWatch")
        .template Method<&H::StopWatch>("StopWatch")
        .template Method<&H::WriteLog>("WriteLog");
    // Scene objects and UI geometry.
    c.template Method<&H::FindChildFromName>("FindChildFromName")
        .template Method<&H::FindChildByName>("FindChildByName")
        .template Method<&H::FindAllChildByName>("FindAllChildByName")
        .template Method<&H::FindGameObject>("FindGameObject")
        .template Method<&H::Destroy>("Destroy", cobalt::lua::Defaults(0.0f))
        .template Method<&H::DestroyImmediate>("DestroyImmediate", cobalt::lua::Defaults(false))
        .template Method<&H::UIRtInit>("UIRtInit")
        .template Method<&H::SetCanvasSortingOrder>("SetCanvasSortingOrder")
        .template Method<&H::IsPointInPolygon>("IsPointInPolygon")
        .template Method<&H::IsPointInsidePolygon>("IsPointInsidePolygon")
        .template Method<&H::IsRectOverlapping>("IsRectOverlapping")
        .template Method<&H::GetUITopNotch>("GetUITopNotch")
        .template Method<&H::GetUITopNotchEx>("GetUITopNotchEx")
        .template Method<&H::GetUISafeArea>("GetUISafeArea")
        .template Method<&H::OpenUV2>("OpenUV2")
        .template Method<&H::RegisterButtonDisable>("RegisterButtonDisable")
        .template Method<static_cast<engine::Vector2 (*)(const engine::Vector3&)>(&H::GetUIRectPosition)>(
            "GetUIRectPosition")
        .template Method<static_cast<engine::Vector2 (*)(const engine::Vector3&, engine::Canvas*)>(
            &H::GetUIRectPosition)>("GetUIRectPosition")
        .template Method<&H::GetUIRectPositionByScreenPos>("GetUIRectPositionByScreenPos")
        .template Method<&H::ScreenToUIPosition>("ScreenToUIPosition")
        .template Method<&H::GetUIPositionMouse>("GetUIPositionMouse")
        .template Method<&H::GetUIPosition>("GetUIPosition")
        .template Method<&H::GetUIPositionEx>("GetUIPositionEx")
        .template Method<&H::GetUIPositionCamera>("GetUIPositionCamera");
    // Rotation math and coordinate conversion.
    c.template Method<&H::AngleAxis>("AngleAxis")
        .template Method<&H::AngleAxisXYZ>("AngleAxisXYZ")
        .template Method<&H::GetVectorAngleXYZ>("GetVectorAngleXYZ")
        .template Method<&H::CalculateVectorRotatedAngel>("CalculateVectorRotatedAngel")
        .template Method<&H::CalculateRotateAngleTowardsTarget>("CalculateRotateAngleTowardsTarget")
        .template Method<&H::ScreenToWorldPoint>("ScreenToWorldPoint")
        .template Method<&H::ScreenToWorldPointForOrthoCam>("ScreenToWorldPointForOrthoCam")
        .template Method<&H::ScreenToWorldPointForOrthoCam2D>("ScreenToWorldPointForOrthoCam2D")
        .template Method<&H::GetCameraRayPosition>("GetCameraRayPosition")
        .template Method<&H::WorldToScreenPoint>("WorldToScreenPoint")
        .template Method<&H::IsPointInsideCamera>("IsPointInsideCamera")
        .template Method<&H::IsPosInsideScreen>("IsPosInsideScreen")
        .template Method<&H::IsPosInsideCameraViewPort>("IsPosInsideCameraViewPort")
        .template Method<&H::IsPointInRectangle>("IsPointInRectangle");
    // Materials and camera settings.
    c.template Method<&H::SetMaterialFloat>("SetMaterialFloat")
        .template Method<&H::SetMaterialColor>("SetMaterialColor")
        .template Method<&H::SetMaterialTexture>("SetMaterialTexture")
        .template Method<&H::GetMaterialMainTexture>("GetMaterialMainTexture")
        .template Method<&H::GetMaterialColor>("GetMaterialColor")
        .template Method<&H::NewMaterial>("NewMaterial")
        .template Method<&H::SetCameraClearFlags>("SetCameraClearFlags")
        .template Method<&H::CreateShareImage>("CreateShareImage")
        .template Method<&H::ExistSprite>("ExistSprite")
        .template Method<&H::ActiveGPUInstance>("ActiveGPUInstance")
        .template Method<static_cast<void (*)(std::shared_ptr<SpriteAnimConfig>, engine::Mesh*, bool)>(
            &H::InitSpriteSetting)>("InitSpriteSetting")
        .template Method<static_cast<void (*)(engine::DataAsset*, engine::Mesh*, bool)>(&H::InitSpriteSetting)>(
            "InitSpriteSetting")
        .template Method<&H::CreateSprite>("CreateSprite")
        .template Method<&H::DeleteSprite>("DeleteSprite")
        .template Method<&H::CleanRenderAnimModule>("CleanRenderAnimModule");
    // Device and text utilities.
    c.template Method<static_cast<void (*)()>(&H::Vibrate)>("Vibrate")
        .template Method<static_cast<void (*)(int)>(&H::Vibrate)>("Vibrate")
        .template Method<&H::Vibrate_Android>("Vibrate_Android")
        .template Method<&H::Vibrate_iOS>("Vibrate_iOS")
        .Raw("IsNull", &IsNull, cobalt::lua::MemberKind::StaticMethod)
        .Raw("IsNullObject", &IsNullObject, cobalt::lua::MemberKind::StaticMethod)
        .template Method<&H::FilterEmoji>("FilterEmoji")
        .template Method<&H::GetBase64String>("GetBase64String")
        .template Method<&H::GetStringFromBase64>("GetStringFromBase64")
        .template Method<&H::SetErrorPanel>("SetErrorPanel")
        .template StaticProperty<&H::SystemCopyBuffer, &H::SetSystemCopyBuffer>("SystemCopyBuffer")
        .template StaticProperty<&H::EngineSystemCopyBuffer, &H::SetEngineSystemCopyBuffer>("EngineSystemCopyBuffer")
        .template Method<&H::EliminateEmj>("EliminateEmj")
        .template Method<static_cast<void (*)(engine::Transform*, int)>(&H::SetLayer)>("SetLayer")
        .template Method<static_cast<void (*)(engine::GameObject*, int)>(&H::SetLayer)>("SetLayer");
    // Components, the event system's raycast, UI follow and zoom scale,
    // render textures, texture scaling, raw images, enumeration numbers.
    c.template Method<&H::GetOrAddComponent>("GetOrAddComponent")
        .template Method<&H::GetOrAddComponentByComp>("GetOrAddComponentByComp")
        .template Method<&H::RemoveIfComponentExit>("RemoveIfComponentExit")
        .template Method<&H::RemoveIfComponentExitImme>("RemoveIfComponentExitImme")
        .template Method<&H::EventSystem_RaycastAll>("EventSystem_RaycastAll")
        .template Method<&H::AddUIFollow>("AddUIFollow")
        .template Method<&H::RemoveUIFollow>("RemoveUIFollow")
        .template Method<&H::SetUIFollowOffset>("SetUIFollowOffset")
        .template Method<&H::AddUIScale>("AddUIScale")
        .template Method<&H::RemoveUIScale>("RemoveUIScale")
        .template Method<&H::SetUIScaleSize>("SetUIScaleSize")
        .template Method<&H::SetUIScale>("SetUIScale")
        .template Method<&H::GetTerrainCameraViewOffset>("GetTerrainCameraViewOffset")
        .template Method<&H::SetMaterialTextureMipmap>("SetMaterialTextureMipmap")
        .template Method<&H::CreateR8RenderTextureToCamera>("CreateR8RenderTextureToCamera")
        .template Method<&H::ReleaseRenderTexture>("ReleaseRenderTexture")
        .template Method<&H::ScaleTexture>("ScaleTexture")
        .template Method<&H::SetUINavigationLine>("SetUINavigationLine")
        .template Method<&H::LoadRawImage>("LoadRawImage")
        .template Method<&H::GetEnumNumber>("GetEnumNumber");
    // Animation, tweens and device motion.
    c.template Method<&H::ActiveLodAvatar>("ActiveLodAvatar")
        .template Method<&H::SetTimelineSpeed>("SetTimelineSpeed")
        .template Method<&H::GetCustomAnimatorControllerSpeed>("GetCustomAnimatorControllerSpeed")
        .template Method<&H::SetCustomAnimatiorControllerSpeed>("SetCustomAnimatiorControllerSpeed")
        .template Method<&H::ClearAnimatorEvent>("ClearAnimatorEvent")
        .template Method<&H::ClearAllAnimatorEvent>("ClearAllAnimatorEvent")
        .template Method<&H::SetAnimatorTrigger>("SetAnimatorTrigger")
        .template Method<&H::ClearAnimationAllClip>("ClearAnimationAllClip")
        .template Method<&H::SetAnimationSpeed>("SetAnimationSpeed")
        .template Method<&H::SetPlaySpeed>("SetPlaySpeed")
        .template Method<&H::SetTweenNumberFormatTextFunc>("SetTweenNumberFormatTextFunc")
        .template Method<&H::TweenManagerPlay>("TweenManagerPlay")
        .template Method<&H::TweenManagerPlayBack>("TweenManagerPlayBack")
        .template Method<&H::TweenManagerStop>("TweenManagerStop")
        .template Method<&H::TweenManagerStopAll>("TweenManagerStopAll")
        .template Method<&H::MoveByPath>("MoveByPath")
        .template Method<&H::MoveLocal>("MoveLocal")
        .template Method<&H::IsSupportsInstancing>("IsSupportsInstancing")
        .template Method<&H::IsSupportGyroscope>("IsSupportGyroscope")
        .template Method<&H::GetGyroscope>("GetGyroscope")
        .template Method<&H::ToggleGyroscope>("ToggleGyroscope")
        .template Method<&H::GetPhoneGameRotAngle>("GetPhoneGameRotAngle");
    // The gesture package's switches.
    c.template Method<&H::TouchGestureSwitch>("TouchGestureSwitch")
        .template Method<&H::EnableTouchGesturePinch>("EnableTouchGesturePinch")
        .template Method<&H::AddTouchGestureCamera>("AddTouchGestureCamera")
        .template Method<&H::RemoveTouchGestureCamera>("RemoveTouchGestureCamera")
        .template Method<&H::SetEnable2DCollider>("SetEnable2DCollider")
        .template Method<&H::Set3DPickableLayer>("Set3DPickableLayer")
        .template Method<&H::Set2DPickableLayer>("Set2DPickableLayer");
    // Script files, keyboard, hot keys, debugging.
    c.template Method<[] { MapConfigHelper::CopyConfigToPersistent(MapType::World); }>(
        "CopyWorldConfigToPersistent");
    // The state-machine debugger's entries forward to its collector.
    c.template Method<[](engine::GameObject* obj) { HFSM::HfsmDebugger::Instance().AddDebugTarget(obj); }>(
         "AddDebugTarget")
        .template Method<[](engine::GameObject* obj) { HFSM::HfsmDebugger::Instance().RemoveDebugTarget(obj); }>(
            "RemoveDebugTarget")
        .template Method<[](const std::string& log, engine::GameObject* obj) {
          HFSM::HfsmDebugger::Instance().AddLog(log, obj);
        }>("AddDebugLog")
        .template Method<[] { return HFSM::HfsmDebugger::Instance().EnableDebug; }>("EnableFsmDebug");
    c.template StaticGetter<&H::TouchScreenKeyBoard_visible>("TouchScreenKeyBoard_visible")
        .template Method<&H::SetMarchSimpleMode>("SetMarchSimpleMode")
        .template Method<&H::AddHotKey>("AddHotKey")
        .template Method<&H::RemoveHotKey>("RemoveHotKey")
        .template Method<&H::GetHotKeyTable>("GetHotKeyTable");
    c.template Method<&H::GetModifyLuaFile>("GetModifyLuaFile")
        .template Method<&H::FindAllFiles>("FindAllFiles")
        .Raw("SaveLuaTable", &SaveLuaTable, cobalt::lua::MemberKind::StaticMethod)
        .template Method<&H::GetKeyboardHeight>("GetKeyboardHeight")
        .template Method<&H::GetRelativeKeyboardHeight>("GetRelativeKeyboardHeight")
        .template Method<&H::Generate2DSectorObj>("Generate2DSectorObj")
        .template Method<&H::SetIKWeight>("SetIKWeight")
        .template Method<&H::OpenDebugConsole>("OpenDebugConsole")
        .template Method<&H::GetAnimationCurve>("GetAnimationCurve")
        .template Method<&H::TakeMemorySnapshot>("TakeMemorySnapshot")
        .template Method<&H::GetPathStr>("GetPathStr")
        .template Method<&H::ChangeVFXBudgetConfig>("ChangeVFXBudgetConfig")
        .template Method<&H::ChangeVFXAlwaysShow>("ChangeVFXAlwaysShow")
        .template Method<&H::ChatTest_SetLong>("ChatTest_SetLong")
        .template Method<&H::ChatTest_GetLong>("ChatTest_GetLong")
        .template Method<&H::Call>("Call")
        .template Method<&H::Invoke>("Invoke")
        .template Method<&H::InitRemoteDebug>("InitRemoteDebug")
        .template Method<&H::AddRemoteDebugDontDestroyGameObject>("AddRemoteDebugDontDestroyGameObject")
        .template Method<&H::RemoveRemoteDebugDontDestroyGameObject>("RemoveRemoteDebugDontDestroyGameObject")
        .template Method<&H::ReportException>("ReportException")
        .template Method<&H::SetSystemGestureDeferMode>("SetSystemGestureDeferMode");
    // Post-processing; the exact manager forms come before the component
    // forms so a manager takes its own.
    using PM = PostProcessManager;
    c.template Method<static_cast<void (*)(int)>(&H::SetPostProcessResolutionScale)>("SetPostProcessResolutionScale")
        .template Method<static_cast<void (*)(PM*, int)>(&H::SetPostProcessResolutionScale)>(
            "SetPostProcessResolutionScale")
        .template Method<static_cast<void (*)(engine::Component*, int)>(&H::SetPostProcessResolutionScale)>(
            "SetPostProcessResolutionScale")
        .template Method<&H::SetPostProcessResolution>("SetPostProcessResolution")
        .template Method<static_cast<IPostProcess* (*)(const std::string&, bool)>(&H::SetPostProcessState)>(
            "SetPostProcessState")
        .template Method<static_cast<IPostProcess* (*)(engine::Component*, const std::string&, bool, bool)>(
            &H::SetPostProcessState)>("SetPostProcessState")
        .template Method<&H::SetPostProcessStateNew>("SetPostProcessStateNew")
        .template Method<&H::SetPostProcessBloomThreshold>("SetPostProcessBloomThreshold")
        .template Method<&H::SetPointLightGroupState>("SetPointLightGroupState");
    c.template Method<&H::InteractiveSnowInit>("InteractiveSnowInit")
        .template Method<&H::SetInteractiveSnowScale>("SetInteractiveSnowScale");
  });
  // The tween package's handle: a tween id, what MoveByPath and MoveLocal give.
  b.ValueClass<engine::TweenHandle>("TweenHandle", [](auto& c) {
    c.template Getter<&engine::TweenHandle::id>("id")
        .template Getter<&engine::TweenHandle::IsRunning>("IsRunning")
        .template Method<&engine::TweenHandle::Cancel>("Cancel");
  });
  b.Class<engine::Gyroscope>("engine.Gyroscope", [](auto& c) {
    c.template Property<&engine::Gyroscope::enabled, &engine::Gyroscope::SetEnabled>("enabled")
        .template Property<&engine::Gyroscope::attitude, &engine::Gyroscope::SetAttitude>("attitude");
  });
}

}  // namespace Lumora::GameFramework::LuaExport
