// The facade's downloads, split-asset queries and cache controls. The only
// decisions made here are the priorities: named bundles, assets and sprites
// download at HIGH, split groups at NORMAL, the background set at LOWER.
#include "assets/AssetHelper.h"
#include "assets/AssetModule.h"
#include "assets/CacheModule.h"
#include "assets/ResourceModule.h"
#include "facade/LuaHelper.h"

namespace Lumora::GameFramework {

using helper_detail::Require;

namespace {

AssetModule& Assets() { return Require(AssetModule::Instance(), "AssetModule"); }
CacheModule& Caches() { return Require(CacheModule::Instance(), "CacheModule"); }

std::vector<std::string> Strings(const LuaHelper::Paths& paths) {
  std::vector<std::string> out;
  out.reserve(paths.size());
  for (const LuaHelper::Path& p : paths) out.push_back(p.str());
  return out;
}

}  // namespace

bool LuaHelper::DisableDownload() { return Assets().DisableDownload(); }

void LuaHelper::SetDisableDownload(bool value) { Assets().SetDisableDownload(value); }

void LuaHelper::ClearObsolete() { Assets().ClearObsolete(); }

void LuaHelper::DownloadRestart() { Assets().DownloadRestart(); }

int LuaHelper::DownloadBackground(ProgressHandler onProgress, CompletedHandler onCompleted) {
  return Assets().DownloadBackground(std::move(onProgress), std::move(onCompleted), {});
}

int LuaHelper::DownloadSplit(uint8_t flag, ProgressHandler onProgress, CompletedHandler onCompleted) {
  return Assets().Download(flag, std::move(onProgress), std::move(onCompleted), {}, LoadPriority::NORMAL);
}

int LuaHelper::DownloadSplitList(const std::vector<uint8_t>& flags, ProgressHandler onProgress,
                                 CompletedHandler onCompleted) {
  return Assets().Download(flags, std::move(onProgress), std::move(onCompleted), {}, LoadPriority::NORMAL);
}

int LuaHelper::DownloadSplitWithPriority(uint8_t flag, ProgressHandler onProgress, CompletedHandler onCompleted,
                                         int priority, int taskId) {
  return Assets().DownloadSplitWithPriority(flag, std::move(onProgress), std::move(onCompleted),
                                            static_cast<LoadPriority>(priority), taskId);
}

int LuaHelper::DownloadAssetBundle(const Path& abName, ProgressHandler onProgress, CompletedHandler onCompleted) {
  return Assets().DownloadAssetBundle(abName.str(), std::move(onProgress), std::move(onCompleted), {},
                                      LoadPriority::HIGH);
}

int LuaHelper::DownloadAssetBundleList(const Paths& abNames, ProgressHandler onProgress, CompletedHandler onCompleted) {
  return Assets().DownloadAssetBundle(Strings(abNames), std::move(onProgress), std::move(onCompleted), {},
                                      LoadPriority::HIGH);
}

int LuaHelper::DownloadAsset(const Path& assetPath, ProgressHandler onProgress, CompletedHandler onCompleted) {
  return Assets().DownloadGameAsset(assetPath.str(), std::move(onProgress), std::move(onCompleted), {},
                                    LoadPriority::HIGH);
}

int LuaHelper::DownloadAssetNew(const Path& assetPath, ProgressHandler onProgress, CompletedHandler onCompleted) {
  return Assets().DownloadGameAssetNew(assetPath.str(), std::move(onProgress), std::move(onCompleted), {},
                                       LoadPriority::HIGH);
}

int LuaHelper::DownloadSprite(const std::string& spriteName, ProgressHandler onProgress,
                              CompletedHandler onCompleted) {
  return Assets().DownloadSprite(spriteName, std::move(onProgress), std::move(onCompleted), {}, LoadPriority::HIGH);
}

int LuaHelper::DownloadAssetList(const Paths& assetPaths, ProgressHandler onProgress, CompletedHandler onCompleted) {
  return Assets().DownloadGameAsset(Strings(assetPaths), std::move(onProgress), std::move(onCompleted), {},
                                    LoadPriority::HIGH);
}

int LuaHelper::DownloadSpriteList(const std::vector<std::string>& spriteNames, ProgressHandler onProgress,
                                  CompletedHandler onCompleted) {
  return Assets().DownloadSprite(spriteNames, std::move(onProgress), std::move(onCompleted), {}, LoadPriority::HIGH);
}

int LuaHelper::DownloadSpriteAndAssetList(const std::vector<std::string>& spriteNames, const Paths& assetPaths,
                                          ProgressHandler onProgress, CompletedHandler onCompleted) {
  return Assets().DownloadGameAsset(spriteNames, Strings(assetPaths), std::move(onProgress), std::move(onCompleted), {},
                                    LoadPriority::HIGH);
}

void LuaHelper::SetDownloadTaskPause(int id, bool pause) { Assets().SetTaskPause(id, pause); }

bool LuaHelper::IsDownloadTaskPause(int id) { return Assets().IsTaskPause(id); }

void LuaHelper::CancelDownloadTask(int id) { Assets().CancelTask(id); }

bool LuaHelper::IsGameAssetSplit(const Path& assetPath) { return Assets().IsGameAssetSplit(assetPath.str()); }

std::optional<std::vector<uint8_t>> LuaHelper::GetGameAssetSplitFlags(const Path& assetPath) {
  return Assets().GetGameAssetSplitFlags(assetPath.str());
}

bool LuaHelper::IsAssetDownloaded(const Path& name) { return Assets().IsAssetDownloaded(name.str()); }

bool LuaHelper::IsAssetDownloaded(uint8_t flag) { return Assets().IsAssetDownloaded(flag); }

bool LuaHelper::IsGameAssetDownloaded(const Path& assetPath) { return Assets().IsGameAssetDownloaded(assetPath.str()); }

bool LuaHelper::IsSpriteDownloaded(const std::string& spriteName) { return Assets().IsSpriteDownloaded(spriteName); }

bool LuaHelper::IsBackgroundDownloadSuccess() { return Assets().BackgroundDownloadSuccess(); }

float LuaHelper::GetBackgroundTotalSize() { return Assets().GetBackgroundTotalSize(); }

uint32_t LuaHelper::GetSplitDownloadSize(uint8_t flag) { return Assets().GetDownloadSize(flag); }

std::string LuaHelper::GetSubstituteAsset(const Path& path) {
  std::string copy = path.str();
  Require(ResourceModule::Instance(), "ResourceModule").FindSubstitute(copy);
  return copy;
}

void LuaHelper::CollectSplitAssetCache() { AssetHelper::CollectAssetCache(); }

void LuaHelper::ClearSplitAssetCache() { AssetHelper::ClearAssetCache(); }

void LuaHelper::CheckVersionManifest() { Assets().CheckManifest(); }

bool LuaHelper::IsEnableCache() { return Caches().EnableCache(); }

float LuaHelper::GetAssetCacheTime() { return static_cast<float>(Caches().AssetCacheTime()); }

void LuaHelper::AddClearHandler(ClearHandler onClear) { Caches().AddClearHandler(std::move(onClear)); }

void LuaHelper::RemoveClearHandler(ClearHandler onClear) { Caches().RemoveClearHandler(onClear); }

void LuaHelper::ClearCacheRatio(float ratio) { Caches().ClearCacheRatio(ratio); }

bool LuaHelper::EnableTimerClear() { return Caches().EnableTimeClear(); }

void LuaHelper::SetEnableTimerClear(bool enable) { Caches().SetEnableTimeClear(enable); }

}  // namespace Lumora::GameFramework
