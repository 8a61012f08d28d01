#include "assets/DownloadTask.h"

#include <cmath>

#include "assets/AssetHelper.h"
#include "assets/DownloadScheduler.h"
#include "assets/DownloadWorkBase.h"
#include "core/GameConfig.h"
#include "core/Helper.h"

namespace Lumora::GameFramework {

DownloadTask::DownloadTask() : m_id(++ms_id) {}

void DownloadTask::SetData(AssetList assets) { m_assets = std::move(assets); }

void DownloadTask::AddCallback(CallbackDefine::DownloadTaskProgressHandler onProgress,
                               CallbackDefine::DownloadTaskCompletedHandler onCompleted, std::any param) {
  m_callbacks.push_back({std::move(onProgress), std::move(onCompleted), std::move(param)});
}

void DownloadTask::Start() {
  // A finished task waits for its disposal; starting it again would report a second completion.
  if (m_isRunning || m_isFinish) return;
  const auto self = weak_from_this().lock();
  m_isRunning = true;
  m_finish = 0;
  m_progress = -1.0f;
  m_totalBytes = 0;
  m_finishBytes = 0;
  m_total = static_cast<int>(m_assets.size());
  if (!m_assets.empty()) {
    // The kept listing when there is one; else, for long lists, a listing of
    // the folders of this list (the base table's folders miss patch-only ones).
    std::shared_ptr<const AssetHelper::FileNameSet> listing;
    if (AssetHelper::HasAssetCache()) {
      listing = AssetHelper::CollectCache(m_total);
    } else if (m_total > AssetHelper::UseCacheCount) {
      listing = AssetHelper::CollectCache(m_assets);
    }
    DownloadScheduler& scheduler = DownloadScheduler::Instance();
    for (const auto& file : m_assets) {
      m_totalBytes += file->size;
      if (AssetHelper::IsNeedDownload(listing.get(), *file)) {
        scheduler.AddRequest(m_group, file->GetFileNameWithSubPath(), file->code, self, Priority);
      } else {
        ++m_finish;
        m_finishBytes += file->size;
      }
    }
  }
  m_lastDownloadedBytes = m_finishBytes;
  m_needDownloadSize = AssetHelper::ToMB(m_totalBytes - m_finishBytes);
  m_size = AssetHelper::ToMB(m_totalBytes);
  if (m_total == m_finish) OnCompleted(ErrorCode::UP_OF_DATE, "", {});
}

void DownloadTask::Update() {
  if (!m_isRunning) return;
  const auto self = weak_from_this().lock();
  int64_t bytes = m_finishBytes;
  for (size_t i = 0; i < m_downloading.size();) {
    const auto& work = m_downloading[i];
    if (work->IsFinish) {
      m_downloading.erase(m_downloading.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    bytes += static_cast<int64_t>(static_cast<double>(work->Progress) * static_cast<double>(work->TotalLength()));
    ++i;
  }
  OnProgress(bytes);
  if (!m_isRunning || !GameConfig::DownloadTaskFirst || !m_downloading.empty()) return;
  DownloadScheduler& scheduler = DownloadScheduler::Instance();
  if (scheduler.IsRequestOverload()) return;
  while (m_currentIndex < m_assets.size()) {
    const std::string path = m_assets[m_currentIndex++]->GetFileNameWithSubPath();
    if (scheduler.StartRequest(path)) break;
  }
}

void DownloadTask::Stop() {
  if (!m_isRunning) return;
  m_isRunning = false;
  const auto self = weak_from_this().lock();
  // Without a scheduler there is nothing queued or running to withdraw.
  if (self && DownloadScheduler::Exists()) {
    DownloadScheduler& scheduler = DownloadScheduler::Instance();
    for (const auto& file : m_assets) scheduler.RemoveRequest(file->GetFileNameWithSubPath(), self);
  }
  // Downloads that other tasks keep running are no longer this task's.
  m_downloading.clear();
}

void DownloadTask::SetPriority(LoadPriority priority) {
  if (m_assets.empty()) return;
  DownloadScheduler& scheduler = DownloadScheduler::Instance();
  for (const auto& file : m_assets) scheduler.SetPriority(file->GetFileNameWithSubPath(), priority);
}

void DownloadTask::Dispose() {
  Stop();
  m_assets.clear();
  m_downloading.clear();
  m_callbacks.clear();
}

void DownloadTask::OnDownloadStart(const std::shared_ptr<DownloadWorkBase>& work) { m_downloading.push_back(work); }

void DownloadTask::OnDownloadCompleted(ErrorCode code, const std::string& msg, const std::any& data) {
  // A stopped task has withdrawn from its downloads; nothing late may complete it.
  if (!m_isRunning) return;
  const auto self = weak_from_this().lock();
  ++m_finish;
  if (!Helper::IsSuccess(code)) {
    Stop();
    OnCompleted(code, msg, data);
    return;
  }
  if (const auto* work = std::any_cast<DownloadWorkBase*>(&data); work && *work) m_finishBytes += (*work)->TotalLength();
  if (m_isRunning && m_finish == m_total) OnCompleted(ErrorCode::SUCCESS, "", {});
}

void DownloadTask::OnProgress(int64_t finishByte) {
  float fraction = 0.0f;
  float progress = 0.0f;
  if (m_totalBytes > 0) {
    fraction = static_cast<float>(static_cast<double>(finishByte) / static_cast<double>(m_totalBytes));
    // Of the bytes missing at the start; none missing (only empty files) reads as 0.
    const int64_t missing = m_totalBytes - m_lastDownloadedBytes;
    if (missing > 0) {
      progress = static_cast<float>(static_cast<double>(finishByte - m_lastDownloadedBytes) /
                                    static_cast<double>(missing));
    }
  }
  if (std::fabs(fraction - m_progress) <= 0.00001f) return;
  m_progress = fraction;
  const auto callbacks = m_callbacks;
  for (const auto& cb : callbacks) {
    if (cb.onProgress) cb.onProgress(m_id, progress, m_needDownloadSize, cb.param);
  }
}

void DownloadTask::OnCompleted(ErrorCode code, const std::string& msg, const std::any& data) {
  m_isFinish = true;
  m_isRunning = false;
  const auto callbacks = m_callbacks;
  for (const auto& cb : callbacks) {
    if (cb.onCompleted) cb.onCompleted(m_id, code, msg, data, cb.param);
  }
}

void DownloadTask::ImmediateFinish(ErrorCode code) {
  const auto callbacks = m_callbacks;
  for (const auto& cb : callbacks) {
    if (cb.onCompleted) cb.onCompleted(m_id, code, "", {}, cb.param);
  }
}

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
