#include "assets/SecureBundleLoader.h"

#include <algorithm>
#include <cstring>

#include "assets/KyrSecure.h"
#include "core/Debuger.h"
#include "core/FileHelper.h"
#include "engine/AssetBundle.h"
#include "engine/Utf.h"

namespace Lumora::GameFramework {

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

bool SecureBundleLoader::TryPrepareForLoad(AssetDataInfo* record, const std::string& sourcePath, std::string& loadPath,
                                           uint64_t& loadOffset, std::vector<uint8_t>& plainBytes) {
  loadPath = sourcePath;
  loadOffset = record ? record->BundleEncryptOffset() : 0;
  engine::WipeBytes(plainBytes);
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
    prepared = TryPrepareForLoad(record, *bytes, loadPath, loadOffset, plainBytes);
  } catch (...) {
    engine::WipeBytes(*bytes);
    throw;
  }
  engine::WipeBytes(*bytes);
  return prepared;
}

bool SecureBundleLoader::TryPrepareForLoad(AssetDataInfo* record, std::span<const uint8_t> fileBytes,
                                           std::string& loadPath, uint64_t& loadOffset,
                                           std::vector<uint8_t>& plainBytes) {
  loadPath.clear();
  loadOffset = 0;
  engine::WipeBytes(plainBytes);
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
      // Moved, not copied: the one plaintext buffer goes to the caller.
      plainBytes = std::move(plaintext);
      ok = true;
    }
  } catch (...) {
    engine::WipeBytes(plaintext);
    engine::WipeBytes(payload);
    throw;
  }
  engine::WipeBytes(plaintext);
  engine::WipeBytes(payload);
  return ok;
}

}  // namespace Lumora::GameFramework
