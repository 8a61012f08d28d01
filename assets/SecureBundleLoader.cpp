#include "assets/SecureBundleLoader.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <random>

#include <fmt/format.h>

#include "assets/AssetBundleHelper.h"
#include "assets/KyrSecure.h"
#include "core/Debuger.h"
#include "core/FileHelper.h"
#include "core/PathHelper.h"
#include "engine/Utf.h"

namespace Lumora::GameFramework {

namespace {

void Zero(std::vector<uint8_t>& buffer) {
  if (!buffer.empty()) explicit_bzero(buffer.data(), buffer.size());
}

std::string NewGuidHex() {
  std::random_device device;
  std::string out;
  for (int i = 0; i < 4; ++i) out += fmt::format("{:08x}", static_cast<uint32_t>(device()));
  return out;
}

}  // namespace

bool SecureBundleLoader::RequiresSecureLoading(const AssetDataInfo* record) {
  if (!record || !Security::KyrSecure::IsRuntimeSupported() || record->filename.empty()) return false;
  return engine::ToLowerInvariant(record->filename).starts_with("config_");
}

std::string SecureBundleLoader::GetResourceId(const AssetDataInfo* record) {
  if (!record) return {};
  std::string id = record->subPath + "/" + record->filename + record->ext;
  std::replace(id.begin(), id.end(), '\\', '/');
  return engine::ToLowerInvariant(id);
}

std::optional<std::span<const uint8_t>> SecureBundleLoader::ReadKbndPayload(std::span<const uint8_t> file,
                                                                             size_t offset) {
  if (file.size() < offset || file.size() - offset < 5) return std::nullopt;
  const uint8_t* header = file.data() + offset;
  if (std::memcmp(header, "KBND", 4) != 0 || header[4] != 1) return std::nullopt;
  return file.subspan(offset);
}

bool SecureBundleLoader::TryPrepareForLoad(AssetDataInfo* record, const std::string& sourcePath,
                                           std::string& loadPath, uint64_t& loadOffset, std::string& temporaryPath) {
  loadPath = sourcePath;
  loadOffset = record ? record->BundleEncryptOffset() : 0;
  temporaryPath.clear();
  if (!RequiresSecureLoading(record)) return true;

  auto bytes = FileHelper::ReadBytesFromFile(sourcePath);
  if (!bytes || bytes->empty()) {
    Debuger::LogError("读取受保护配置Bundle失败:" + sourcePath);
    loadPath.clear();
    loadOffset = 0;
    return false;
  }
  bool prepared = false;
  try {
    prepared = TryPrepareForLoad(record, *bytes, loadPath, loadOffset, temporaryPath);
  } catch (...) {
    Zero(*bytes);
    throw;
  }
  Zero(*bytes);
  return prepared;
}

bool SecureBundleLoader::TryPrepareForLoad(AssetDataInfo* record, std::span<const uint8_t> fileBytes,
                                           std::string& loadPath, uint64_t& loadOffset, std::string& temporaryPath) {
  loadPath.clear();
  loadOffset = 0;
  temporaryPath.clear();
  if (fileBytes.empty() || !RequiresSecureLoading(record)) return false;

  const std::string resourceId = GetResourceId(record);
  const auto payloadView = ReadKbndPayload(fileBytes, record->BundleEncryptOffset());
  if (!payloadView) {
    Debuger::LogError("受保护配置Bundle格式无效(缺少KBND-v1头):" + resourceId);
    return false;
  }
  std::vector<uint8_t> payload(payloadView->begin(), payloadView->end());
  std::vector<uint8_t> plaintext;
  bool ok = false;
  try {
    if (!Security::KyrSecure::Initialize() ||
        !Security::KyrSecure::TryDecryptBundle(resourceId, payload, plaintext)) {
      Debuger::LogError("配置Bundle认证解密失败:" + resourceId);
    } else {
      if (!s_swept) SweepTemporaryFiles();
      std::string path = CreateTemporaryPath(record);
      if (FileHelper::SaveBytesToFile(plaintext, path)) {
        temporaryPath = loadPath = std::move(path);
        ok = true;
      } else {
        std::error_code ec;
        if (std::filesystem::exists(path, ec)) FileHelper::DeleteFile(path);
        Debuger::LogError("写入配置Bundle临时文件失败:" + resourceId);
      }
    }
  } catch (...) {
    Zero(plaintext);
    Zero(payload);
    throw;
  }
  Zero(plaintext);
  Zero(payload);
  return ok;
}

std::string SecureBundleLoader::TemporaryFolder() {
  return PathHelper::CachePath() + "/" + kTemporaryFolderName;
}

std::string SecureBundleLoader::CreateTemporaryPath(const AssetDataInfo* record) {
  const std::string ext = record && !record->ext.empty() ? record->ext : AssetBundleHelper::GetAssetBundleSuffix(true);
  std::string path = TemporaryFolder() + "/bundle_" + NewGuidHex() + ext;
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

void SecureBundleLoader::DeleteTemporaryFile(const std::string& path) {
  if (!path.empty()) FileHelper::DeleteFile(path);
}

void SecureBundleLoader::SweepTemporaryFiles() {
  s_swept = true;
  std::error_code ec;
  const std::filesystem::path folder = TemporaryFolder();
  if (!std::filesystem::is_directory(folder, ec)) return;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    std::error_code removeError;
    if (!entry.is_directory(removeError)) std::filesystem::remove(entry.path(), removeError);
  }
}

}  // namespace Lumora::GameFramework
