// DownloadTask: one download over a list of manifest entries, with one id,
// one byte-progress stream and one completion for the whole list. Files
// already present when the task starts count as done; the missing ones are
// requested from the download scheduler, which tells the task when each of
// its downloads starts and ends. Progress is the share of the bytes that were
// missing at the start. A task whose files are all present completes inside
// Start with UP_OF_DATE. The first failing file ends the task with that
// file's code. Tasks are held by shared pointer (the scheduler keeps the
// tasks that asked for each file). Main thread.
#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "assets/AssetDataInfo.h"
#include "assets/LoadPriority.h"
#include "assets/WorkBase.h"
#include "core/CallbackDefine.h"
#include "core/ErrorCode.h"

namespace Lumora::GameFramework {

class DownloadWorkBase;

// One caller's callbacks and its param, handed back to both.
struct DownloadCallbackInfo {
  CallbackDefine::DownloadTaskProgressHandler onProgress;
  CallbackDefine::DownloadTaskCompletedHandler onCompleted;
  std::any param;
};

class DownloadTask : public std::enable_shared_from_this<DownloadTask> {
 public:
  using AssetList = std::vector<std::shared_ptr<AssetDataInfo>>;

  // Takes the next id: the first task of a run is 1.
  DownloadTask();
  virtual ~DownloadTask() = default;
  DownloadTask(const DownloadTask&) = delete;
  DownloadTask& operator=(const DownloadTask&) = delete;

  // Stops the task, drops the list, the running downloads and the callbacks.
  virtual void Dispose();
  // Once per frame while the task is listed as running: progress, and in
  // download-task-first mode one of its files pulled ahead of the queue.
  virtual void Update();
  virtual void SetData(AssetList assets);
  // Counts the present files and requests the missing ones; nothing while
  // running. May complete inside the call.
  virtual void Start();
  // Withdraws its queued files and stops its running downloads; callbacks
  // are not told. A later Start recounts and requests what is still missing.
  virtual void Stop();
  // Makes its queued files more urgent (never less); the task's own
  // Priority stays, so a later Start requests at the original priority.
  virtual void SetPriority(LoadPriority priority);
  // Called by the scheduler for each download started for the task, and as
  // the completion of each (data: the DownloadWorkBase*).
  virtual void OnDownloadStart(const std::shared_ptr<DownloadWorkBase>& work);
  virtual void OnDownloadCompleted(ErrorCode code, const std::string& msg, const std::any& data);
  // Every completion handler at once with the code, an empty message and no
  // data; the task's state is left as it is.
  virtual void ImmediateFinish(ErrorCode code);

  void AddCallback(CallbackDefine::DownloadTaskProgressHandler onProgress,
                   CallbackDefine::DownloadTaskCompletedHandler onCompleted, std::any param);
  void ClearCallback() { m_callbacks.clear(); }

  int ID() const { return m_id; }
  bool IsFinish() const { return m_isFinish; }
  bool IsRunning() const { return m_isRunning; }
  LoadPriority Priority = LoadPriority::NORMAL;

  // Views for the planner and tests.
  const AssetList& Assets() const { return m_assets; }
  const std::string& Group() const { return m_group; }
  size_t CallbackCount() const { return m_callbacks.size(); }
  // Bytes missing at the last start, in MB.
  float NeedDownloadSize() const { return m_needDownloadSize; }
  float Size() const { return m_size; }

  // The one handler that forwards a download's completion to this task, so
  // that it can be attached and detached again; it does nothing once the
  // task is gone.
  const CompletedListener& DownloadCompletedListener();

  // The last id handed out (0 before the first task).
  static int LastId() { return ms_id; }

 protected:
  // finishByte: bytes done so far, of all files.
  virtual void OnProgress(int64_t finishByte);
  // Marks the task finished and calls every completion handler in order.
  virtual void OnCompleted(ErrorCode code, const std::string& msg, const std::any& data);

  std::string m_group = "split";
  AssetList m_assets;
  int m_total = 0;
  int m_finish = 0;
  int64_t m_totalBytes = 0;
  int64_t m_finishBytes = 0;
  int64_t m_lastDownloadedBytes = 0;
  float m_size = 0.0f;
  float m_needDownloadSize = 0.0f;
  float m_progress = -1.0f;
  std::vector<DownloadCallbackInfo> m_callbacks;
  std::vector<std::shared_ptr<DownloadWorkBase>> m_downloading;
  size_t m_currentIndex = 0;
  bool m_isFinish = false;
  bool m_isRunning = false;

 private:
  static inline int ms_id = 0;
  int m_id = 0;
  CompletedListener m_onDownloadCompleted;
};

}  // namespace Lumora::GameFramework
