// AssetModule: owner of the two asset tables and facade of every download.
// The base table maps each file name to its record: the files built into the
// application and those delivered after install (the built-in version table,
// updated by the "split" manifest); the patch table holds the hot-update
// files of the "patch" manifest. Every lookup of where a file lives goes
// through here; the planning of downloads is done by its AssetDownloadMgr.
// One of the two modules that act while the launch runs. Main thread.
#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "assets/AssetDataInfo.h"
#include "assets/AssetVersion.h"
#include "assets/LoadPriority.h"
#include "core/CallbackDefine.h"
#include "core/ModuleBase.h"

namespace Lumora::GameFramework {

class AssetDownloadMgr;

class AssetModule : public ModuleBase<AssetModule> {
  COBALT_MODULE_NAME("Lumora.GameFramework.AssetModule")
 public:
  using ProgressHandler = CallbackDefine::DownloadTaskProgressHandler;
  using CompletedHandler = CallbackDefine::DownloadTaskCompletedHandler;

  // Both tables start empty and live as long as the module; the base table
  // is the one the presence listings of the manifests read.
  AssetModule();
  ~AssetModule() override;

  // Reads the built-in version table into the base table (names already
  // there keep their records) and its flag dependencies, then the stored
  // split and patch manifests; the module is ready when Init returns.
  void Init() override;
  // Not ready; every download dropped without callbacks. The tables stay.
  void UnInit() override;
  // Downloads advance during the launch and in the game alike.
  void Update(float dt) override;
  void UpdateInLaunch(float dt) override;

  const AssetDataTable& Assets() const { return m_assets; }
  // Tests fill the tables directly, without manifests.
  AssetDataTable& AssetTableForTests() { return m_assets; }
  AssetDataTable& PatchTableForTests() { return m_patches; }
  AssetDownloadMgr& DownloadMgr() { return *m_downloadMgr; }
  // Developer switch: downloads are not started and complete with UP_OF_DATE.
  bool DisableDownload() const;
  void SetDisableDownload(bool value);

  // --- lookups
  // Base table only.
  bool GetAssetInfo(const std::string& name, std::shared_ptr<AssetDataInfo>& info) const;
  // Patch table only.
  bool GetPatchInfo(const std::string& name, std::shared_ptr<AssetDataInfo>& info) const;
  // Patch table first, then the base table; the file may be missing.
  bool FindAsset(const std::string& name, std::shared_ptr<AssetDataInfo>& info) const;
  // The patch entry when its file exists, else the base entry when its file exists.
  bool SearchAsset(const std::string& name, std::shared_ptr<AssetDataInfo>& info) const;
  // Whether the hot update delivered this file.
  bool IsPatchExist(const std::string& name) const;
  // The asset path's bundle is no patch entry and a base entry delivered by download.
  bool IsGameAssetSplit(const std::string& assetPath) const;
  // That base entry's flags; none without a bundle, for a patch entry or an unlisted bundle.
  std::optional<std::vector<uint8_t>> GetGameAssetSplitFlags(const std::string& assetPath) const;

  // --- the planner's state, downloads and queries (AssetDownloadMgr)
  bool IsNeedCheckDownload() const;
  bool SplitManifestReady() const;
  bool BackgroundDownloadSuccess() const;
  void DownloadSplitManifest(CompletedHandler onCompleted, std::any param);
  void GetPatchSize(ProgressHandler onProgress, CompletedHandler onCompleted, std::any param);
  int DownloadPatch(ProgressHandler onProgress, CompletedHandler onCompleted, std::any param);
  int Download(const std::string& name, ProgressHandler onProgress, CompletedHandler onCompleted, std::any param,
               LoadPriority priority);
  int Download(uint8_t flag, ProgressHandler onProgress, CompletedHandler onCompleted, std::any param,
               LoadPriority priority);
  int Download(const std::vector<uint8_t>& flags, ProgressHandler onProgress, CompletedHandler onCompleted,
               std::any param, LoadPriority priority);
  int DownloadAssetBundle(const std::string& abName, ProgressHandler onProgress, CompletedHandler onCompleted,
                          std::any param, LoadPriority priority);
  int DownloadAssetBundle(const std::vector<std::string>& abNames, ProgressHandler onProgress,
                          CompletedHandler onCompleted, std::any param, LoadPriority priority);
  int DownloadGameAsset(const std::string& assetPath, ProgressHandler onProgress, CompletedHandler onCompleted,
                        std::any param, LoadPriority priority);
  int DownloadGameAssetNew(const std::string& assetPath, ProgressHandler onProgress, CompletedHandler onCompleted,
                           std::any param, LoadPriority priority);
  int DownloadGameAsset(const std::vector<std::string>& assetPaths, ProgressHandler onProgress,
                        CompletedHandler onCompleted, std::any param, LoadPriority priority);
  int DownloadGameAsset(const std::vector<std::string>& spriteNames, const std::vector<std::string>& assetPaths,
                        ProgressHandler onProgress, CompletedHandler onCompleted, std::any param,
                        LoadPriority priority);
  int DownloadSprite(const std::string& spriteName, ProgressHandler onProgress, CompletedHandler onCompleted,
                     std::any param, LoadPriority priority);
  int DownloadSprite(const std::vector<std::string>& spriteNames, ProgressHandler onProgress,
                     CompletedHandler onCompleted, std::any param, LoadPriority priority);
  int DownloadBackground(ProgressHandler onProgress, CompletedHandler onCompleted, std::any param);
  int DownloadBackgroundNew(ProgressHandler onProgress, CompletedHandler onCompleted, std::any param);
  bool IsNeedBackgroundDownloadNew(float& size);
  float GetBackgroundTotalSize();
  void DownloadRestart();
  int DownloadSplitWithPriority(uint8_t flag, ProgressHandler onProgress, CompletedHandler onCompleted,
                                LoadPriority priority, int taskId);
  void SetTaskPause(int id, bool pause);
  bool IsTaskPause(int id) const;
  void CancelTask(int id);
  void ClearTaskCallback(int id);
  bool IsAssetDownloaded(const std::string& name) const;
  bool IsAssetDownloaded(uint8_t flag);
  bool IsGameAssetDownloaded(const std::string& assetPath) const;
  bool IsSpriteDownloaded(const std::string& spriteName) const;
  uint32_t GetDownloadSize(uint8_t flag);
  void ClearObsolete();
  void CheckManifest();
  void DumpRequestLogs();

 private:
  std::shared_ptr<AssetDataInfo> SplitEntryOf(const std::string& assetPath) const;

  AssetDataTable m_assets;
  AssetDataTable m_patches;
  std::unique_ptr<AssetDownloadMgr> m_downloadMgr;
};

}  // namespace Lumora::GameFramework
