#include "assets/DownloadTask.h"

namespace Lumora::GameFramework {

void DownloadTask::OnDownloadStart(const std::shared_ptr<DownloadWorkBase>&) {}

void DownloadTask::OnDownloadCompleted(ErrorCode, const std::string&, const std::any&) {}

const CompletedListener& DownloadTask::DownloadCompletedListener() {
  if (!m_onDownloadCompleted) {
    m_onDownloadCompleted = CompletedListener(
        [self = weak_from_this()](ErrorCode code, const std::string& msg, const std::any& data) {
          if (const auto task = self.lock()) task->OnDownloadCompleted(code, msg, data);
        });
  }
  return m_onDownloadCompleted;
}

}  // namespace Lumora::GameFramework
