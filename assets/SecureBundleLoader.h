// Protected configuration bundles ("config_" names): the file holds, at its
// name-derived offset, the header "KBND" version 1 and an enciphered plain
// bundle. Preparing one deciphers it into memory, and the loader opens the
// plain bundle from there (the engine's memory bundle, which zeroes the
// bytes when it closes): no plaintext is ever written to a file, so a crash
// leaves none behind. Every other buffer that held plaintext or enciphered
// bytes is zeroed before it is released. Main thread.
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
  // Present, the library available, and a file name beginning "config_" (any case).
  static bool RequiresSecureLoading(const AssetDataInfo* record);
  // subPath "/" filename ext, "\" read as "/", lower-cased; empty for no record.
  static std::string GetResourceId(const AssetDataInfo* record);

  // Where and at which offset the loader opens the bundle. Ordinary bundles:
  // the source path at their name-derived offset, plainBytes empty.
  // Protected ones: the deciphered plain bundle in plainBytes, opened from
  // memory at offset 0 (loadPath empty); the caller hands the bytes to the
  // engine's memory bundle (BundleAssets::LoadFromMemory), which zeroes them.
  // False, logged, when a protected bundle cannot be prepared; plainBytes is
  // empty then.
  static bool TryPrepareForLoad(AssetDataInfo* record, const std::string& sourcePath, std::string& loadPath,
                                uint64_t& loadOffset, std::vector<uint8_t>& plainBytes);
  static bool TryPrepareForLoad(AssetDataInfo* record, std::span<const uint8_t> fileBytes, std::string& loadPath,
                                uint64_t& loadOffset, std::vector<uint8_t>& plainBytes);

  // The payload (from "KBND" to the end) of a protected file whose header sits
  // at `offset`; none when the file is too short or the header is not KBND v1.
  static std::optional<std::span<const uint8_t>> ReadKbndPayload(std::span<const uint8_t> file, size_t offset);
};

}  // namespace Lumora::GameFramework
