// One listed file: its folder, logical name, extension and MD5, how its
// local and remote paths are formed, its split flags and marks, whether it is
// known to be present, and its name-derived bundle offset. Records are shared
// by reference between the tables and their users and changed in place.
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "assets/AssetMark.h"
#include "assets/AssetStatus.h"

namespace Lumora::GameFramework {

class AssetDataInfo {
 public:
  std::string subPath;   // folder below the storage root (the group name for built-in entries)
  std::string filename;  // logical name; the key of every table
  std::string ext;       // with its leading dot, or empty
  std::string code;      // MD5 as 32 lower-case hexadecimal digits
  uint32_t size = 0;
  uint8_t priority = 0;
  std::optional<std::vector<uint8_t>> flags;  // none: belongs to no pack (like empty)
  AssetMark mark = AssetMark::None;
  AssetStatus status = AssetStatus::BUILT_IN;

  // filename, "_", code, ext.
  void AppendFileName(std::string& builder) const;
  // subPath, "/", then the file name.
  void AppendFileNameWithSubPath(std::string& builder) const;
  std::string GetFileName() const;
  // The relative path; also the key of download requests.
  std::string GetFileNameWithSubPath() const;
  // dir, "/", relative path; the relative path alone for an empty dir.
  std::string GetPath(std::string_view dir) const;
  std::string GetPersistentDataPath() const;
  std::string GetStreamingAssetsPath() const;
  // Packaged path for BUILT_IN, else the persistent path.
  std::string GetFullPath() const;
  // host, group, "/", relative path (bases end in "/"); the group and the
  // relative path percent-encoded (engine/Url.h), the host as it is.
  std::string GetUrl(std::string_view host, std::string_view group) const;

  // BUILT_IN and DOWNLOADED answer true at once; REMOTE tests the persistent
  // path and becomes DOWNLOADED when the file is there.
  bool IsFileExist();

  bool HasMark(AssetMark m) const { return (mark & m) != AssetMark::None; }
  bool NoDownload() const { return HasMark(AssetMark::NoDownload); }
  // 255 matches all, 0 matches entries of no pack, others when listed.
  bool CheckFlag(uint8_t flag) const;
  // Any flag matching; a 0 is not tried on a NoDownload entry.
  bool CheckFlags(std::span<const uint8_t> flagList) const;

  // Computed once from filename and kept (an empty name gives 0, recomputed).
  uint8_t BundleEncryptOffset();
  // Mean of the last at most 32 UTF-16 units, clamped to 64..255; 0 for "".
  static uint8_t CalcOffsetFromString(std::string_view name);

  // Manifest fields become file paths. Empty when the parts are safe to join
  // (after "\" is read as "/"); otherwise why not: a ".." segment, an
  // absolute path or a NUL in the sub-path, file name, extension or MD5.
  static std::string CheckPathParts(std::string_view subPath, std::string_view filename, std::string_view ext,
                                    std::string_view code);
  // One part; `what` names it in the message.
  static std::string CheckPathPart(std::string_view what, std::string_view value);
  // A manifest entry's code names its file everywhere and is compared with
  // the MD5 of what arrived, so anything but 32 lower-case hexadecimal digits
  // can never be right. Empty when it is such; otherwise why not, naming the
  // entry.
  static std::string CheckCode(std::string_view filename, std::string_view code);

 private:
  uint8_t m_offset = 0;
};

// A table of records keyed by file name.
using AssetDataTable = std::unordered_map<std::string, std::shared_ptr<AssetDataInfo>>;

}  // namespace Lumora::GameFramework
