// DownloadPatchTask: the hot-update download. It obtains the "patch"
// manifest of the server's resource version with its detached signature,
// checks the pair, then fetches the manifest's missing files as a
// DownloadTask; beside it the planner brings the "split" manifest up to date.
// It completes once both sides have finished: with the patch side's failure,
// else with the split side's code (SUCCESS for a new split manifest,
// UP_OF_DATE when the stored one was kept). A stored pair that does not
// verify is fetched again silently; a fresh pair that does not verify is
// deleted and reported as "热更描述文件签名校验失败"; a manifest the parser
// refuses is deleted and reported with the parser's reason, before any of
// its files is asked for. Main thread.
#pragma once

#include <string>

#include "assets/DownloadTask.h"

namespace Lumora::GameFramework {

class AssetDownloadMgr;

class DownloadPatchTask : public DownloadTask {
 public:
  // The planner that keeps the split manifest current; it owns the task.
  explicit DownloadPatchTask(AssetDownloadMgr& planner);

  // Nothing while the manifest is being obtained or the files are running.
  void Start() override;

 protected:
  void OnCompleted(ErrorCode code, const std::string& msg, const std::any& data) override;

 private:
  void DownloadManifest(bool signature);
  void OnManifestDownloaded(bool signature, ErrorCode code, const std::string& msg, const std::any& data);
  // fresh: the manifest has just been fetched, so a bad pair is not fetched again.
  void CheckSignature(bool fresh);
  void StartFiles();
  void OnDownloadSplitManifest(int taskId, ErrorCode code, const std::string& msg, const std::any& data,
                               const std::any& param);

  AssetDownloadMgr& m_planner;
  std::string m_manifestName;
  int32_t m_resVersion = 0;
  bool m_preparing = false;
  bool m_splitManifestFinish = false;
  ErrorCode m_splitManifestCode = ErrorCode::SUCCESS;
  std::string m_splitManifestErrorMsg;
  bool m_patchFinish = false;
  ErrorCode m_code = ErrorCode::SUCCESS;
  std::string m_errorMsg;
};

}  // namespace Lumora::GameFramework
