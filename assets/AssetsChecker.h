// AssetsChecker: the full verification of persistent storage at launch. It
// deletes the stored "split" and "patch" manifests, fetches both again for
// the server's resource version, then MD5-checks every file they list, every
// file the built-in version table expects to be delivered, and every file
// found in the asset folders, on several workers at once; a file that is
// missing from the lists or does not match is deleted. One completion:
// SUCCESS, DELETE_ERROR_ASSET when a hot-update (patch) file was damaged or
// absent (the hot update must be fetched again), or the first failure with
// its message. Progress runs from 0 to 1 over the files. It fetches
// manifests without signatures, so it refuses to run while signing is on.
// Held by shared pointer; it keeps itself alive until it has completed.
// One instance per run. Main thread (the MD5s on worker threads).
#pragma once

#include <any>
#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/CallbackDefine.h"
#include "core/ErrorCode.h"

namespace Lumora::GameFramework {

class AssetsChecker : public std::enable_shared_from_this<AssetsChecker> {
 public:
  struct FileInfo {
    std::string path;  // full path, "/" separators
    std::string code;  // expected MD5; empty for a file no list names
    bool patch = false;
  };
  // The manifest groups fetched and read, in order.
  static inline const std::vector<std::string> Manifests = {"split", "patch"};

  AssetsChecker(CallbackDefine::ProgressHandler onProgress, CallbackDefine::CompletedHandler onCompleted);

  void Start();

  // Checks in flight for a processor count: the count capped at 8, and 2 below 3.
  static int CheckCount(int processors);

  ErrorCode Result() const { return m_errorCode; }
  const std::vector<FileInfo>& Files() const { return m_fileList; }
  const std::unordered_set<std::string>& Groups() const { return m_groups; }

 private:
  void OnManifestCompleted(ErrorCode code, const std::string& msg, const std::any& data);
  void CheckAssets();
  void ParseManifest(const std::string& group);
  void AddItem(const std::string& subPath, const std::string& filename, const std::string& code,
               const std::string& ext, bool patch);
  void AddFile(const std::string& path, const std::string& code, bool patch);
  void CollectFiles();
  void CheckNext();
  void OnFileCheckCompleted(ErrorCode code, const std::string& msg, const std::any& data);
  // A failure replaces the result only while it is still a success.
  void SetErrorCode(ErrorCode code, const std::string& msg);
  void Complete();

  std::unordered_set<std::string> m_groups;
  std::unordered_map<std::string, size_t> m_fileDict;  // full path -> index in m_fileList
  std::unordered_set<std::string> m_fileNames;
  std::vector<FileInfo> m_fileList;
  size_t m_currentIndex = 0;
  size_t m_totalCount = 0;
  size_t m_finishCount = 0;
  ErrorCode m_errorCode = ErrorCode::SUCCESS;
  std::string m_errorMsg;
  CallbackDefine::GetUrlHandler m_onGetHotFixUrl;
  CallbackDefine::ProgressHandler m_onProgress;
  CallbackDefine::CompletedHandler m_onCompleted;
  bool m_completed = false;
};

}  // namespace Lumora::GameFramework
