// DownloadList: downloads shared by key (a file or bundle name). The first
// request for a key starts one planner download; later requests for the key
// while it runs only add their callbacks and get the same id. Every caller
// hears the task's progress and its one completion; the key is then free for
// a new download. Main thread.
#pragma once

#include <any>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "assets/DownloadListMap.h"
#include "assets/DownloadTask.h"
#include "assets/LoadCallbackData.h"
#include "assets/LoadPriority.h"
#include "core/CallbackDefine.h"

namespace Lumora::GameFramework {

class AssetDownloadMgr;

class DownloadList {
 public:
  struct DownloadTaskInfo {
    std::string key;
    int taskId = 0;
    std::vector<DownloadCallbackInfo> callbacks;
    void Reset() {
      key.clear();
      taskId = 0;
      callbacks.clear();
    }
  };

  explicit DownloadList(AssetDownloadMgr& planner);

  // The key's task id; 0 when the download completed inside the call (also
  // when downloads are disabled). Never -1.
  int Create(const std::string& key, DownloadRequest request, CallbackDefine::DownloadTaskProgressHandler onProgress,
             CallbackDefine::DownloadTaskCompletedHandler onCompleted, std::any param, LoadPriority priority);
  // Empties the pool and forgets the registered keys (their tasks are gone
  // with the planner's; a later request for a key starts afresh).
  void Clear();

  size_t Count() const { return m_downloadTaskInfos.size(); }
  bool Contains(const std::string& key) const { return m_downloadTaskInfos.count(key) != 0; }

 private:
  void OnDownloadTaskProgress(int taskId, float progress, float totalSize, const std::any& param);
  void OnDownloadTaskCompleted(int taskId, ErrorCode code, const std::string& msg, const std::any& data,
                               const std::any& param);
  // The entry param carries, when it is still the one registered under its key.
  std::shared_ptr<DownloadTaskInfo> Registered(const std::any& param) const;

  AssetDownloadMgr& m_planner;
  std::unordered_map<std::string, std::shared_ptr<DownloadTaskInfo>> m_downloadTaskInfos;
  SharedPool<DownloadTaskInfo> m_downloadTaskPool;
  CallbackDefine::DownloadTaskProgressHandler m_onDownloadTaskProgress;
  CallbackDefine::DownloadTaskCompletedHandler m_onDownloadTaskCompleted;
};

}  // namespace Lumora::GameFramework
