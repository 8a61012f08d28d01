#include "assets/DownloadList.h"

#include "assets/AssetDownloadMgr.h"

namespace Lumora::GameFramework {

DownloadList::DownloadList(AssetDownloadMgr& planner) : m_planner(planner) {
  m_onDownloadTaskProgress = [this](int taskId, float progress, float totalSize, const std::any& param) {
    OnDownloadTaskProgress(taskId, progress, totalSize, param);
  };
  m_onDownloadTaskCompleted = [this](int taskId, ErrorCode code, const std::string& msg, const std::any& data,
                                     const std::any& param) { OnDownloadTaskCompleted(taskId, code, msg, data, param); };
}

int DownloadList::Create(const std::string& key, DownloadRequest request,
                         CallbackDefine::DownloadTaskProgressHandler onProgress,
                         CallbackDefine::DownloadTaskCompletedHandler onCompleted, std::any param,
                         LoadPriority priority) {
  if (const auto it = m_downloadTaskInfos.find(key); it != m_downloadTaskInfos.end()) {
    it->second->callbacks.push_back({std::move(onProgress), std::move(onCompleted), std::move(param)});
    return it->second->taskId;
  }
  const std::shared_ptr<DownloadTaskInfo> entry = m_downloadTaskPool.Get();
  entry->key = key;
  entry->taskId = 0;
  entry->callbacks.push_back({std::move(onProgress), std::move(onCompleted), std::move(param)});
  m_downloadTaskInfos[key] = entry;
  std::shared_ptr<AssetDataInfo> info;
  const bool forceCheck = m_planner.GetAssetInfo(key, info) && info->NoDownload();
  const int id = m_planner.Download(std::move(request), false, false, m_onDownloadTaskProgress,
                                    m_onDownloadTaskCompleted, std::any(entry), priority, forceCheck);
  // 0 or -1: the completion has run and the entry is back in the pool.
  if (id > 0) entry->taskId = id;
  return entry->taskId;
}

std::shared_ptr<DownloadList::DownloadTaskInfo> DownloadList::Registered(const std::any& param) const {
  const auto* held = std::any_cast<std::shared_ptr<DownloadTaskInfo>>(&param);
  if (!held || !*held) return nullptr;
  const auto it = m_downloadTaskInfos.find((*held)->key);
  return it != m_downloadTaskInfos.end() && it->second == *held ? *held : nullptr;
}

void DownloadList::OnDownloadTaskProgress(int taskId, float progress, float totalSize, const std::any& param) {
  const auto entry = Registered(param);
  if (!entry) return;
  const auto callbacks = entry->callbacks;
  for (const auto& cb : callbacks) {
    if (cb.onProgress) cb.onProgress(taskId, progress, totalSize, cb.param);
  }
}

void DownloadList::OnDownloadTaskCompleted(int taskId, ErrorCode code, const std::string& msg, const std::any& data,
                                           const std::any& param) {
  const std::shared_ptr<DownloadTaskInfo> entry = Registered(param);
  // An entry forgotten by Clear is not handed out again.
  if (!entry) return;
  // The key is free before the callers hear: one that asks again starts a new download.
  m_downloadTaskInfos.erase(entry->key);
  const auto callbacks = std::move(entry->callbacks);
  entry->callbacks.clear();
  for (const auto& cb : callbacks) {
    if (cb.onCompleted) cb.onCompleted(taskId, code, msg, data, cb.param);
  }
  m_downloadTaskPool.Release(entry);
}

void DownloadList::Clear() {
  m_downloadTaskPool.Clear();
  m_downloadTaskInfos.clear();
}

}  // namespace Lumora::GameFramework
