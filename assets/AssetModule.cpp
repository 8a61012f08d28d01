#include "assets/AssetModule.h"

#include "assets/AssetDownloadMgr.h"
#include "assets/AssetHelper.h"
#include "assets/LoadModule.h"

namespace Lumora::GameFramework {

namespace {

// The module whose base table the presence listings read.
AssetModule* s_boundModule = nullptr;

bool Lookup(const AssetDataTable& table, const std::string& name, std::shared_ptr<AssetDataInfo>& info) {
  const auto it = table.find(name);
  info = it == table.end() ? nullptr : it->second;
  return info != nullptr;
}

}  // namespace

AssetModule::AssetModule() : m_downloadMgr(std::make_unique<AssetDownloadMgr>(m_assets, m_patches)) {
  s_boundModule = this;
  AssetHelper::GetBaseTable = [this] { return &m_assets; };
}

AssetModule::~AssetModule() {
  if (s_boundModule != this) return;
  s_boundModule = nullptr;
  AssetHelper::GetBaseTable = nullptr;
}

void AssetModule::Init() {
  // Names already in the table keep their records: a second Init keeps what
  // the split manifest updated.
  AssetVersion::Init([this](const AssetVersion* version) {
    if (!version) return;
    version->FillMapping(m_assets);
    m_downloadMgr->InitAssetVersion(*version);
  });
  m_downloadMgr->Init([this] { ModuleBase<AssetModule>::Init(); });
}

void AssetModule::UnInit() {
  ModuleBase<AssetModule>::UnInit();
  m_downloadMgr->Clear();
}

void AssetModule::Update(float) { m_downloadMgr->Update(); }

void AssetModule::UpdateInLaunch(float) { m_downloadMgr->Update(); }

bool AssetModule::DisableDownload() const { return m_downloadMgr->DisableDownload(); }

void AssetModule::SetDisableDownload(bool value) { m_downloadMgr->SetDisableDownload(value); }

// ---------------------------------------------------------------------------
// Lookups

bool AssetModule::GetAssetInfo(const std::string& name, std::shared_ptr<AssetDataInfo>& info) const {
  return Lookup(m_assets, name, info);
}

bool AssetModule::GetPatchInfo(const std::string& name, std::shared_ptr<AssetDataInfo>& info) const {
  return Lookup(m_patches, name, info);
}

bool AssetModule::FindAsset(const std::string& name, std::shared_ptr<AssetDataInfo>& info) const {
  return GetPatchInfo(name, info) || GetAssetInfo(name, info);
}

bool AssetModule::SearchAsset(const std::string& name, std::shared_ptr<AssetDataInfo>& info) const {
  if (GetPatchInfo(name, info) && info->IsFileExist()) return true;
  if (GetAssetInfo(name, info) && info->IsFileExist()) return true;
  info.reset();
  return false;
}

bool AssetModule::IsPatchExist(const std::string& name) const {
  std::shared_ptr<AssetDataInfo> info;
  return GetPatchInfo(name, info) && info->IsFileExist();
}

std::shared_ptr<AssetDataInfo> AssetModule::SplitEntryOf(const std::string& assetPath) const {
  LoadModule* loads = LoadModule::Instance();
  std::string abName;
  if (!loads || !loads->FindAssetBundleNameFromAssetPath(assetPath, abName)) return nullptr;
  std::shared_ptr<AssetDataInfo> info;
  if (GetPatchInfo(abName, info) || !GetAssetInfo(abName, info)) return nullptr;
  return info;
}

bool AssetModule::IsGameAssetSplit(const std::string& assetPath) const {
  const auto info = SplitEntryOf(assetPath);
  return info && info->status != AssetStatus::BUILT_IN;
}

std::optional<std::vector<uint8_t>> AssetModule::GetGameAssetSplitFlags(const std::string& assetPath) const {
  const auto info = SplitEntryOf(assetPath);
  if (!info) return std::nullopt;
  return info->flags;
}

// ---------------------------------------------------------------------------
// Forwards to the planner

bool AssetModule::IsNeedCheckDownload() const { return m_downloadMgr->IsNeedCheckDownload(); }
bool AssetModule::SplitManifestReady() const { return m_downloadMgr->SplitManifestReady(); }
bool AssetModule::BackgroundDownloadSuccess() const { return m_downloadMgr->BackgroundDownloadSuccess(); }

void AssetModule::DownloadSplitManifest(CallbackDefine::DownloadTaskCompletedHandler onCompleted, std::any param) {
  m_downloadMgr->DownloadSplitManifest(std::move(onCompleted), std::move(param));
}

void AssetModule::GetPatchSize(ProgressHandler onProgress, CompletedHandler onCompleted, std::any param) {
  m_downloadMgr->GetPatchSize(std::move(onProgress), std::move(onCompleted), std::move(param));
}

int AssetModule::DownloadPatch(ProgressHandler onProgress, CompletedHandler onCompleted, std::any param) {
  return m_downloadMgr->DownloadPatch(std::move(onProgress), std::move(onCompleted), std::move(param));
}

int AssetModule::Download(const std::string& name, ProgressHandler onProgress, CompletedHandler onCompleted,
                          std::any param, LoadPriority priority) {
  return m_downloadMgr->Download(name, std::move(onProgress), std::move(onCompleted), std::move(param), priority);
}

int AssetModule::Download(uint8_t flag, ProgressHandler onProgress, CompletedHandler onCompleted, std::any param,
                          LoadPriority priority) {
  return m_downloadMgr->Download(flag, std::move(onProgress), std::move(onCompleted), std::move(param), priority);
}

int AssetModule::Download(const std::vector<uint8_t>& flags, ProgressHandler onProgress, CompletedHandler onCompleted,
                          std::any param, LoadPriority priority) {
  return m_downloadMgr->Download(flags, std::move(onProgress), std::move(onCompleted), std::move(param), priority);
}

int AssetModule::DownloadAssetBundle(const std::string& abName, ProgressHandler onProgress,
                                     CompletedHandler onCompleted, std::any param, LoadPriority priority) {
  return m_downloadMgr->DownloadAssetBundle(abName, std::move(onProgress), std::move(onCompleted), std::move(param),
                                            priority);
}

int AssetModule::DownloadAssetBundle(const std::vector<std::string>& abNames, ProgressHandler onProgress,
                                     CompletedHandler onCompleted, std::any param, LoadPriority priority) {
  return m_downloadMgr->DownloadAssetBundle(abNames, std::move(onProgress), std::move(onCompleted), std::move(param),
                                            priority);
}

int AssetModule::DownloadGameAsset(const std::string& assetPath, ProgressHandler onProgress,
                                   CompletedHandler onCompleted, std::any param, LoadPriority priority) {
  return m_downloadMgr->DownloadGameAsset(assetPath, std::move(onProgress), std::move(onCompleted), std::move(param),
                                          priority);
}

int AssetModule::DownloadGameAssetNew(const std::string& assetPath, ProgressHandler onProgress,
                                      CompletedHandler onCompleted, std::any param, LoadPriority priority) {
  return m_downloadMgr->DownloadGameAssetNew(assetPath, std::move(onProgress), std::move(onCompleted),
                                             std::move(param), priority);
}

int AssetModule::DownloadGameAsset(const std::vector<std::string>& assetPaths, ProgressHandler onProgress,
                                   CompletedHandler onCompleted, std::any param, LoadPriority priority) {
  return m_downloadMgr->DownloadGameAsset(assetPaths, std::move(onProgress), std::move(onCompleted), std::move(param),
                                          priority);
}

int AssetModule::DownloadGameAsset(const std::vector<std::string>& spriteNames,
                                   const std::vector<std::string>& assetPaths, ProgressHandler onProgress,
                                   CompletedHandler onCompleted, std::any param, LoadPriority priority) {
  return m_downloadMgr->DownloadGameAsset(spriteNames, assetPaths, std::move(onProgress), std::move(onCompleted),
                                          std::move(param), priority);
}

int AssetModule::DownloadSprite(const std::string& spriteName, ProgressHandler onProgress,
                                CompletedHandler onCompleted, std::any param, LoadPriority priority) {
  return m_downloadMgr->DownloadSprite(spriteName, std::move(onProgress), std::move(onCompleted), std::move(param),
                                       priority);
}

int AssetModule::DownloadSprite(const std::vector<std::string>& spriteNames, ProgressHandler onProgress,
                                CompletedHandler onCompleted, std::any param, LoadPriority priority) {
  return m_downloadMgr->DownloadSprite(spriteNames, std::move(onProgress), std::move(onCompleted), std::move(param),
                                       priority);
}

int AssetModule::DownloadBackground(ProgressHandler onProgress, CompletedHandler onCompleted, std::any param) {
  return m_downloadMgr->DownloadBackground(std::move(onProgress), std::move(onCompleted), std::move(param));
}

int AssetModule::DownloadBackgroundNew(ProgressHandler onProgress, CompletedHandler onCompleted, std::any param) {
  return m_downloadMgr->DownloadBackgroundNew(std::move(onProgress), std::move(onCompleted), std::move(param));
}

bool AssetModule::IsNeedBackgroundDownloadNew(float& size) { return m_downloadMgr->IsNeedBackgroundDownloadNew(size); }

float AssetModule::GetBackgroundTotalSize() { return m_downloadMgr->GetBackgroundTotalSize(); }

void AssetModule::DownloadRestart() { m_downloadMgr->RestartDownloading(); }

int AssetModule::DownloadSplitWithPriority(uint8_t flag, ProgressHandler onProgress, CompletedHandler onCompleted,
                                           LoadPriority priority, int taskId) {
  return m_downloadMgr->DownloadSplitWithPriority(flag, std::move(onProgress), std::move(onCompleted), priority,
                                                  taskId);
}

void AssetModule::SetTaskPause(int id, bool pause) { m_downloadMgr->SetTaskPause(id, pause); }
bool AssetModule::IsTaskPause(int id) const { return m_downloadMgr->IsTaskPause(id); }
void AssetModule::CancelTask(int id) { m_downloadMgr->CancelTask(id); }
void AssetModule::ClearTaskCallback(int id) { m_downloadMgr->ClearTaskCallback(id); }

bool AssetModule::IsAssetDownloaded(const std::string& name) const { return m_downloadMgr->IsAssetDownloaded(name); }
bool AssetModule::IsAssetDownloaded(uint8_t flag) { return m_downloadMgr->IsAssetDownloaded(flag); }
bool AssetModule::IsGameAssetDownloaded(const std::string& assetPath) const {
  return m_downloadMgr->IsGameAssetDownloaded(assetPath);
}
bool AssetModule::IsSpriteDownloaded(const std::string& spriteName) const {
  return m_downloadMgr->IsSpriteDownloaded(spriteName);
}
uint32_t AssetModule::GetDownloadSize(uint8_t flag) { return m_downloadMgr->GetDownloadSize(flag); }

void AssetModule::ClearObsolete() { m_downloadMgr->ClearObsolete(); }
void AssetModule::CheckManifest() { m_downloadMgr->CheckManifest(); }
void AssetModule::DumpRequestLogs() { m_downloadMgr->DumpRequestLogs(); }

}  // namespace Lumora::GameFramework
