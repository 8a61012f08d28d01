/*
 * Plans which listed files have to be fetched and runs the tasks that fetch them. Flag and
 * bundle-list requests go straight to the core Download, single names through m_downloadList; the
 * core builds its list at once or parks the task until the split manifest is there. BuildAndStart
 * resolves the request against the patch and base tables, a patch record winning over a base one,
 * and starts a task on the result. Update must be called repeatedly to drive the scheduler and
 * drop finished tasks. Both tables are held by reference, so manifests read here change what their
 * other users see.
 */
#include "assets/AssetDownloadMgr.h"

#include <algorithm>
#include <filesystem>
#include <unordered_set>
#include <variant>

#include "assets/AssemblyPatch.h"
#include "assets/AssetBundleContentData.h"
#include "assets/AssetBundleMapping.h"
#include "assets/AssetBundleMgr.h"
#include "assets/AssetHelper.h"
#include "assets/AtlasModule.h"
#include "assets/DownloadPatchTask.h"
#include "assets/DownloadScheduler.h"
#include "assets/HotUpdateManifestSignature.h"
#include "assets/LoadModule.h"
#include "assets/SimpleDownloader.h"
#include "assets/StoragePath.h"
#include "assets/VersionManifestChecker.h"
#include "assets/config/HotFixConfig.h"
#include "core/ConfigData.h"
#include "core/FileHelper.h"
#include "core/Helper.h"
#include "core/PathHelper.h"
#include "engine/Asset.h"

namespace Lumora::GameFramework {

namespace {

constexpr const char* kSplit = "split";
constexpr const char* kPatch = "patch";

// Without a LoadModule instance this answers false, the same as for a path that maps to no bundle.
bool FindBundleOfAsset(const std::string& assetPath, std::string& abName) {
  LoadModule* loads = LoadModule::Instance();
  return loads && loads->FindAssetBundleNameFromAssetPath(assetPath, abName);
}

std::vector<std::string> BundleDependencies(const std::string& abName) {
  LoadModule* loads = LoadModule::Instance();
  return loads ? loads->GetDependencies(abName) : std::vector<std::string>{};
}

// The atlas bundle of a sprite, through the atlas module's mapping.
bool FindAtlasBundle(const std::string& spriteName, std::string& abName) {
  AtlasModule* atlases = AtlasModule::Instance();
  return atlases && atlases->FindAtlasName(spriteName, abName);
}

// A null record counts as absent. info is overwritten even on a miss, so after a false answer it
// is null and never a leftover from an earlier lookup.
bool Lookup(const AssetDataTable& table, const std::string& name, std::shared_ptr<AssetDataInfo>& info) {
  const auto it = table.find(name);
  info = it == table.end() ? nullptr : it->second;
  return info != nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------
// Construction and set-up

AssetDownloadMgr::AssetDownloadMgr(AssetDataTable& assets, AssetDataTable& patches)
    : m_assets(assets), m_patches(patches), m_downloadList(*this) {
  m_downloadItemCache.reserve(100);
  // Turns a member function into a guarded handler. The four results are kept as members, so one
  // handler can be handed to many tasks and downloaders, and renewing m_life cuts them all off
  // together.
  auto bind = [this](void (AssetDownloadMgr::*method)(int, ErrorCode, const std::string&, const std::any&,
                                                      const std::any&)) -> CompletedHandler {
    return m_life.Guard([this, method](int taskId, ErrorCode code, const std::string& msg, const std::any& data,
                                       const std::any& param) { (this->*method)(taskId, code, msg, data, param); });
  };
  m_onCheckSplitManifestDownloadCompleted = bind(&AssetDownloadMgr::OnCheckSplitManifestDownloadCompleted);
  m_onSplitManifestDownloadCompleted = bind(&AssetDownloadMgr::OnSplitManifestDownloadCompleted);
  m_onPatchDownloadCompleted = bind(&AssetDownloadMgr::OnPatchDownloadCompleted);
  m_onBackgroundDownloadCompleted = bind(&AssetDownloadMgr::OnBackgroundDownloadCompleted);
}

AssetDownloadMgr::~AssetDownloadMgr() {
  m_life.Renew();  // from here on no handler of the planner's runs
  // Tasks the scheduler still holds must not call into a planner that is gone.
  for (const auto& [id, task] : m_tasks) task->Dispose();
  // A waiting record can outlive the planner, because the manifest download holds it as its
  // callback parameter. Emptying the task pointer lets go of the task and marks the record as
  // cancelled.
  for (const auto& [id, record] : m_waiting) record->task.reset();
}

// Split entries are read before patches. A failure in either is not passed on: onCompleted runs in
// any case, before Init returns.
void AssetDownloadMgr::Init(const std::function<void()>& onCompleted) {
  InitSplit(HotFixConfig::resVersion());
  InitPatch();
  if (onCompleted) onCompleted();
}

// Replaces the whole dependency map, unlike ParseSplitManifestContent, which overwrites just the
// flags its manifest names and keeps the others.
void AssetDownloadMgr::InitAssetVersion(const AssetVersion& asset) {
  if (!ConfigData::Instance().EnableAssetSplit) return;
  m_flagDepends.clear();
  for (const auto& depend : asset.flagDepends) m_flagDepends[depend.flag] = depend.depends;
}

// Works in two stages: the text is parsed into local lists, and these are merged into m_assets and
// m_flagDepends once the whole document has been accepted. Base entries the new text doesn't list
// stay in the table.
bool AssetDownloadMgr::ParseSplitManifestContent(const std::string& text) {
  AssetHelper::RecordList records;
  std::vector<AssetVersion::FlagDepend> depends;
  const bool ok = AssetHelper::ParseSplitVersionContent(
      text,
      [&records](std::string_view subPath, std::string_view fileName, std::string_view ext, std::string_view code,
                 uint32_t size, uint8_t priority, const std::optional<std::vector<uint8_t>>& flags, AssetMark mark) {
        AssetHelper::AddAssetInfo(records, subPath, fileName, ext, code, size, priority, flags, mark);
      },
      &depends);
  // A refused document changes nothing, not even with the entries read before the fault.
  if (!ok) return false;
  for (const auto& r : records) {
    AssetHelper::AddAssetInfo(m_assets, r->subPath, r->filename, r->ext, r->code, r->size, r->priority, r->flags,
                              r->mark);
  }
  for (auto& depend : depends) m_flagDepends[depend.flag] = std::move(depend.depends);
  return true;
}

// The order is existence, signature, then parsing, so no text reaches the table before its
// signature is verified. A file that fails either check is removed, which makes a later
// DownloadSplitManifest fetch it instead of finding it on disk again.
bool AssetDownloadMgr::InitSplit(int32_t resVersion) {
  if (!ConfigData::Instance().EnableAssetSplit) return false;
  const std::string path = AssetHelper::GetVersionManifestPath(kSplit, resVersion);
  if (!FileHelper::IsFileExist(path)) return false;
  if (!HotUpdateManifestSignature::VerifyStored(kSplit, AssetHelper::GetVersionManifestName(kSplit, resVersion),
                                                resVersion)) {
    HotUpdateManifestSignature::DeleteStored(kSplit, resVersion);
    return false;
  }
  if (!ParseSplitManifestContent(FileHelper::ReadTextFromFile(path))) {
    FileHelper::DeleteFile(path);
    return false;
  }
  m_splitManifestReady = true;
  // 0 means "not summed yet": GetBackgroundTotalSize adds up the sizes again on its next call, now
  // from the new entries.
  m_splitTotalBytes = 0;
  return true;
}

// Rebuilds the patch table from the stored manifest. Runs at start-up and again after each patch
// download, so it has to cope with a table that is already filled.
void AssetDownloadMgr::InitPatch() {
  const int32_t resVersion = HotFixConfig::resVersion();
  const std::string path = AssetHelper::GetVersionManifestPath(kPatch, resVersion);
  if (!ConfigData::Instance().EnableHotFix || !FileHelper::IsFileExist(path)) {
    AssemblyPatch::Apply(true);
    return;
  }
  // An untrusted manifest is neither read nor allowed to name code patches.
  if (!HotUpdateManifestSignature::VerifyStored(kPatch, AssetHelper::GetVersionManifestName(kPatch, resVersion),
                                                resVersion)) {
    HotUpdateManifestSignature::DeleteStored(kPatch, resVersion);
    return;
  }
  AssetHelper::RecordList records;
  const bool ok = AssetHelper::ParsePatchVersion(path, records);
  // Cleared before the result is looked at: a manifest that doesn't parse leaves no patches at
  // all, and lookups then fall back to the base table.
  m_patches.clear();
  if (!ok) {
    FileHelper::DeleteFile(path);
    return;
  }
  // std::move is only a cast here; the key is read from the record before the assignment takes it
  // over. Of two entries with the same name the later one wins.
  for (auto& record : records) m_patches[record->filename] = std::move(record);
  AssemblyPatch::Apply(false);
}

// Drops every task and record, then stops the scheduler. The background id is zeroed too,
// otherwise the next DownloadBackground would return the id of a task that no longer exists.
void AssetDownloadMgr::Clear() {
  m_backgroundDownloadTaskId = 0;
  // Waiting requests are dropped with their tasks: the arriving manifest starts nothing.
  for (const auto& [id, record] : m_waiting) record->task.reset();
  m_waiting.clear();
  // The tables are emptied before the first Dispose, so code reached from a Dispose finds no
  // half-removed tasks through FindTask. The local map keeps the tasks alive until the loop is
  // done.
  const auto tasks = std::move(m_tasks);
  m_tasks.clear();
  m_downloads.clear();
  for (const auto& [id, task] : tasks) task->Dispose();
  m_downloadList.Clear();
  // With the member empty, the next DownloadSplitManifest starts a new fetch instead of joining
  // the dropped one.
  m_manifestDownloader.reset();
  DownloadScheduler::Instance().StopAll();
}

void AssetDownloadMgr::Update() {
  DownloadScheduler::Instance().Update();
  // Over a copy: callbacks may start, cancel or clear tasks.
  const auto started = m_downloads;
  for (const auto& task : started) {
    // An earlier task's callback may have cancelled this one or cleared everything during the same
    // pass. The copy still holds it, so its membership in the live list is checked before it is
    // updated.
    if (std::find(m_downloads.begin(), m_downloads.end(), task) == m_downloads.end()) continue;
    task->Update();
    if (task->IsFinish()) DropTask(task);
  }
}

// ---------------------------------------------------------------------------
// Tasks

std::shared_ptr<DownloadTask> AssetDownloadMgr::CreateTask(std::shared_ptr<DownloadTask> task,
                                                           ProgressHandler onProgress, CompletedHandler onCompleted,
                                                           std::any param, LoadPriority priority) {
  // With neither handler given no callback is added, and param is dropped with them.
  if (onProgress || onCompleted) task->AddCallback(std::move(onProgress), std::move(onCompleted), std::move(param));
  task->Priority = priority;
  // Registered before it starts, so callbacks that run inside Start can already find, pause or
  // cancel the task by its id.
  m_tasks[task->ID()] = task;
  return task;
}

int AssetDownloadMgr::StartTask(const std::shared_ptr<DownloadTask>& task) {
  task->Start();
  // A completion inside the start may have cancelled it; one that finished stays until the next Update.
  if (FindTask(task->ID()) == task &&
      std::find(m_downloads.begin(), m_downloads.end(), task) == m_downloads.end()) {
    // The search above also keeps a resumed task from being listed twice, since pausing leaves it
    // in m_downloads.
    m_downloads.push_back(task);
  }
  // 0 tells the caller that there is nothing left to track: the task finished inside Start and its
  // callbacks have been served.
  return task->IsFinish() ? 0 : task->ID();
}

// Removes one task from all three tables. Pass a pointer of your own, not a reference to an
// element of m_tasks or m_downloads: the erase would destroy that element while it is still in use
// here.
void AssetDownloadMgr::DropTask(const std::shared_ptr<DownloadTask>& task) {
  const int id = task->ID();
  task->Dispose();
  // The pointer is compared as well as the id, so only this very task's entry is erased.
  if (const auto it = m_tasks.find(id); it != m_tasks.end() && it->second == task) m_tasks.erase(it);
  if (const auto it = std::find(m_downloads.begin(), m_downloads.end(), task); it != m_downloads.end()) {
    m_downloads.erase(it);
  }
  if (const auto it = m_waiting.find(id); it != m_waiting.end()) {
    // The manifest download still holds this record. An empty task pointer is how
    // OnCheckSplitManifestDownloadCompleted learns that the request was cancelled.
    it->second->task.reset();
    m_waiting.erase(it);
  }
}

// Id 0 stands for "no task" throughout, as in the values returned by the request methods, and
// never finds anything.
std::shared_ptr<DownloadTask> AssetDownloadMgr::FindTask(int id) const {
  if (id == 0) return nullptr;
  const auto it = m_tasks.find(id);
  return it == m_tasks.end() ? nullptr : it->second;
}

void AssetDownloadMgr::SetTaskPause(int id, bool pause) {
  const auto task = FindTask(id);
  if (!task) return;
  // A task waiting for the split manifest has no list yet: the pause is
  // remembered for when its list is built.
  if (const auto it = m_waiting.find(id); it != m_waiting.end()) {
    it->second->paused = pause;
    return;
  }
  // Pausing stops the task but keeps it in the tables with its list and callbacks, so resuming is
  // just another StartTask.
  if (pause) {
    task->Stop();
  } else {
    StartTask(task);
  }
}

// An unknown, cancelled or already dropped id answers false, not true.
bool AssetDownloadMgr::IsTaskPause(int id) const {
  const auto task = FindTask(id);
  return task && !task->IsRunning();
}

void AssetDownloadMgr::CancelTask(int id) {
  const auto task = FindTask(id);
  if (!task) return;
  task->Stop();
  DropTask(task);
  // Frees the background slot. Otherwise DownloadBackground would go on returning this id and
  // never start a new task.
  if (m_backgroundDownloadTaskId == id) m_backgroundDownloadTaskId = 0;
}

void AssetDownloadMgr::ClearTaskCallback(int id) {
  if (const auto task = FindTask(id)) task->ClearCallback();
}

// While taskId is still known only its priority changes: flag and both handlers are ignored, and
// the callbacks it was created with stay. For 0 or a task that is gone, a new request for the flag
// is made.
int AssetDownloadMgr::DownloadSplitWithPriority(uint8_t flag, ProgressHandler onProgress, CompletedHandler onCompleted,
                                                LoadPriority priority, int taskId) {
  if (const auto task = FindTask(taskId)) {
    task->SetPriority(priority);
    return taskId;
  }
  return Download(flag, std::move(onProgress), std::move(onCompleted), {}, priority);
}

// ---------------------------------------------------------------------------
// Manifests

void AssetDownloadMgr::DownloadSplitManifest(CompletedHandler onCompleted, std::any param) {
  // One fetch serves all callers: while it runs, later ones just add their callback to it.
  if (m_manifestDownloader) {
    m_manifestDownloader->AddCallback(nullptr, std::move(onCompleted), std::move(param));
    return;
  }
  // Not ready until one of the paths below says so; requests made in the meantime that may wait
  // for the manifest are parked in m_waiting.
  m_splitManifestReady = false;
  const ConfigData& config = ConfigData::Instance();
  if (!config.EnableAssetSplit || !config.AssetBundleMode) {
    m_splitManifestReady = true;
    if (onCompleted) onCompleted(0, ErrorCode::UP_OF_DATE, "", {}, param);
    return;
  }
  const int32_t resVersion = HotFixConfig::State().curResVersion;
  const std::string name = AssetHelper::GetVersionManifestName(kSplit, resVersion);
  // In developer mode the kept manifest is passed over and fetched anew each time. Otherwise it is
  // used when its signature holds, and deleted when it doesn't.
  if (!config.IsDeveloper() && FileHelper::IsFileExist(AssetHelper::GetVersionManifestPath(kSplit, resVersion))) {
    if (HotUpdateManifestSignature::VerifyStored(kSplit, name, resVersion)) {
      // The table holds the manifest of the stored version; a kept manifest of
      // another version is read now (and fetched again when it does not parse).
      if (resVersion == HotFixConfig::resVersion() || InitSplit(resVersion)) {
        m_splitManifestReady = true;
        if (onCompleted) onCompleted(0, ErrorCode::UP_OF_DATE, "", {}, param);
        return;
      }
    } else {
      HotUpdateManifestSignature::DeleteStored(kSplit, resVersion);
    }
  }
  auto downloader = std::make_shared<SignedManifestDownloader>(kSplit, name, resVersion);
  m_manifestDownloader = downloader;
  // Added ahead of the caller's handler, which may build download lists from the table that this
  // one fills. The raw pointer is only an identity mark and is never followed. The cast matters:
  // any_cast needs the exact type, so a pointer to the derived class would not be recognised.
  downloader->AddCallback(nullptr, m_onSplitManifestDownloadCompleted,
                          std::any(static_cast<const SimpleDownloader*>(downloader.get())));
  downloader->AddCallback(nullptr, std::move(onCompleted), std::move(param));
  // The local pointer keeps the downloader alive even if a completion inside Start resets
  // m_manifestDownloader.
  downloader->Start(kSplit, name);
}

void AssetDownloadMgr::OnSplitManifestDownloadCompleted(int, ErrorCode code, const std::string&, const std::any&,
                                                        const std::any& param) {
  const auto* which = std::any_cast<const SimpleDownloader*>(&param);
  // A late completion of a fetch dropped by Clear must not reset a newer one, hence the
  // comparison. Resetting comes before the check of the code, so a failed fetch can be started
  // again.
  if (which && m_manifestDownloader.get() == *which) m_manifestDownloader.reset();
  if (!Helper::IsSuccess(code)) return;
  m_splitManifestReady = true;
  // The manifest just fetched, which is that of the server's resource version.
  InitSplit(HotFixConfig::State().curResVersion);
}

// True when the version check was not skipped, when the server is ahead, or when the server
// version's patch manifest is already on disk. With 5 stored and 7 on the server it is true; with
// 7 on both and the check skipped, the file decides.
bool AssetDownloadMgr::HasPatchVersionToFetch() {
  const HotFixState& state = HotFixConfig::State();
  return !state.isSkipChectAppVersion || state.curResVersion > HotFixConfig::resVersion() ||
         FileHelper::IsFileExist(AssetHelper::GetVersionManifestPath(kPatch, state.curResVersion));
}

void AssetDownloadMgr::GetPatchSize(ProgressHandler onProgress, CompletedHandler onCompleted, std::any param) {
  if (!HasPatchVersionToFetch()) {
    // The size travels in the data argument as int64_t. The type is spelled out because a plain 0
    // would be stored as int, and any_cast<int64_t> on it would fail.
    if (onCompleted) onCompleted(0, ErrorCode::UP_OF_DATE, "", std::any(int64_t{0}), param);
    return;
  }
  const int32_t resVersion = HotFixConfig::State().curResVersion;
  if (ConfigData::Instance().IsDeveloper() ||
      !FileHelper::IsFileExist(AssetHelper::GetVersionManifestPath(kPatch, resVersion))) {
    auto downloader = std::make_shared<PatchSizeDownloader>();
    downloader->AddCallback(std::move(onProgress), std::move(onCompleted), std::move(param));
    downloader->Start(kPatch, AssetHelper::GetVersionManifestName(kPatch, resVersion));
    return;
  }
  if (onCompleted) onCompleted(0, ErrorCode::UP_OF_DATE, "", std::any(AssetHelper::GetPatchSize()), param);
}

// The planner's own handler follows the caller's, so the patch table is read again after the
// download.
int AssetDownloadMgr::DownloadPatch(ProgressHandler onProgress, CompletedHandler onCompleted, std::any param) {
  if (!HasPatchVersionToFetch()) {
    if (onCompleted) onCompleted(0, ErrorCode::UP_OF_DATE, "", {}, param);
    // InitPatch has to run even with nothing to fetch, because it also applies the assembly
    // patches.
    OnPatchDownloadCompleted(0, ErrorCode::UP_OF_DATE, "", {}, {});
    return 0;
  }
  auto task = CreateTask(std::make_shared<DownloadPatchTask>(*this), std::move(onProgress), std::move(onCompleted),
                         std::move(param), LoadPriority::HIGH);
  task->AddCallback(nullptr, m_onPatchDownloadCompleted, {});
  return StartTask(task);
}

// The result code is not looked at: after a failed download the patch table is rebuilt from
// whatever manifest is on disk.
void AssetDownloadMgr::OnPatchDownloadCompleted(int, ErrorCode, const std::string&, const std::any&,
                                                const std::any&) {
  InitPatch();
}

void AssetDownloadMgr::CheckManifest() {
  const ConfigData& config = ConfigData::Instance();
  if (config.EnableAssetSplit) {
    m_splitChecker = std::make_unique<VersionManifestChecker>(kSplit, m_life.Guard([this](const std::string& text) {
      // A refused text leaves both the table and the cached total alone. An accepted one may
      // change sizes, so the total has to be summed again.
      if (ParseSplitManifestContent(text)) m_splitTotalBytes = 0;
    }));
    m_splitChecker->Run();
  }
  if (config.EnableHotFix) {
    m_patchChecker = std::make_unique<VersionManifestChecker>(kPatch, m_life.Guard([this](const std::string& text) {
      AssetHelper::RecordList records;
      const bool ok = AssetHelper::ParseVersionContent(
          text, [&records](std::string_view subPath, std::string_view fileName, std::string_view ext,
                           std::string_view code, uint32_t size, uint8_t, const std::optional<std::vector<uint8_t>>&,
                           AssetMark mark) {
            // Priority and flags are fixed at 0 and none here, whatever the text says, so patch
            // records added this way belong to no pack.
            AssetHelper::AddAssetInfo(records, subPath, fileName, ext, code, size, 0, std::nullopt, mark);
          });
      // The entries were collected in a local list, so a text that fails half-way has not touched
      // m_patches.
      if (!ok) return;
      // Entries the new manifest no longer lists stay.
      for (const auto& r : records) {
        AssetHelper::AddAssetInfo(m_patches, r->subPath, r->filename, r->ext, r->code, r->size, 0, std::nullopt,
                                  r->mark);
      }
    }));
    m_patchChecker->Run();
  }
}

// ---------------------------------------------------------------------------
// The core request

bool AssetDownloadMgr::IsNeedCheckDownload() const {
  const ConfigData& config = ConfigData::Instance();
  // Once a full background download has succeeded, requests end at once as up to date and the
  // IsAssetDownloaded queries answer true without looking at the disk. Only forceCheck gets past
  // this.
  return !m_backgroundDownloadSuccess && config.EnableAssetSplit && config.AssetBundleMode;
}

// The switch has an effect in developer mode only; elsewhere m_disableDownload is ignored.
bool AssetDownloadMgr::IsDisableDownload() const { return m_disableDownload && ConfigData::Instance().IsDeveloper(); }

// The core that flag and bundle-list requests share. It returns the task's id, 0 when nothing is
// left to track, or -1 when files are missing but downloads are disabled. The callback can run
// before the call returns, so callers must not count on having the id by then.
int AssetDownloadMgr::Download(DownloadRequest request, bool needSort, bool downloadManifest,
                               ProgressHandler onProgress, CompletedHandler onCompleted, std::any param,
                               LoadPriority priority, bool forceCheck) {
  if (!IsNeedCheckDownload() && !forceCheck) {
    if (onCompleted) onCompleted(0, ErrorCode::UP_OF_DATE, "", {}, param);
    return 0;
  }
  if (m_splitManifestReady) {
    return BuildAndStart(request, needSort, nullptr, false, onProgress, onCompleted, param, priority);
  }
  // A request that may not wait for the manifest is answered as up to date while there is none,
  // and no task is made.
  if (!downloadManifest) {
    if (onCompleted) onCompleted(0, ErrorCode::UP_OF_DATE, "", {}, param);
    return 0;
  }
  // The task exists before its list does, so the caller gets an id that can already be paused,
  // cancelled or given another priority.
  auto task = CreateTask(std::make_shared<DownloadTask>(), std::move(onProgress), std::move(onCompleted),
                         std::move(param), priority);
  const int id = task->ID();
  auto record = m_downloadParamPool.Get();
  record->task = task;
  record->request = std::move(request);
  record->needSort = needSort;
  // Must come before the manifest call: that one may complete at once, and its handler then takes
  // this entry out again. In that case the task may already be finished or dropped when its id is
  // returned.
  m_waiting[id] = record;
  DownloadSplitManifest(m_onCheckSplitManifestDownloadCompleted, std::any(record));
  return id;
}

// Serves both paths. For a direct request waiting is null and the task is created here from the
// handlers; for a parked one the task already carries its callbacks and priority, and the handler
// arguments are empty.
int AssetDownloadMgr::BuildAndStart(const DownloadRequest& request, bool needSort,
                                    const std::shared_ptr<DownloadTask>& waiting, bool paused,
                                    const ProgressHandler& onProgress, const CompletedHandler& onCompleted,
                                    const std::any& param, LoadPriority priority) {
  m_downloadListCache.Clear();
  const int missing = GetDownloadList(m_downloadListCache, request);
  if (missing == 0 || IsDisableDownload()) {
    m_downloadListCache.Clear();
    // A parked task delivers the result through its own callbacks and is then dropped; a direct
    // request has no task, so the handler is called here.
    if (waiting) {
      waiting->ImmediateFinish(ErrorCode::UP_OF_DATE);
      DropTask(waiting);
    } else if (onCompleted) {
      onCompleted(0, ErrorCode::UP_OF_DATE, "", {}, param);
    }
    return missing == 0 ? 0 : -1;
  }
  // Copied out and the cache emptied before anything starts: callbacks inside StartTask may make
  // further requests, and these use the same cache.
  DownloadTask::AssetList list = m_downloadListCache.Items();
  m_downloadListCache.Clear();
  // Lower priority values come first, and equal ones keep the order in which they were collected:
  // 3, 1, 1 becomes 1, 1, 3 with the two 1s in their old order.
  if (needSort) {
    std::stable_sort(list.begin(), list.end(),
                     [](const auto& a, const auto& b) { return a->priority < b->priority; });
  }
  auto task = waiting ? waiting : CreateTask(std::make_shared<DownloadTask>(), onProgress, onCompleted, param, priority);
  task->SetData(std::move(list));
  // Paused while it waited: it keeps its list and starts when resumed.
  if (paused) return task->ID();
  return StartTask(task);
}

void AssetDownloadMgr::OnCheckSplitManifestDownloadCompleted(int, ErrorCode code, const std::string&,
                                                             const std::any&, const std::any& param) {
  // any_cast needs exactly the type stored by Download, a shared_ptr<DownloadParam>. A different
  // or empty parameter ends the handler without touching anything.
  const auto* held = std::any_cast<std::shared_ptr<DownloadParam>>(&param);
  if (!held || !*held) return;
  const std::shared_ptr<DownloadParam> record = *held;
  const std::shared_ptr<DownloadTask> task = record->task;
  // Cancelled or cleared while it waited: nothing starts.
  if (task) {
    // Taken out of the waiting table first: from here on SetTaskPause acts on the task itself
    // instead of on the record. The local task pointer keeps it alive through the drop.
    m_waiting.erase(task->ID());
    if (Helper::IsSuccess(code)) {
      BuildAndStart(record->request, record->needSort, task, record->paused, nullptr, nullptr, {}, task->Priority);
    } else {
      // The manifest's error code becomes the request's own, so the caller sees why nothing was
      // fetched.
      task->ImmediateFinish(code);
      DropTask(task);
    }
  }
  m_downloadParamPool.Release(record);
}

// ---------------------------------------------------------------------------
// List builders

int AssetDownloadMgr::GetDownloadList(DownloadListMap& map, const DownloadRequest& request) {
  // A kind without its overload below does not compile.
  return std::visit([this, &map](const auto& kind) { return GetDownloadList(map, kind); }, request);
}

int AssetDownloadMgr::GetDownloadList(DownloadListMap& map, const SplitFlagRequest& request) {
  int64_t bytes = 0;
  return GetDownloadList(request.flag, map, true, bytes);
}

int AssetDownloadMgr::GetDownloadList(DownloadListMap& map, const SplitFlagsRequest& request) {
  int64_t bytes = 0;
  return GetDownloadList(request.flags, map, true, bytes);
}

// Adds just the named file; dependencies are followed for the bundle kinds only.
int AssetDownloadMgr::GetDownloadList(DownloadListMap& map, const FileRequest& request) {
  CollectDownloadAsset(request.name, map);
  return AssetHelper::GetMissingAssetCount(map.Items());
}

int AssetDownloadMgr::GetDownloadList(DownloadListMap& map, const BundleRequest& request) {
  return GetAssetBundleDownloadList(map, {request.name});
}

int AssetDownloadMgr::GetDownloadList(DownloadListMap& map, const BundleListRequest& request) {
  std::vector<std::string> bundles;
  for (const auto& record : request.bundles) bundles.push_back(record->filename);
  return GetAssetBundleDownloadList(map, bundles);
}

// Dependencies are collected before the bundle that needs them: for a bundle A that depends on B
// and C the order is B, C, A. Bundle-list requests are not sorted later, so this order carries
// over to the task.
int AssetDownloadMgr::GetAssetBundleDownloadList(DownloadListMap& map, const std::vector<std::string>& bundles) {
  for (const auto& bundle : bundles) {
    for (const auto& depend : BundleDependencies(bundle)) CollectDownloadAsset(depend, map);
    CollectDownloadAsset(bundle, map);
  }
  // The map only grows, so this is 0 exactly when every bundle's own count was.
  return AssetHelper::GetMissingAssetCount(map.Items());
}

// Unknown names and built-in files are passed over in silence. A bundle listed in neither table
// therefore never counts as missing.
void AssetDownloadMgr::CollectDownloadAsset(const std::string& name, DownloadListMap& map) const {
  std::shared_ptr<AssetDataInfo> info;
  if (!FindAsset(name, info) || info->status == AssetStatus::BUILT_IN) return;
  map.Add(info);
}

// Walks the base table, but judges and adds the patch record where one has the same name, so its
// flags, status and code are the ones that count.
void AssetDownloadMgr::AddFlagList(uint8_t flag, DownloadListMap& map) const {
  for (const auto& [name, base] : m_assets) {
    std::shared_ptr<AssetDataInfo> info;
    if (!Lookup(m_patches, name, info)) info = base;
    // Several flags can match one file; the Contains test skips names that an earlier flag has
    // already added.
    if (!info || info->status == AssetStatus::BUILT_IN || map.Contains(info->filename)) continue;
    // NoDownload keeps an entry out only when flag 0 is asked for. A request with 255 or with one
    // of the entry's own flags still takes it.
    if (!info->CheckFlag(flag) || (flag == 0 && info->NoDownload())) continue;
    map.Add(info);
  }
}

// Dependencies go one level deep: if 3 depends on 1 and 1 depends on 5, asking for 3 takes the
// files of 3 and 1 but not those of 5. Returns the number of missing files, with their size in
// byteCount.
int AssetDownloadMgr::GetDownloadList(uint8_t flag, DownloadListMap& map, bool depend, int64_t& byteCount) const {
  AddFlagList(flag, map);
  if (depend) {
    if (const auto it = m_flagDepends.find(flag); it != m_flagDepends.end()) {
      for (uint8_t other : it->second) AddFlagList(other, map);
    }
  }
  return AssetHelper::GetMissingAssetCount(map.Items(), byteCount);
}

// Merges all flags first, so that the table is walked once. Flags 2 and 3, with 3 depending on 2
// and 4, give the set 2, 3, 4.
int AssetDownloadMgr::GetDownloadList(const std::vector<uint8_t>& flags, DownloadListMap& map, bool depend,
                                      int64_t& byteCount) const {
  std::vector<uint8_t> set;
  auto add = [&set](uint8_t f) {
    if (std::find(set.begin(), set.end(), f) == set.end()) set.push_back(f);
  };
  for (uint8_t f : flags) add(f);
  if (depend) {
    // Runs over the caller's flags and not over the growing set. That keeps dependencies one level
    // deep and avoids iterating a vector while it is being extended.
    for (uint8_t f : flags) {
      if (const auto it = m_flagDepends.find(f); it != m_flagDepends.end()) {
        for (uint8_t other : it->second) add(other);
      }
    }
  }
  for (const auto& [name, base] : m_assets) {
    std::shared_ptr<AssetDataInfo> info;
    if (!Lookup(m_patches, name, info)) info = base;
    if (!info || info->status == AssetStatus::BUILT_IN || map.Contains(info->filename)) continue;
    if (info->CheckFlags(set)) map.Add(info);
  }
  return AssetHelper::GetMissingAssetCount(map.Items(), byteCount);
}

// ---------------------------------------------------------------------------
// Requests

int AssetDownloadMgr::Download(uint8_t flag, ProgressHandler onProgress, CompletedHandler onCompleted, std::any param,
                               LoadPriority priority) {
  // Only the files of no pack, flag 0, are put in order of priority; a single pack is fetched in
  // the order the list was built.
  return Download(SplitFlagRequest{flag}, flag == 0, true, std::move(onProgress), std::move(onCompleted),
                  std::move(param), priority, false);
}

int AssetDownloadMgr::Download(const std::vector<uint8_t>& flags, ProgressHandler onProgress,
                               CompletedHandler onCompleted, std::any param, LoadPriority priority) {
  return Download(SplitFlagsRequest{flags}, true, true, std::move(onProgress), std::move(onCompleted), std::move(param),
                  priority, false);
}

int AssetDownloadMgr::Download(const std::string& name, ProgressHandler onProgress, CompletedHandler onCompleted,
                               std::any param, LoadPriority priority) {
  return m_downloadList.Create(name, FileRequest{name}, std::move(onProgress), std::move(onCompleted), std::move(param),
                               priority);
}

int AssetDownloadMgr::DownloadAssetBundle(const std::string& abName, ProgressHandler onProgress,
                                          CompletedHandler onCompleted, std::any param, LoadPriority priority) {
  return m_downloadList.Create(abName, BundleRequest{abName}, std::move(onProgress), std::move(onCompleted),
                               std::move(param), priority);
}

int AssetDownloadMgr::DownloadGameAsset(const std::string& assetPath, ProgressHandler onProgress,
                                        CompletedHandler onCompleted, std::any param, LoadPriority priority) {
  std::string abName;
  if (!FindBundleOfAsset(assetPath, abName)) {
    // A path without a bundle is an error here, while IsGameAssetDownloaded answers true for the
    // same path.
    if (onCompleted) onCompleted(0, ErrorCode::ERROR, "", {}, param);
    return 0;
  }
  return DownloadAssetBundle(abName, std::move(onProgress), std::move(onCompleted), std::move(param), priority);
}

int AssetDownloadMgr::DownloadGameAssetNew(const std::string& assetPath, ProgressHandler onProgress,
                                           CompletedHandler onCompleted, std::any param, LoadPriority priority) {
  return DownloadGameAsset(assetPath, std::move(onProgress), std::move(onCompleted), std::move(param), priority);
}

int AssetDownloadMgr::DownloadSprite(const std::string& spriteName, ProgressHandler onProgress,
                                     CompletedHandler onCompleted, std::any param, LoadPriority priority) {
  std::string abName;
  if (!FindAtlasBundle(spriteName, abName)) {
    if (onCompleted) onCompleted(0, ErrorCode::ERROR, "", {}, param);
    return 0;
  }
  return DownloadAssetBundle(abName, std::move(onProgress), std::move(onCompleted), std::move(param), priority);
}

// Appends the listed bundles that are not present to m_downloadItemCache, which the caller must
// have cleared. IsFileExist can turn a REMOTE record into DOWNLOADED on the way. The answer is
// true when one of them is marked NoDownload, so that the request is carried out even where no
// check would be needed.
bool AssetDownloadMgr::CollectMissingBundles(const std::vector<std::string>& bundles) {
  bool forceCheck = false;
  for (const auto& name : bundles) {
    std::shared_ptr<AssetDataInfo> info;
    if (!GetAssetInfo(name, info) || info->IsFileExist()) continue;
    m_downloadItemCache.push_back(info);
    forceCheck = forceCheck || info->NoDownload();
  }
  return forceCheck;
}

int AssetDownloadMgr::DownloadBundleList(ProgressHandler onProgress, CompletedHandler onCompleted, std::any param,
                                         LoadPriority priority, bool forceCheck) {
  if (m_downloadItemCache.empty()) {
    if (onCompleted) onCompleted(0, ErrorCode::UP_OF_DATE, "", {}, param);
    return 0;
  }
  // Copied and then cleared rather than moved: clear keeps the capacity reserved in the
  // constructor, and a callback that makes another bundle request finds the cache empty.
  DownloadTask::AssetList list = m_downloadItemCache;
  m_downloadItemCache.clear();
  return Download(BundleListRequest{std::move(list)}, false, false, std::move(onProgress), std::move(onCompleted),
                  std::move(param), priority, forceCheck);
}

int AssetDownloadMgr::DownloadAssetBundle(const std::vector<std::string>& abNames, ProgressHandler onProgress,
                                          CompletedHandler onCompleted, std::any param, LoadPriority priority) {
  m_downloadItemCache.clear();
  const bool forceCheck = CollectMissingBundles(abNames);
  return DownloadBundleList(std::move(onProgress), std::move(onCompleted), std::move(param), priority, forceCheck);
}

int AssetDownloadMgr::DownloadGameAsset(const std::vector<std::string>& assetPaths, ProgressHandler onProgress,
                                        CompletedHandler onCompleted, std::any param, LoadPriority priority) {
  return DownloadGameAsset({}, assetPaths, std::move(onProgress), std::move(onCompleted), std::move(param), priority);
}

int AssetDownloadMgr::DownloadSprite(const std::vector<std::string>& spriteNames, ProgressHandler onProgress,
                                     CompletedHandler onCompleted, std::any param, LoadPriority priority) {
  return DownloadGameAsset(spriteNames, {}, std::move(onProgress), std::move(onCompleted), std::move(param),
                           priority);
}

// Sprites and assets that resolve to no bundle are left out without an error, unlike in the
// single-name forms. If nothing is left or nothing is missing, the request ends as up to date.
int AssetDownloadMgr::DownloadGameAsset(const std::vector<std::string>& spriteNames,
                                        const std::vector<std::string>& assetPaths, ProgressHandler onProgress,
                                        CompletedHandler onCompleted, std::any param, LoadPriority priority) {
  m_downloadItemCache.clear();
  std::vector<std::string> bundles;
  for (const auto& sprite : spriteNames) {
    std::string abName;
    if (FindAtlasBundle(sprite, abName)) bundles.push_back(std::move(abName));
  }
  for (const auto& path : assetPaths) {
    std::string abName;
    if (FindBundleOfAsset(path, abName)) bundles.push_back(std::move(abName));
  }
  const bool forceCheck = CollectMissingBundles(bundles);
  return DownloadBundleList(std::move(onProgress), std::move(onCompleted), std::move(param), priority, forceCheck);
}

// ---------------------------------------------------------------------------
// Background

int AssetDownloadMgr::DownloadBackground(ProgressHandler onProgress, CompletedHandler onCompleted, std::any param) {
  // Only one background task runs at a time. A second call adds its handlers to it and gets the
  // same id.
  if (m_backgroundDownloadTaskId != 0) {
    if (const auto task = FindTask(m_backgroundDownloadTaskId)) {
      task->AddCallback(std::move(onProgress), std::move(onCompleted), std::move(param));
    }
    return m_backgroundDownloadTaskId;
  }
  // Reset before the request, because IsNeedCheckDownload would otherwise end it at once on the
  // strength of an earlier success.
  m_backgroundDownloadSuccess = false;
  // The planner's handler, then the caller's, from the start: a completion
  // inside the request (or while the task waits for the manifest) reaches both.
  CompletedHandler both = [own = m_onBackgroundDownloadCompleted, onCompleted = std::move(onCompleted)](
                              int taskId, ErrorCode code, const std::string& msg, const std::any& data,
                              const std::any& p) {
    own(taskId, code, msg, data, p);
    if (onCompleted) onCompleted(taskId, code, msg, data, p);
  };
  const int id = Download(uint8_t{255}, std::move(onProgress), std::move(both), std::move(param), LoadPriority::LOWER);
  if (id == -1) {
    // Disabled downloads deliver nothing: the set is not complete, and no id is kept to join.
    m_backgroundDownloadSuccess = false;
    m_backgroundDownloadTaskId = 0;
    return id;
  }
  // The task is looked up again because it may have finished inside Download, when the handler has
  // already zeroed the id. Keeping a finished id would make the next call join a task that is
  // about to be dropped.
  const auto task = FindTask(id);
  m_backgroundDownloadTaskId = task && !task->IsFinish() ? id : 0;
  return id;
}

void AssetDownloadMgr::OnBackgroundDownloadCompleted(int, ErrorCode code, const std::string&, const std::any&,
                                                     const std::any&) {
  m_backgroundDownloadTaskId = 0;
  if (!Helper::IsSuccess(code)) return;
  m_backgroundDownloadSuccess = true;
  m_downloadListCache.Clear();
  // Clean-up follows only a plain SUCCESS. Another code that IsSuccess accepts sets the flag but
  // leaves the files on disk alone.
  if (code == ErrorCode::SUCCESS) ClearObsolete();
}

// Reads the launch flags from the mapping asset. The callback writes to a local by reference, so
// it has to run before this method returns; the load must not be turned into a deferred one. A
// missing asset, another type or text that doesn't parse gives an empty list, which the callers
// take as "the whole set".
std::vector<uint8_t> AssetDownloadMgr::LaunchSplitFlags() const {
  std::vector<uint8_t> flags;
  AssetBundleMgr& bundles = AssetBundleMgr::Instance();
  bundles.LoadAssetInner(
      AssetBundleContentData::kMappingBundle, AssetBundleContentData::kMappingAsset, typeid(engine::DataAsset),
      [&flags](const std::any& result, const std::any&) {
        const auto* object = std::any_cast<engine::Object*>(&result);
        const auto* data = object ? dynamic_cast<const engine::DataAsset*>(*object) : nullptr;
        if (!data) return;
        if (auto mapping = AssetBundleMapping::FromJson(data->data())) flags = std::move(mapping->LaunchSplitFlags);
      },
      {}, false, LoadPriority::NORMAL);
  // The flags have been moved out of the parsed mapping by now, so nothing returned depends on the
  // bundle.
  bundles.Unload(AssetBundleContentData::kMappingBundle, true);
  return flags;
}

// With launch flags this is an ordinary request: its id isn't kept for later calls to join, and
// its success doesn't set m_backgroundDownloadSuccess. Without them it is the full background
// download.
int AssetDownloadMgr::DownloadBackgroundNew(ProgressHandler onProgress, CompletedHandler onCompleted,
                                            std::any param) {
  const std::vector<uint8_t> flags = LaunchSplitFlags();
  if (flags.empty()) return DownloadBackground(std::move(onProgress), std::move(onCompleted), std::move(param));
  return Download(flags, std::move(onProgress), std::move(onCompleted), std::move(param), LoadPriority::NORMAL);
}

// Builds the list only to measure it and starts nothing. The shared cache is emptied before and
// after, so no entries leak into or out of this query.
bool AssetDownloadMgr::IsNeedBackgroundDownloadNew(float& size) {
  const std::vector<uint8_t> flags = LaunchSplitFlags();
  int64_t bytes = 0;
  m_downloadListCache.Clear();
  if (flags.empty()) {
    GetDownloadList(uint8_t{255}, m_downloadListCache, false, bytes);
  } else {
    GetDownloadList(flags, m_downloadListCache, false, bytes);
  }
  m_downloadListCache.Clear();
  size = AssetHelper::ToMB(bytes);
  return bytes > 0;
}

// Sums the base entries that are REMOTE at the first call and keeps the result. Files that arrive
// later don't lower it; only a newly read manifest resets it. While the sum is 0 the table is
// walked on every call.
float AssetDownloadMgr::GetBackgroundTotalSize() {
  if (m_splitTotalBytes == 0) {
    for (const auto& [name, info] : m_assets) {
      if (info && info->status == AssetStatus::REMOTE) m_splitTotalBytes += info->size;
    }
  }
  return AssetHelper::ToMB(m_splitTotalBytes);
}

void AssetDownloadMgr::RestartDownloading() { DownloadScheduler::Instance().RestartDownloading(); }

// ---------------------------------------------------------------------------
// Queries

bool AssetDownloadMgr::GetAssetInfo(const std::string& name, std::shared_ptr<AssetDataInfo>& info) const {
  // Looks in the base table only; FindAsset is the lookup that lets patches win.
  return Lookup(m_assets, name, info);
}

bool AssetDownloadMgr::FindAsset(const std::string& name, std::shared_ptr<AssetDataInfo>& info) const {
  return Lookup(m_patches, name, info) || Lookup(m_assets, name, info);
}

bool AssetDownloadMgr::IsAssetDownloaded(const std::string& name) const {
  // The answer is true when no check is needed and for names in neither table, so code that waits
  // for a file never waits for one that can't be fetched.
  if (!IsNeedCheckDownload()) return true;
  std::shared_ptr<AssetDataInfo> info;
  if (!FindAsset(name, info)) return true;
  // With a manifest the record's status is used and, for REMOTE, brought up to date. Without one
  // the status isn't relied on and the path itself is tested, leaving the record unchanged.
  if (m_splitManifestReady) return info->IsFileExist();
  return FileHelper::IsFileExist(info->GetFullPath());
}

bool AssetDownloadMgr::IsAssetDownloaded(uint8_t flag) {
  if (!IsNeedCheckDownload()) return true;
  int64_t bytes = 0;
  m_downloadListCache.Clear();
  const int missing = GetDownloadList(flag, m_downloadListCache, true, bytes);
  m_downloadListCache.Clear();
  return missing == 0;
}

// The asset counts as present when its bundle and each of that bundle's dependencies are. The walk
// stops at the first one missing.
bool AssetDownloadMgr::IsGameAssetDownloaded(const std::string& assetPath) const {
  if (!IsNeedCheckDownload()) return true;
  std::string abName;
  if (!FindBundleOfAsset(assetPath, abName)) return true;
  if (!IsAssetDownloaded(abName)) return false;
  for (const auto& depend : BundleDependencies(abName)) {
    if (!IsAssetDownloaded(depend)) return false;
  }
  return true;
}

bool AssetDownloadMgr::IsSpriteDownloaded(const std::string& spriteName) const {
  if (!IsNeedCheckDownload()) return true;
  std::string abName;
  if (!FindAtlasBundle(spriteName, abName)) return true;
  return IsAssetDownloaded(abName);
}

uint32_t AssetDownloadMgr::GetDownloadSize(uint8_t flag) {
  int64_t bytes = 0;
  m_downloadListCache.Clear();
  GetDownloadList(flag, m_downloadListCache, true, bytes);
  m_downloadListCache.Clear();
  // The result is 32 bits wide and keeps the low half of the count: 5368709120 bytes (5 GiB) come
  // back as 1073741824. The detour through uint64_t makes the mask work on an unsigned value.
  return static_cast<uint32_t>(static_cast<uint64_t>(bytes) & 0xffffffffu);
}

void AssetDownloadMgr::DumpRequestLogs() { DownloadScheduler::Instance().DumpRequestLogs(""); }

// ---------------------------------------------------------------------------
// Clean-up

void AssetDownloadMgr::ClearObsolete() {
  std::unordered_set<std::string> names;
  std::vector<std::string> subPaths;
  std::unordered_set<std::string> seen;
  for (const AssetDataTable* table : {&m_patches, &m_assets}) {
    for (const auto& [name, info] : *table) {
      if (!info) continue;
      names.insert(info->GetFileName());
      // Many records share a folder; the set makes sure that each one is scanned once.
      if (seen.insert(info->subPath).second) subPaths.push_back(info->subPath);
    }
  }
  const std::string root = PathHelper::PersistentDataPath();
  for (const auto& subPath : subPaths) {
    // An empty or escaping sub-path would take the whole storage or more.
    if (!IsBelowStorageRoot(subPath)) continue;
    for (const auto& file : FileHelper::GetAllChildFiles(root + "/" + subPath, "")) {
      // Compared by bare file name, without the folder, so a file also stays when its name is
      // listed under another sub-path.
      if (!names.count(std::filesystem::path(file).filename().string())) FileHelper::DeleteFile(file);
    }
  }
}

}  // namespace Lumora::GameFramework
