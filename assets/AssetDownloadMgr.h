// AssetDownloadMgr: the download planner. It reads the stored "split" and
// "patch" manifests into the asset module's two tables, keeps the split
// manifest current before the downloads that need it, turns every kind of
// request (a flag group of split assets, a named file, a bundle with its
// dependencies, the bundle of an asset path or the atlas of a sprite, the
// background set, the hot-update patch) into a DownloadTask over a list of
// entries, and keeps the tasks by id for pause, resume, cancel and priority.
// The kinds of request are the closed set DownloadRequest
// (assets/DownloadListMap.h); std::any is only the callers' own param.
// It also answers what is downloaded and how much is missing, deletes
// obsolete files and re-checks the manifests against the server.
//
// Task ids of every request: positive for a started task or one waiting for
// the split manifest; 0 when nothing was started (the completion has run,
// possibly inside the call); -1 when downloads are disabled (the completion
// has run with UP_OF_DATE; the requests shared per name or bundle answer 0).
// Flags: 255 takes every entry, 0 the entries of no pack that are not marked
// NoDownload, any other flag the entries listing it; a flag also takes the
// flags it depends on, one level deep.
//
// Index: construction and set-up, manifests, downloads, background, tasks,
// queries, clean-up. Main thread.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "assets/AssetDataInfo.h"
#include "assets/AssetVersion.h"
#include "assets/DownloadList.h"
#include "assets/DownloadListMap.h"
#include "assets/DownloadTask.h"
#include "assets/LoadCallbackData.h"
#include "assets/LoadPriority.h"
#include "core/CallbackDefine.h"
#include "engine/Lifetime.h"

namespace Lumora::GameFramework {

class SimpleDownloader;
class VersionManifestChecker;

class AssetDownloadMgr {
 public:
  using ProgressHandler = CallbackDefine::DownloadTaskProgressHandler;
  using CompletedHandler = CallbackDefine::DownloadTaskCompletedHandler;

  // A request waiting for the split manifest.
  struct DownloadParam {
    std::shared_ptr<DownloadTask> task;
    DownloadRequest request;
    bool needSort = false;
    bool paused = false;  // paused while waiting: the list is built, the task not started
    void Reset() {
      task.reset();
      request = {};
      needSort = false;
      paused = false;
    }
  };

  // The asset module's tables, shared for the planner's life.
  AssetDownloadMgr(AssetDataTable& assets, AssetDataTable& patches);
  ~AssetDownloadMgr();
  AssetDownloadMgr(const AssetDownloadMgr&) = delete;
  AssetDownloadMgr& operator=(const AssetDownloadMgr&) = delete;

  // --- set-up
  // Reads the stored split, then patch manifest of the stored resource
  // version (deleting what does not verify or parse), then onCompleted.
  void Init(const std::function<void()>& onCompleted);
  // The built-in version table's flag dependencies (split assets on only).
  void InitAssetVersion(const AssetVersion& asset);
  // Module shutdown: every task disposed without callbacks, the shared list
  // and the waiting requests forgotten, the scheduler's queue dropped and
  // its downloads stopped.
  void Clear();
  // Per frame: the scheduler, then each started task; finished ones leave.
  void Update();

  // --- manifests
  // Brings the split manifest of the server's resource version up to date;
  // the caller gets task id 0 and SUCCESS (new manifest), UP_OF_DATE (kept
  // or not in use) or the failure. Callers during a download join it.
  void DownloadSplitManifest(CompletedHandler onCompleted, std::any param);
  // The hot-update bytes still missing, as int64_t data; the patch manifest
  // is downloaded first when it is not stored (always in developer builds).
  // With no patch version to fetch, 0 and UP_OF_DATE at once.
  void GetPatchSize(ProgressHandler onProgress, CompletedHandler onCompleted, std::any param);
  // With no patch version to fetch, UP_OF_DATE at once and task id 0.
  int DownloadPatch(ProgressHandler onProgress, CompletedHandler onCompleted, std::any param);
  // False while the launch runs on the versions it already has (no usable
  // version reply), they are no newer than the local resource version and no
  // patch manifest of them is stored: no network has anything newer to offer,
  // so the hot update is up to date without asking.
  static bool HasPatchVersionToFetch();
  // Refreshes unsigned stored manifests that differ from the server's.
  void CheckManifest();

  // --- downloads
  // The core request every kind goes through.
  int Download(DownloadRequest request, bool needSort, bool downloadManifest, ProgressHandler onProgress,
               CompletedHandler onCompleted, std::any param, LoadPriority priority, bool forceCheck);
  int Download(uint8_t flag, ProgressHandler onProgress, CompletedHandler onCompleted, std::any param,
               LoadPriority priority);
  int Download(const std::vector<uint8_t>& flags, ProgressHandler onProgress, CompletedHandler onCompleted,
               std::any param, LoadPriority priority);
  // Shared per name.
  int Download(const std::string& name, ProgressHandler onProgress, CompletedHandler onCompleted, std::any param,
               LoadPriority priority);
  // Shared per bundle: its dependencies, then the bundle.
  int DownloadAssetBundle(const std::string& abName, ProgressHandler onProgress, CompletedHandler onCompleted,
                          std::any param, LoadPriority priority);
  int DownloadGameAsset(const std::string& assetPath, ProgressHandler onProgress, CompletedHandler onCompleted,
                        std::any param, LoadPriority priority);
  int DownloadGameAssetNew(const std::string& assetPath, ProgressHandler onProgress, CompletedHandler onCompleted,
                           std::any param, LoadPriority priority);
  int DownloadSprite(const std::string& spriteName, ProgressHandler onProgress, CompletedHandler onCompleted,
                     std::any param, LoadPriority priority);
  // Lists: only the bundles that are missing, with their dependencies; not shared.
  int DownloadAssetBundle(const std::vector<std::string>& abNames, ProgressHandler onProgress,
                          CompletedHandler onCompleted, std::any param, LoadPriority priority);
  int DownloadGameAsset(const std::vector<std::string>& assetPaths, ProgressHandler onProgress,
                        CompletedHandler onCompleted, std::any param, LoadPriority priority);
  int DownloadSprite(const std::vector<std::string>& spriteNames, ProgressHandler onProgress,
                     CompletedHandler onCompleted, std::any param, LoadPriority priority);
  int DownloadGameAsset(const std::vector<std::string>& spriteNames, const std::vector<std::string>& assetPaths,
                        ProgressHandler onProgress, CompletedHandler onCompleted, std::any param,
                        LoadPriority priority);

  // --- background
  // Every split asset (flag 255) at LOWER priority; callers while it runs join it.
  int DownloadBackground(ProgressHandler onProgress, CompletedHandler onCompleted, std::any param);
  // The launch's flag set of the bundle table at NORMAL priority, or the
  // whole background set when the table names none.
  int DownloadBackgroundNew(ProgressHandler onProgress, CompletedHandler onCompleted, std::any param);
  bool IsNeedBackgroundDownloadNew(float& size);
  // MB of every base entry not yet seen on disk, summed once per split manifest.
  float GetBackgroundTotalSize();
  void RestartDownloading();

  // --- tasks by id (0 never names a task)
  void SetTaskPause(int id, bool pause);
  // The task exists and is not running (also while it waits for the manifest).
  bool IsTaskPause(int id) const;
  // Stops and forgets the task; its callbacks are not called.
  void CancelTask(int id);
  void ClearTaskCallback(int id);
  // An existing task's queued files become more urgent and its id is
  // returned; otherwise a new flag request.
  int DownloadSplitWithPriority(uint8_t flag, ProgressHandler onProgress, CompletedHandler onCompleted,
                                LoadPriority priority, int taskId);
  std::shared_ptr<DownloadTask> FindTask(int id) const;

  // --- queries
  bool IsAssetDownloaded(const std::string& name) const;
  bool IsAssetDownloaded(uint8_t flag);
  bool IsGameAssetDownloaded(const std::string& assetPath) const;
  bool IsSpriteDownloaded(const std::string& spriteName) const;
  // Missing bytes of the flag with its dependencies (the low 32 bits).
  uint32_t GetDownloadSize(uint8_t flag);
  void DumpRequestLogs();

  // --- clean-up
  // Deletes every stored file below the tables' sub-paths whose name no
  // entry of either table has (names compare across sub-paths).
  void ClearObsolete();

  // --- state
  bool SplitManifestReady() const { return m_splitManifestReady; }
  bool BackgroundDownloadSuccess() const { return m_backgroundDownloadSuccess; }
  // The background download has not succeeded and split assets and bundle mode are on.
  bool IsNeedCheckDownload() const;
  // Developer builds with the switch set.
  bool IsDisableDownload() const;
  bool DisableDownload() const { return m_disableDownload; }
  void SetDisableDownload(bool value) { m_disableDownload = value; }

  // Base table, patch table first then base table.
  bool GetAssetInfo(const std::string& name, std::shared_ptr<AssetDataInfo>& info) const;
  bool FindAsset(const std::string& name, std::shared_ptr<AssetDataInfo>& info) const;

  // Views for the module and tests.
  const std::map<uint8_t, std::vector<uint8_t>>& FlagDepends() const { return m_flagDepends; }
  size_t TaskCount() const { return m_tasks.size(); }
  size_t StartedCount() const { return m_downloads.size(); }
  int BackgroundTaskId() const { return m_backgroundDownloadTaskId; }
  const DownloadList& SharedList() const { return m_downloadList; }

 private:
  std::shared_ptr<DownloadTask> CreateTask(std::shared_ptr<DownloadTask> task, ProgressHandler onProgress,
                                           CompletedHandler onCompleted, std::any param, LoadPriority priority);
  // Starts the task and lists it as started; 0 when it completed inside its start.
  int StartTask(const std::shared_ptr<DownloadTask>& task);
  // Steps 4 to 7 of a request: the list, then a new task or the waiting one.
  int BuildAndStart(const DownloadRequest& request, bool needSort, const std::shared_ptr<DownloadTask>& waiting,
                    bool paused, const ProgressHandler& onProgress, const CompletedHandler& onCompleted,
                    const std::any& param, LoadPriority priority);
  void DropTask(const std::shared_ptr<DownloadTask>& task);

  // The list of each kind of request (one overload per kind); the count of
  // its entries missing on disk.
  int GetDownloadList(DownloadListMap& map, const DownloadRequest& request);
  int GetDownloadList(DownloadListMap& map, const SplitFlagRequest& request);
  int GetDownloadList(DownloadListMap& map, const SplitFlagsRequest& request);
  int GetDownloadList(DownloadListMap& map, const FileRequest& request);
  int GetDownloadList(DownloadListMap& map, const BundleRequest& request);
  int GetDownloadList(DownloadListMap& map, const BundleListRequest& request);
  // The bundles, each after its dependencies.
  int GetAssetBundleDownloadList(DownloadListMap& map, const std::vector<std::string>& bundles);
  void CollectDownloadAsset(const std::string& name, DownloadListMap& map) const;
  void AddFlagList(uint8_t flag, DownloadListMap& map) const;
  int GetDownloadList(uint8_t flag, DownloadListMap& map, bool depend, int64_t& byteCount) const;
  int GetDownloadList(const std::vector<uint8_t>& flags, DownloadListMap& map, bool depend,
                      int64_t& byteCount) const;
  // Fills the scratch list with the missing bundles of the names; true when
  // any of them is marked NoDownload.
  bool CollectMissingBundles(const std::vector<std::string>& bundles);
  int DownloadBundleList(ProgressHandler onProgress, CompletedHandler onCompleted, std::any param,
                         LoadPriority priority, bool forceCheck);

  void OnCheckSplitManifestDownloadCompleted(int taskId, ErrorCode code, const std::string& msg,
                                             const std::any& data, const std::any& param);
  void OnSplitManifestDownloadCompleted(int taskId, ErrorCode code, const std::string& msg, const std::any& data,
                                        const std::any& param);
  void OnPatchDownloadCompleted(int taskId, ErrorCode code, const std::string& msg, const std::any& data,
                                const std::any& param);
  void OnBackgroundDownloadCompleted(int taskId, ErrorCode code, const std::string& msg, const std::any& data,
                                     const std::any& param);

  // True when the manifest of that version was read.
  bool InitSplit(int32_t resVersion);
  void InitPatch();
  // Into the base table and the flag dependencies, only when the whole document is accepted.
  bool ParseSplitManifestContent(const std::string& text);
  std::vector<uint8_t> LaunchSplitFlags() const;

  AssetDataTable& m_assets;
  AssetDataTable& m_patches;
  std::map<uint8_t, std::vector<uint8_t>> m_flagDepends;
  SharedPool<DownloadParam> m_downloadParamPool;
  std::unordered_map<int, std::shared_ptr<DownloadParam>> m_waiting;  // by task id
  DownloadList m_downloadList;
  std::unordered_map<int, std::shared_ptr<DownloadTask>> m_tasks;
  std::vector<std::shared_ptr<DownloadTask>> m_downloads;
  DownloadListMap m_downloadListCache{100};
  std::vector<std::shared_ptr<AssetDataInfo>> m_downloadItemCache;
  CompletedHandler m_onCheckSplitManifestDownloadCompleted;
  CompletedHandler m_onSplitManifestDownloadCompleted;
  CompletedHandler m_onPatchDownloadCompleted;
  CompletedHandler m_onBackgroundDownloadCompleted;
  std::shared_ptr<SimpleDownloader> m_manifestDownloader;
  std::unique_ptr<VersionManifestChecker> m_splitChecker;
  std::unique_ptr<VersionManifestChecker> m_patchChecker;
  int m_backgroundDownloadTaskId = 0;
  int64_t m_splitTotalBytes = 0;
  bool m_splitManifestReady = false;
  bool m_backgroundDownloadSuccess = false;
  bool m_disableDownload = false;
  // The planner's own handlers go through it: a download or check that
  // reports after the planner is gone finds nothing.
  engine::Lifetime m_life;
};

}  // namespace Lumora::GameFramework
