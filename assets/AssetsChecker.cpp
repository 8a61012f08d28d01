#include "assets/AssetsChecker.h"

#include <algorithm>
#include <filesystem>
#include <thread>

#include "assets/AssetHelper.h"
#include "assets/AssetVersion.h"
#include "assets/DownloadScheduler.h"
#include "assets/FileChecker.h"
#include "assets/FileSimpleDownloaderWork.h"
#include "assets/HotUpdateManifestSignature.h"
#include "assets/StoragePath.h"
#include "assets/config/GameSettingData.h"
#include "assets/config/HotFixConfig.h"
#include "core/FileHelper.h"
#include "core/Helper.h"
#include "core/PathHelper.h"

namespace Lumora::GameFramework {

namespace {

// One spelling per file, so that a listed path and the same file found on disk meet.
std::string Normal(const std::string& path) {
  std::string p = path;
  std::replace(p.begin(), p.end(), '\\', '/');
  return std::filesystem::path(p).lexically_normal().generic_string();
}

}  // namespace

AssetsChecker::AssetsChecker(CallbackDefine::ProgressHandler onProgress, CallbackDefine::CompletedHandler onCompleted)
    : m_onGetHotFixUrl(&HotFixConfig::GetHotFixUrl),
      m_onProgress(std::move(onProgress)),
      m_onCompleted(std::move(onCompleted)) {}

int AssetsChecker::CheckCount(int processors) {
  const int count = std::min(processors, 8);
  return count < 3 ? 2 : count;
}

void AssetsChecker::Start() {
  if (HotUpdateManifestSignature::IsRequired()) {
    m_errorCode = ErrorCode::ERROR;
    m_errorMsg = "安全热更已启用，旧资源检查器不可下载未签名描述文件";
    Complete();
    return;
  }
  m_errorCode = ErrorCode::SUCCESS;
  m_errorMsg.clear();
  // The stored manifests of every version, with their signatures: only the
  // files "{group}_..." at the root of persistent storage.
  const std::filesystem::path root = PathHelper::PersistentDataPath();
  std::error_code ec;
  std::vector<std::string> stale;
  for (std::filesystem::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeEc;
    if (!it->is_regular_file(typeEc)) continue;
    const std::string name = it->path().filename().string();
    for (const auto& group : Manifests) {
      if (name.starts_with(group + "_")) stale.push_back(it->path().string());
    }
  }
  for (const auto& file : stale) FileHelper::DeleteFile(file);

  m_totalCount = Manifests.size();
  m_finishCount = 0;
  const std::shared_ptr<AssetsChecker> self = shared_from_this();
  const int32_t resVersion = HotFixConfig::State().curResVersion;
  for (const auto& group : Manifests) {
    auto work = std::make_shared<FileSimpleDownloaderWork>(group, AssetHelper::GetVersionManifestName(group, resVersion),
                                                           m_onGetHotFixUrl);
    work->AddCallback(nullptr, CompletedListener([self](ErrorCode code, const std::string& msg, const std::any& data) {
                        self->OnManifestCompleted(code, msg, data);
                      }));
    work->Run();
    DownloadScheduler::Instance().AddRequest(work);
  }
}

void AssetsChecker::SetErrorCode(ErrorCode code, const std::string& msg) {
  if (Helper::IsSuccess(code) || !Helper::IsSuccess(m_errorCode)) return;
  m_errorCode = code;
  m_errorMsg = msg;
}

void AssetsChecker::OnManifestCompleted(ErrorCode code, const std::string& msg, const std::any&) {
  ++m_finishCount;
  SetErrorCode(code, msg);
  if (m_finishCount < m_totalCount) return;
  if (Helper::IsSuccess(m_errorCode)) {
    CheckAssets();
  } else {
    Complete();
  }
}

void AssetsChecker::CheckAssets() {
  m_groups.clear();
  m_fileDict.clear();
  m_fileNames.clear();
  m_fileList.clear();
  for (const auto& group : GameSettingData::Instance().AssetGroups) m_groups.insert(group);
  for (const auto& group : Manifests) ParseManifest(group);
  AssetVersion::Init([this](const AssetVersion* version) {
    if (!version) return;
    for (const auto& data : version->datas) {
      for (const auto& item : data.items) {
        if (item.status != AssetStatus::REMOTE || m_fileNames.count(item.name)) continue;
        AddItem(data.name, item.name, item.code, item.ext, false);
      }
    }
  });
  CollectFiles();

  m_currentIndex = 0;
  m_finishCount = 0;
  m_totalCount = m_fileList.size();
  if (m_totalCount == 0) {
    // Nothing to check: the launch waits for this completion.
    if (m_onProgress) m_onProgress(1.0f);
    Complete();
    return;
  }
  const int processors = static_cast<int>(std::thread::hardware_concurrency());
  const size_t checks = std::min(static_cast<size_t>(CheckCount(processors)), m_totalCount);
  for (size_t i = 0; i < checks; ++i) CheckNext();
}

void AssetsChecker::ParseManifest(const std::string& group) {
  // The manifest fetched above, of the server's resource version: after a
  // version bump the stored version's names are gone, and reading them would
  // leave every newly delivered file unlisted (and deleted).
  const int32_t resVersion = HotFixConfig::State().curResVersion;
  const std::string path = AssetHelper::GetVersionManifestPath(group, resVersion);
  if (!FileHelper::IsFileExist(path)) return;
  struct Item {
    std::string subPath, filename, code, ext;
  };
  std::vector<Item> items;
  const auto handler = [&items](std::string_view subPath, std::string_view fileName, std::string_view ext,
                                std::string_view code, uint32_t, uint8_t, const std::optional<std::vector<uint8_t>>&,
                                AssetMark) {
    items.push_back({std::string(subPath), std::string(fileName), std::string(code), std::string(ext)});
  };
  const std::string text = FileHelper::ReadTextFromFile(path);
  std::string reason;
  const bool ok = group == "split" ? AssetHelper::ParseSplitVersionContent(text, handler, nullptr, &reason)
                                   : AssetHelper::ParseVersionContent(text, handler, &reason);
  // A refused manifest lists nothing: no folder of it is scanned on its word.
  if (!ok) {
    SetErrorCode(ErrorCode::ERROR, "version manifest refused: " +
                                       AssetHelper::GetVersionManifestName(group, resVersion) + ": " + reason);
    return;
  }
  const bool patch = group == "patch";
  for (const auto& item : items) {
    m_groups.insert(item.subPath);
    m_fileNames.insert(item.filename);
    AddItem(item.subPath, item.filename, item.code, item.ext, patch);
  }
}

void AssetsChecker::AddItem(const std::string& subPath, const std::string& filename, const std::string& code,
                            const std::string& ext, bool patch) {
  AddFile(PathHelper::PersistentDataPath() + "/" + subPath + "/" + filename + "_" + code + ext, code, patch);
}

void AssetsChecker::AddFile(const std::string& path, const std::string& code, bool patch) {
  const std::string key = Normal(path);
  auto [it, added] = m_fileDict.try_emplace(key, m_fileList.size());
  if (added) m_fileList.push_back({key, {}, false});
  FileInfo& file = m_fileList[it->second];
  file.code = code;
  file.patch = patch;
}

void AssetsChecker::CollectFiles() {
  const std::string root = PathHelper::PersistentDataPath();
  for (const auto& group : m_groups) {
    // An empty or escaping folder name would scan all of storage.
    if (!IsBelowStorageRoot(group)) continue;
    for (const auto& file : FileHelper::GetAllChildFiles(root + "/" + group, "")) {
      const std::string key = Normal(file);
      if (m_fileDict.count(key)) continue;
      m_fileDict.emplace(key, m_fileList.size());
      m_fileList.push_back({key, {}, false});
    }
  }
}

void AssetsChecker::CheckNext() {
  if (m_currentIndex >= m_fileList.size()) return;
  const size_t index = m_currentIndex++;
  const std::shared_ptr<AssetsChecker> self = shared_from_this();
  FileChecker::Check(
      m_fileList[index].path, m_fileList[index].code,
      [self](ErrorCode code, const std::string& msg, const std::any& data) { self->OnFileCheckCompleted(code, msg, data); },
      std::any(index));
}

void AssetsChecker::OnFileCheckCompleted(ErrorCode code, const std::string&, const std::any& data) {
  const auto* index = std::any_cast<size_t>(&data);
  if (!index || *index >= m_fileList.size()) return;
  const FileInfo& file = m_fileList[*index];
  if (!Helper::IsSuccess(code)) {
    FileHelper::DeleteFile(file.path);
    // A failure already kept stays the result: a reload would hide it.
    if (file.patch && !file.code.empty() && m_errorCode == ErrorCode::SUCCESS) {
      m_errorCode = ErrorCode::DELETE_ERROR_ASSET;
    }
  }
  ++m_finishCount;
  if (m_onProgress) m_onProgress(static_cast<float>(m_finishCount) / static_cast<float>(m_totalCount));
  if (m_finishCount == m_totalCount) {
    Complete();
  } else {
    CheckNext();
  }
}

void AssetsChecker::Complete() {
  if (m_completed) return;
  m_completed = true;
  const auto onCompleted = m_onCompleted;
  if (onCompleted) onCompleted(m_errorCode, m_errorMsg, {});
}

}  // namespace Lumora::GameFramework
