// The one process-wide queue of file downloads. Requests are keyed by
// relative path: every task that wants a path shares one request and one
// download. Queued requests wait in three priority lists (first in, first
// out within a list); Update steps the running downloads, disposes finished
// ones and starts queued ones while fewer than ConfigData.DownloadThread
// downloads run (works handed in from outside, the manifest downloads,
// count too). StartRequest starts a queued path at once, outside that limit.
// Developer builds log every requested path. Main thread; it has no frame
// callback of its own: the asset system calls Update once per frame.
#pragma once

#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "assets/LoadPriority.h"
#include "core/CallbackDefine.h"
#include "core/Singleton.h"
#include "engine/Object.h"

namespace engine {
class Behaviour;
}

namespace Lumora::GameFramework {

class DownloadTask;
class DownloadWorkBase;

class DownloadScheduler : public Singleton<DownloadScheduler> {
 public:
  // One queued file.
  class RequestData {
   public:
    std::string groupName;
    std::string path;  // the key: sub-path, "/", file name, "_", MD5, extension
    std::string code;  // expected MD5
    LoadPriority priority = LoadPriority::NORMAL;
    std::vector<std::shared_ptr<DownloadTask>> tasks;  // in the order they asked

    void AddTask(std::shared_ptr<DownloadTask> task) { tasks.push_back(std::move(task)); }
    // Removes the first occurrence.
    void RemoveTask(const std::shared_ptr<DownloadTask>& task);

   private:
    friend class DownloadScheduler;
    std::list<std::shared_ptr<RequestData>>::iterator m_place;  // in its priority's list
  };

  // Asks for one file on behalf of a task. A path already downloading gets
  // the task attached to that download (its priority is ignored), which is
  // restarted when it was stopped and has not ended yet; a queued path gets
  // the task added and moves to the end of a more urgent list.
  void AddRequest(const std::string& groupName, const std::string& path, const std::string& code,
                  const std::shared_ptr<DownloadTask>& task, LoadPriority priority);
  // A work already running (a manifest or signature download), only to be
  // stepped and disposed: no queue, no limit, no merging.
  void AddRequest(std::shared_ptr<DownloadWorkBase> downloader);
  // The task no longer wants the file. A running download loses the task's
  // handler and is stopped once no task that asked for it is left (the work
  // stays until it reports finished); a queued request loses the task and is
  // dropped with its last one.
  void RemoveRequest(const std::string& path, const std::shared_ptr<DownloadTask>& task);
  // Moves a queued request to the end of a more urgent list; never lowers.
  void SetPriority(const std::string& path, LoadPriority priority);
  // Starts a queued path at once, whatever runs; false when it is not queued.
  bool StartRequest(const std::string& path);

  void Update();
  // Forgets the queue (its tasks are not told) and stops every running download.
  void StopAll();
  // Restarts every running download, which resumes from its temporary file.
  void RestartDownloading();
  // At least twice ConfigData.DownloadThread downloads run.
  bool IsRequestOverload() const;
  // The request log: its count, the paths in the invariant culture's order,
  // then in request order. An empty path writes
  // "{PersistentDataPath}/download_{yyyyMMdd_HHmmss}.txt". Nothing while the
  // log is empty (always outside developer builds).
  void DumpRequestLogs(const std::string& path);
  // Regaining focus restarts every running download's receive time-out.
  void OnFocusChanged(bool focus);

  // Views for the planner and tests.
  const std::vector<std::shared_ptr<DownloadWorkBase>>& Downloading() const { return m_downloading; }
  size_t QueuedCount() const { return m_requests.size(); }
  const RequestData* FindQueued(const std::string& path) const;
  // Paths queued at a priority, in order.
  std::vector<std::string> QueuedPaths(LoadPriority priority) const;
  size_t RequestLogCount() const { return m_requestLogs.size(); }

 private:
  friend class Singleton<DownloadScheduler>;
  friend std::default_delete<DownloadScheduler>;
  DownloadScheduler();
  ~DownloadScheduler();

  void AppendRequestLog(const std::string& path);
  std::shared_ptr<DownloadWorkBase> FindDownloading(const std::string& path) const;
  void Enqueue(const std::shared_ptr<RequestData>& request);
  void Unqueue(const std::shared_ptr<RequestData>& request);
  std::shared_ptr<RequestData> PopReqeust();
  void StartRequest(const std::shared_ptr<RequestData>& request);
  void UpdateDownloading();
  void StartNewDownloading();
  void EnsureFocusListener();

  std::unordered_map<std::string, std::shared_ptr<RequestData>> m_requests;
  std::list<std::shared_ptr<RequestData>> m_priorityRequests[3];
  std::vector<std::shared_ptr<DownloadWorkBase>> m_downloading;
  // The tasks each queue-started download serves.
  std::unordered_map<const DownloadWorkBase*, std::vector<std::shared_ptr<DownloadTask>>> m_workTasks;
  // Downloads stopped here that have not reported their end yet.
  std::unordered_set<const DownloadWorkBase*> m_stopped;
  CallbackDefine::GetUrlHandler m_onGetHotFixUrl;
  std::unordered_map<std::string, int> m_requestLogs;
  engine::Ref<engine::Behaviour> m_focusListener;
};

}  // namespace Lumora::GameFramework
