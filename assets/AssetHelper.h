// The version manifests of the hot update: their names and paths, the
// parsers of the two JSON layouts (read in document order with a SAX reader,
// handing each file to a callback without building a tree), the merge of a
// manifest entry into a table, and the missing-file counts (which list the
// group folders instead of testing each file once there are more than
// UseCacheCount records). Main thread.
//
// Patch layout: {sub-path: {file name: {"ext": text, "code": text, "size":
// n, "priority": n, "flags": [n, ...], "mark": n}}}. "ext", "code" and
// "size" must be there; "priority" and "mark" default to 0; "flags" that is
// missing, null or not an array gives none; other members are skipped.
// Numbers must be unsigned integers that fit their field. Split layout:
// {"assets": <patch layout>, "depends": {"<flag>": [flag, ...]}}.
//
// Manifests come from the content networks, so they are read through
// BoundedJson: a document larger than MaxManifestBytes or nested deeper than
// BoundedJson::MaxDepth is refused unread (logged). A document that is not
// JSON, has a value of the wrong shape, names a file whose parts are not
// safe as a path (AssetDataInfo::CheckPathParts, logged), has a code that is
// not an MD5 (AssetDataInfo::CheckCode, logged) or whose handler throws is
// refused: the parse answers false, says why in *reason when asked, and ends
// there. Files handed over before that point stay handed over, so a caller
// that gets false must drop what it collected.
#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "assets/AssetDataInfo.h"
#include "assets/AssetVersion.h"

namespace Lumora::GameFramework {

class AssetHelper {
 public:
  // The texts are views into the reader's buffers, valid during the call.
  using ParseHandler = std::function<void(std::string_view subPath, std::string_view fileName, std::string_view ext,
                                          std::string_view code, uint32_t size, uint8_t priority,
                                          const std::optional<std::vector<uint8_t>>& flags, AssetMark mark)>;
  using FileNameSet = std::unordered_set<std::string>;
  using RecordList = std::vector<std::shared_ptr<AssetDataInfo>>;

  // Record count above which a missing-file count lists folders.
  static inline int UseCacheCount = 200;
  // The asset module's base table, whose sub-paths are the folders listed.
  // Bound by the asset module; none means every file is tested on disk.
  static inline std::function<const AssetDataTable*()> GetBaseTable;

  // "{group}_{version}_{versionCode}_{resVersion}"
  static std::string GetVersionManifestName(std::string_view group, std::string_view version, int32_t versionCode,
                                            int32_t resVersion);
  // With ConfigData's Version and VersionCode (read as a decimal integer).
  static std::string GetVersionManifestName(std::string_view group, int32_t resVersion);
  // With HotFixConfig::resVersion().
  static std::string GetVersionManifestName(std::string_view group);
  // PersistentDataPath + "/" + the manifest name.
  static std::string GetVersionManifestPath(std::string_view group, int32_t resVersion);
  static std::string GetVersionManifestPath(std::string_view group);

  // PersistentDataPath/subPath/fileName when it exists or includePackaged is
  // false; otherwise the same below the packaged root, untested.
  static std::string SearchFile(std::string_view subPath, std::string_view fileName, bool includePackaged);

  // Most bytes of a manifest that is read: as much as a manifest download
  // may hold (DownloadWorkBase::ContentStreamMaxBuffered).
  static size_t MaxManifestBytes();

  // The file's text (empty when missing) as a patch-layout document.
  static bool ParseVersion(const std::string& path, const ParseHandler& handler, std::string* reason = nullptr);
  static bool ParseVersionContent(std::string_view text, const ParseHandler& handler, std::string* reason = nullptr);
  // A node already parsed (nlohmann::ordered_json, which keeps document
  // order); a template so that text never converts to a node.
  template <typename Node>
    requires std::same_as<Node, nlohmann::ordered_json>
  static bool ParseVersionContent(const Node& node, const ParseHandler& handler);
  // A split-layout document: its "assets" through the handler and, when
  // depends is given, its "depends" in document order.
  static bool ParseSplitVersionContent(std::string_view text, const ParseHandler& handler,
                                       std::vector<AssetVersion::FlagDepend>* depends,
                                       std::string* reason = nullptr);
  // The stored patch manifest at path as REMOTE records. The patch group
  // keeps priority 0 and no flags whatever the document says.
  static bool ParsePatchVersion(const std::string& path, RecordList& records, std::string* reason = nullptr);

  // A new key gets a record with this sub-path, file name and extension; in
  // every case the record then takes code, flags, size, priority and mark,
  // and status REMOTE (an existing record keeps its sub-path and extension).
  static void AddAssetInfo(AssetDataTable& table, std::string_view subPath, std::string_view fileName,
                           std::string_view ext, std::string_view code, uint32_t size, uint8_t priority,
                           const std::optional<std::vector<uint8_t>>& flags, AssetMark mark);
  // Appends a new REMOTE record with every field given.
  static void AddAssetInfo(RecordList& list, std::string_view subPath, std::string_view fileName,
                           std::string_view ext, std::string_view code, uint32_t size, uint8_t priority,
                           const std::optional<std::vector<uint8_t>>& flags, AssetMark mark);

  // Bytes still missing for the stored "patch" manifest of
  // HotFixConfig's curResVersion; 0 when it is missing or broken.
  static int64_t GetPatchSize();

  // File names directly inside PersistentDataPath/<name> for each name.
  static std::shared_ptr<const FileNameSet> CollectCache(const std::vector<std::string>& groups);
  // The same for the distinct sub-paths of the records.
  static std::shared_ptr<const FileNameSet> CollectCache(const RecordList& records);
  // For a count of records: the kept set; else none up to UseCacheCount;
  // else a fresh listing of the base table's sub-paths, not kept.
  static std::shared_ptr<const FileNameSet> CollectCache(int count);
  // Lists the base table's folders and keeps the set until ClearAssetCache.
  static void CollectAssetCache();
  static void ClearAssetCache();
  static bool HasAssetCache() { return m_caches != nullptr; }

  // With a set: the record's stored file name is not in it; without: the
  // record's file does not exist.
  static bool IsNeedDownload(const FileNameSet* set, AssetDataInfo& record);
  // Records that need a download; their sizes are added to bytes.
  static int GetMissingAssetCount(const RecordList& records, int64_t& bytes);
  static int GetMissingAssetCount(const RecordList& records);

  static float ToMB(int64_t bytes) { return static_cast<float>(static_cast<double>(bytes) / 1048576.0); }

 private:
  static std::vector<std::string> BaseTableGroups();

  static inline std::shared_ptr<const FileNameSet> m_caches;
};

}  // namespace Lumora::GameFramework
