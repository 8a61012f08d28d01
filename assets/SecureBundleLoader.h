// Protected configuration bundles ("config_" names): the file holds, at its
// name-derived offset, the header "KBND" version 1 and an enciphered plain
// bundle. Preparing one decrypts it into a temporary file below
// "kyr_secure_bundles" in the cache folder, which the loader opens at offset
// 0 and deletes once the open has ended. Copies left by a crashed run are
// swept before the first preparation of a process (or by SweepTemporaryFiles).
// Every buffer that held plaintext or enciphered bytes is zeroed. Main thread.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "assets/AssetDataInfo.h"

namespace Lumora::GameFramework {

class SecureBundleLoader {
 public:
  static constexpr const char* kTemporaryFolderName = "kyr_secure_bundles";

  // Present, the library available, and a file name beginning "config_" (any case).
  static bool RequiresSecureLoading(const AssetDataInfo* record);
  // subPath "/" filename ext, "\" read as "/", lower-cased; empty for no record.
  static std::string GetResourceId(const AssetDataInfo* record);

  // Where and at which offset the loader opens the bundle. Ordinary bundles:
  // the source path at their name-derived offset. Protected ones: a decrypted
  // temporary copy at offset 0, its path also in temporaryPath (the caller's
  // to delete). False, logged, when a protected bundle cannot be prepared;
  // no temporary file is left then.
  static bool TryPrepareForLoad(AssetDataInfo* record, const std::string& sourcePath, std::string& loadPath,
                                uint64_t& loadOffset, std::string& temporaryPath);
  static bool TryPrepareForLoad(AssetDataInfo* record, std::span<const uint8_t> fileBytes, std::string& loadPath,
                                uint64_t& loadOffset, std::string& temporaryPath);

  // The payload (from "KBND" to the end) of a protected file whose header sits
  // at `offset`; none when the file is too short or the header is not KBND v1.
  static std::optional<std::span<const uint8_t>> ReadKbndPayload(std::span<const uint8_t> file, size_t offset);

  // The cache folder + "/kyr_secure_bundles".
  static std::string TemporaryFolder();
  // A new path in it: "bundle_" + 32 hexadecimal digits + the record's ext
  // (or the packaged-bundle extension).
  static std::string CreateTemporaryPath(const AssetDataInfo* record);
  static void DeleteTemporaryFile(const std::string& path);
  // Deletes every file left in the temporary folder.
  static void SweepTemporaryFiles();

 private:
  static inline bool s_swept = false;
};

}  // namespace Lumora::GameFramework
