#include "assets/AssetsLayer.h"

#include <memory>
#include <optional>
#include <string>

#include "assets/AssemblyPatch.h"
#include "assets/AssetBundleMgr.h"
#include "assets/AssetDataInfo.h"
#include "assets/AssetHelper.h"
#include "assets/AssetModule.h"
#include "assets/AssetsCorrupt.h"
#include "assets/CDNConfig.h"
#include "assets/CDNRetryData.h"
#include "assets/DownloadScheduler.h"
#include "assets/DownloadWorkBase.h"
#include "assets/FileChecker.h"
#include "assets/HotUpdateManifestSignature.h"
#include "assets/KyrSecure.h"
#include "assets/LoadScheduler.h"
#include "assets/SpriteSetterHelper.h"
#include "assets/config/AnimationCurveData.h"
#include "assets/config/GameSettingData.h"
#include "assets/config/HotFixConfig.h"
#include "assets/config/LaunchLanguage.h"
#include "assets/config/LaunchPrefabData.h"
#include "assets/config/LoginLogoData.h"
#include "core/Helper.h"
#include "core/ProcessState.h"

namespace Lumora::GameFramework {
namespace {

std::optional<Helper::AssetFileLocation> LocateAssetFile(const std::string& name) {
  AssetModule* assets = AssetModule::Instance();
  std::shared_ptr<AssetDataInfo> info;
  if (!assets || !assets->SearchAsset(name, info)) return std::nullopt;
  return Helper::AssetFileLocation{info->GetPersistentDataPath(), info->GetStreamingAssetsPath(),
                                   info->status == AssetStatus::BUILT_IN};
}

}  // namespace

void RegisterAssetsLayer() {
  Helper::locateAssetFile = &LocateAssetFile;
  // Registered bottom-up: Reset runs them from the last one back.
  ProcessState::AddReset("KyrSecure", [] { Security::KyrSecure::Reset(); });
  ProcessState::AddReset("DownloadWorkBase", [] { DownloadWorkBase::ResetSettings(); });
  ProcessState::AddReset("AnimationCurveData", [] { AnimationCurveData::Reset(); });
  ProcessState::AddReset("LaunchPrefabData", [] { LaunchPrefabData::Reset(); });
  ProcessState::AddReset("LoginLogoData", [] { LoginLogoData::Reset(); });
  ProcessState::AddReset("LaunchLanguage", [] { LaunchLanguage::Clear(); });
  ProcessState::AddReset("AssemblyPatch", [] {
    AssemblyPatch::Reset();
    AssemblyPatch::Runtime() = nullptr;
  });
  ProcessState::AddReset("GameSettingData", [] { GameSettingData::Reset(); });
  ProcessState::AddReset("HotUpdateManifestSignature", [] { HotUpdateManifestSignature::Reset(); });
  ProcessState::AddReset("CDNRetryData", [] { CDNRetryData::Reset(); });
  ProcessState::AddReset("CDNConfig", [] { CDNConfig::Reset(); });
  ProcessState::AddReset("HotFixConfig", [] { HotFixConfig::Reset(); });
  ProcessState::AddReset("AssetHelper", [] {
    AssetHelper::GetBaseTable = nullptr;
    AssetHelper::ClearAssetCache();
  });
  ProcessState::AddReset("AssetsCorrupt", [] { AssetsCorrupt::Clear(false); });
  ProcessState::AddReset("SpriteSetterHelper", [] { SpriteSetterHelper::ClearHooks(); });
  ProcessState::AddReset("AssetBundleMgr", [] { AssetBundleMgr::DestroyInstance(); });
  ProcessState::AddReset("LoadScheduler", [] { LoadScheduler::DestroyInstance(); });
  ProcessState::AddReset("DownloadScheduler", [] { DownloadScheduler::DestroyInstance(); });
  ProcessState::AddReset("FileChecker", [] { FileChecker::Reset(); });
}

}  // namespace Lumora::GameFramework
