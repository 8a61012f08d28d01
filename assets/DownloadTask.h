// DownloadTask: one download over a list of manifest entries. For now only
// what the download scheduler calls: OnDownloadStart for each file download
// that starts on the task's behalf, and OnDownloadCompleted, the completion
// handler attached to that download. Tasks are held by shared pointer.
#pragma once

#include <any>
#include <memory>
#include <string>

#include "assets/WorkBase.h"
#include "core/ErrorCode.h"

namespace Lumora::GameFramework {

class DownloadWorkBase;

class DownloadTask : public std::enable_shared_from_this<DownloadTask> {
 public:
  virtual ~DownloadTask() = default;

  virtual void OnDownloadStart(const std::shared_ptr<DownloadWorkBase>& work);
  virtual void OnDownloadCompleted(ErrorCode code, const std::string& msg, const std::any& data);

  // The one handler that forwards a download's completion to this task, so
  // that it can be attached and detached again; it does nothing once the
  // task is gone.
  const CompletedListener& DownloadCompletedListener();

 private:
  CompletedListener m_onDownloadCompleted;
};

}  // namespace Lumora::GameFramework
