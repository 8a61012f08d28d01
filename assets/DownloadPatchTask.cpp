#include "assets/DownloadPatchTask.h"

#include "assets/AssetDownloadMgr.h"
#include "assets/AssetHelper.h"
#include "assets/DownloadScheduler.h"
#include "assets/FileSimpleDownloaderWork.h"
#include "assets/HotUpdateManifestSignature.h"
#include "assets/config/HotFixConfig.h"
#include "core/FileHelper.h"
#include "core/Helper.h"

namespace Lumora::GameFramework {

namespace {
constexpr const char* kGroup = "patch";
}  // namespace

DownloadPatchTask::DownloadPatchTask(AssetDownloadMgr& planner) : m_planner(planner) { m_group = kGroup; }

void DownloadPatchTask::Start() {
  if (m_preparing || m_isRunning || m_isFinish) return;
  m_splitManifestFinish = false;
  m_patchFinish = false;
  m_preparing = true;
  m_resVersion = HotFixConfig::State().curResVersion;
  m_manifestName = AssetHelper::GetVersionManifestName(kGroup, m_resVersion);
  const std::weak_ptr<DownloadTask> weak = weak_from_this();
  m_planner.DownloadSplitManifest(
      [weak](int taskId, ErrorCode code, const std::string& msg, const std::any& data, const std::any& param) {
        if (const auto task = weak.lock()) {
          static_cast<DownloadPatchTask&>(*task).OnDownloadSplitManifest(taskId, code, msg, data, param);
        }
      },
      {});
  if (FileHelper::IsFileExist(AssetHelper::GetVersionManifestPath(kGroup, m_resVersion))) {
    CheckSignature(false);
  } else {
    DownloadManifest(false);
  }
}

void DownloadPatchTask::DownloadManifest(bool signature) {
  const std::string name =
      signature ? HotUpdateManifestSignature::GetSignatureFileName(m_manifestName) : m_manifestName;
  auto work = std::make_shared<FileSimpleDownloaderWork>(kGroup, name, &HotFixConfig::GetHotFixUrl);
  const std::weak_ptr<DownloadTask> weak = weak_from_this();
  work->AddCallback(nullptr, CompletedListener([weak, signature](ErrorCode code, const std::string& msg,
                                                                 const std::any& data) {
                      if (const auto task = weak.lock()) {
                        static_cast<DownloadPatchTask&>(*task).OnManifestDownloaded(signature, code, msg, data);
                      }
                    }));
  work->Run();
  DownloadScheduler::Instance().AddRequest(work);
}

void DownloadPatchTask::OnManifestDownloaded(bool signature, ErrorCode code, const std::string& msg,
                                             const std::any& data) {
  if (!signature) {
    if (Helper::IsSuccess(code)) {
      CheckSignature(true);
    } else {
      m_preparing = false;
      OnCompleted(code, msg, data);
    }
    return;
  }
  if (Helper::IsSuccess(code) && HotUpdateManifestSignature::VerifyStored(kGroup, m_manifestName, m_resVersion)) {
    StartFiles();
    return;
  }
  HotUpdateManifestSignature::DeleteStored(kGroup, m_resVersion);
  m_preparing = false;
  OnCompleted(ErrorCode::ERROR, "热更描述文件签名校验失败", {});
}

void DownloadPatchTask::CheckSignature(bool fresh) {
  if (!HotUpdateManifestSignature::IsRequired() ||
      HotUpdateManifestSignature::VerifyStored(kGroup, m_manifestName, m_resVersion)) {
    StartFiles();
    return;
  }
  // A stored pair that does not verify is fetched again, without a word.
  const std::string signaturePath =
      HotUpdateManifestSignature::GetSignatureFileName(AssetHelper::GetVersionManifestPath(kGroup, m_resVersion));
  if (!fresh && FileHelper::IsFileExist(signaturePath)) {
    HotUpdateManifestSignature::DeleteStored(kGroup, m_resVersion);
    DownloadManifest(false);
    return;
  }
  DownloadManifest(true);
}

void DownloadPatchTask::StartFiles() {
  m_preparing = false;
  AssetList files;
  std::string reason;
  if (!AssetHelper::ParsePatchVersion(AssetHelper::GetVersionManifestPath(kGroup, m_resVersion), files, &reason)) {
    // Not kept: a retry fetches it again rather than meeting the same file.
    HotUpdateManifestSignature::DeleteStored(kGroup, m_resVersion);
    OnCompleted(ErrorCode::ERROR, "version manifest refused: " + reason, {});
    return;
  }
  SetData(std::move(files));
  DownloadTask::Start();
}

void DownloadPatchTask::OnDownloadSplitManifest(int, ErrorCode code, const std::string& msg, const std::any&,
                                                const std::any&) {
  m_splitManifestCode = code;
  m_splitManifestErrorMsg = msg;
  m_splitManifestFinish = true;
  if (m_patchFinish) OnCompleted(m_code, m_errorMsg, {});
}

void DownloadPatchTask::OnCompleted(ErrorCode code, const std::string& msg, const std::any& data) {
  m_code = code;
  m_errorMsg = msg;
  m_patchFinish = true;
  if (!m_splitManifestFinish) return;
  if (!Helper::IsSuccess(m_code)) {
    DownloadTask::OnCompleted(m_code, m_errorMsg, data);
  } else {
    DownloadTask::OnCompleted(m_splitManifestCode, m_splitManifestErrorMsg, {});
  }
}

}  // namespace Lumora::GameFramework
