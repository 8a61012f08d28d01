// The downloads of one manifest file with a list of callers:
// - SimpleDownloader: the file of a group from the content networks into
//   persistent storage, its progress and result handed to every caller with
//   task id 0;
// - SignedManifestDownloader: then, while signing is on, the detached
//   ".sig" beside it; the result is SUCCESS only when the pair verifies, and
//   a pair that does not is deleted ("热更描述文件签名校验失败");
// - PatchSizeDownloader: the patch manifest, answering the bytes of its
//   files still missing (an int64_t in data; 0 on failure).
// The works are held by the download scheduler; a downloader lives as long
// as its work runs (the work's handlers hold it). Main thread.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "assets/DownloadTask.h"
#include "core/CallbackDefine.h"
#include "core/ErrorCode.h"

namespace Lumora::GameFramework {

class FileSimpleDownloaderWork;

class SimpleDownloader : public std::enable_shared_from_this<SimpleDownloader> {
 public:
  virtual ~SimpleDownloader() = default;

  // pathSrc: the group; pathDst: the file name (saved below persistent storage).
  void Start(const std::string& pathSrc, const std::string& pathDst);
  void AddCallback(CallbackDefine::DownloadTaskProgressHandler onProgress,
                   CallbackDefine::DownloadTaskCompletedHandler onCompleted, std::any param);

 protected:
  virtual void OnProgress(float progress);
  virtual void OnCompleted(ErrorCode code, const std::string& msg, const std::any& data);
  // Every caller's completion handler, in the order added.
  void Forward(ErrorCode code, const std::string& msg, const std::any& data);
  // Runs a download of the group's file and hands it to the scheduler. The
  // work's handlers keep this downloader alive until it has reported.
  void Fetch(const std::string& group, const std::string& fileName, bool withProgress,
             std::function<void(SimpleDownloader&, ErrorCode, const std::string&, const std::any&)> onCompleted);

  // The download in flight (held by the scheduler, not here).
  std::weak_ptr<FileSimpleDownloaderWork> m_downloader;
  std::vector<DownloadCallbackInfo> m_callbacks;
};

class SignedManifestDownloader : public SimpleDownloader {
 public:
  SignedManifestDownloader(std::string manifestGroup, std::string manifestFileName, int32_t resVersion)
      : m_manifestGroup(std::move(manifestGroup)),
        m_manifestFileName(std::move(manifestFileName)),
        m_resVersion(resVersion) {}

 protected:
  void OnCompleted(ErrorCode code, const std::string& msg, const std::any& data) override;

 private:
  void OnSignatureCompleted(ErrorCode code, const std::string& msg, const std::any& data);

  std::string m_manifestGroup;
  std::string m_manifestFileName;
  int32_t m_resVersion = 0;
  std::any m_manifestData;
};

class PatchSizeDownloader : public SimpleDownloader {
 protected:
  void OnCompleted(ErrorCode code, const std::string& msg, const std::any& data) override;
};

}  // namespace Lumora::GameFramework
