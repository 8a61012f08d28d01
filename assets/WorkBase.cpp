#include "assets/WorkBase.h"

namespace Lumora::GameFramework {

void WorkBase::Dispose() {
  m_onProgress.Clear();
  m_onCompleted.Clear();
}

void WorkBase::OnCompleted(GameFramework::ErrorCode code, const std::string& msg, const std::any& data) {
  ErrorMsg = msg;
  Data = data;
  ErrorCode = code;
  IsFinish = true;
  if (!m_onCompleted.Empty()) m_onCompleted.Invoke(code, msg, data);
}

void WorkBase::OnProgress(float value) {
  Progress = value;
  if (!m_onProgress.Empty()) m_onProgress.Invoke(value);
}

void WorkBase::AddCallback(const ProgressListener& onProgress, const CompletedListener& onCompleted) {
  m_onProgress.Add(onProgress);
  m_onCompleted.Add(onCompleted);
}

void WorkBase::RemoveCallback(const ProgressListener& onProgress, const CompletedListener& onCompleted) {
  m_onProgress.Remove(onProgress);
  m_onCompleted.Remove(onCompleted);
}

}  // namespace Lumora::GameFramework
