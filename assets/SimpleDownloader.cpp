#include "assets/SimpleDownloader.h"

#include "assets/AssetHelper.h"
#include "assets/DownloadScheduler.h"
#include "assets/FileSimpleDownloaderWork.h"
#include "assets/HotUpdateManifestSignature.h"
#include "assets/config/HotFixConfig.h"
#include "core/Helper.h"

namespace Lumora::GameFramework {

void SimpleDownloader::AddCallback(CallbackDefine::DownloadTaskProgressHandler onProgress,
                                   CallbackDefine::DownloadTaskCompletedHandler onCompleted, std::any param) {
  m_callbacks.push_back({std::move(onProgress), std::move(onCompleted), std::move(param)});
}

void SimpleDownloader::Start(const std::string& pathSrc, const std::string& pathDst) {
  Fetch(pathSrc, pathDst, true,
        [](SimpleDownloader& self, ErrorCode code, const std::string& msg, const std::any& data) {
          self.OnCompleted(code, msg, data);
        });
}

void SimpleDownloader::Fetch(
    const std::string& group, const std::string& fileName, bool withProgress,
    std::function<void(SimpleDownloader&, ErrorCode, const std::string&, const std::any&)> onCompleted) {
  auto work = std::make_shared<FileSimpleDownloaderWork>(group, fileName, &HotFixConfig::GetHotFixUrl);
  const std::shared_ptr<SimpleDownloader> self = shared_from_this();
  ProgressListener progress;
  if (withProgress) progress = ProgressListener([self](float value) { self->OnProgress(value); });
  work->AddCallback(progress, CompletedListener([self, onCompleted = std::move(onCompleted)](
                                                    ErrorCode code, const std::string& msg, const std::any& data) {
                      onCompleted(*self, code, msg, data);
                    }));
  m_downloader = work;
  work->Run();
  DownloadScheduler::Instance().AddRequest(work);
}

void SimpleDownloader::OnProgress(float progress) {
  const auto callbacks = m_callbacks;
  for (const auto& cb : callbacks) {
    if (cb.onProgress) cb.onProgress(0, progress, 0.0f, cb.param);
  }
}

void SimpleDownloader::OnCompleted(ErrorCode code, const std::string& msg, const std::any& data) {
  Forward(code, msg, data);
}

void SimpleDownloader::Forward(ErrorCode code, const std::string& msg, const std::any& data) {
  m_downloader.reset();
  const auto callbacks = m_callbacks;
  for (const auto& cb : callbacks) {
    if (cb.onCompleted) cb.onCompleted(0, code, msg, data, cb.param);
  }
}

void SignedManifestDownloader::OnCompleted(ErrorCode code, const std::string& msg, const std::any& data) {
  if (!Helper::IsSuccess(code) || !HotUpdateManifestSignature::IsRequired()) {
    Forward(code, msg, data);
    return;
  }
  m_manifestData = data;
  Fetch(m_manifestGroup, HotUpdateManifestSignature::GetSignatureFileName(m_manifestFileName), false,
        [](SimpleDownloader& self, ErrorCode c, const std::string& m, const std::any& d) {
          static_cast<SignedManifestDownloader&>(self).OnSignatureCompleted(c, m, d);
        });
}

void SignedManifestDownloader::OnSignatureCompleted(ErrorCode code, const std::string&, const std::any&) {
  if (Helper::IsSuccess(code) &&
      HotUpdateManifestSignature::VerifyStored(m_manifestGroup, m_manifestFileName, m_resVersion)) {
    Forward(ErrorCode::SUCCESS, "", m_manifestData);
    return;
  }
  HotUpdateManifestSignature::DeleteStored(m_manifestGroup, m_resVersion);
  Forward(ErrorCode::ERROR, "热更描述文件签名校验失败", {});
}

void PatchSizeDownloader::OnCompleted(ErrorCode code, const std::string& msg, const std::any&) {
  const int64_t bytes = Helper::IsSuccess(code) ? AssetHelper::GetPatchSize() : 0;
  Forward(code, msg, std::any(bytes));
}

}  // namespace Lumora::GameFramework
