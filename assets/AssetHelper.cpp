#include "assets/AssetHelper.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <limits>

#include <nlohmann/json.hpp>

#include "assets/DownloadWorkBase.h"
#include "assets/config/HotFixConfig.h"
#include "core/BoundedJson.h"
#include "core/ConfigData.h"
#include "core/Debuger.h"
#include "core/FileHelper.h"
#include "core/PathHelper.h"

namespace Lumora::GameFramework {

namespace {

// One file of a manifest while it is read.
struct Entry {
  std::string ext;
  std::string code;
  uint32_t size = 0;
  uint8_t priority = 0;
  std::optional<std::vector<uint8_t>> flags;
  AssetMark mark = AssetMark::None;
  bool hasExt = false;
  bool hasCode = false;
  bool hasSize = false;
};

// The file name as an error line names it.
std::string EntryName(const std::string& fileName) { return "\"" + BoundedJson::Excerpt(fileName, 100) + "\""; }

std::string MissingField(const std::string& fileName, const char* field) {
  return "entry " + EntryName(fileName) + " lacks \"" + field + "\"";
}

// Hands a complete entry to the handler: false, with why in reason, when it
// lacks a field, is not safe as a path, has a malformed code or the handler
// fails. Unsafe and malformed entries are logged: the manifest came from
// outside and is refused whole on their account.
bool Emit(const AssetHelper::ParseHandler& handler, const std::string& subPath, const std::string& fileName,
          const Entry& e, std::string& reason) {
  if (!e.hasExt || !e.hasCode || !e.hasSize) {
    reason = MissingField(fileName, !e.hasExt ? "ext" : !e.hasCode ? "code" : "size");
    return false;
  }
  std::string problem = AssetDataInfo::CheckPathParts(subPath, fileName, e.ext, e.code);
  if (problem.empty()) problem = AssetDataInfo::CheckCode(fileName, e.code);
  if (!problem.empty()) {
    reason = problem;
    Debuger::LogError("version manifest refused: " + problem);
    return false;
  }
  if (!handler) return true;
  try {
    handler(subPath, fileName, e.ext, e.code, e.size, e.priority, e.flags, e.mark);
  } catch (const std::exception& ex) {
    reason = "entry " + EntryName(fileName) + " could not be taken: " + ex.what();
    return false;
  } catch (...) {
    reason = "entry " + EntryName(fileName) + " could not be taken";
    return false;
  }
  return true;
}

std::optional<uint8_t> FlagName(std::string_view name) {
  unsigned value = 0;
  const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), value);
  if (name.empty() || ec != std::errc() || end != name.data() + name.size() || value > 255) return std::nullopt;
  return static_cast<uint8_t>(value);
}

// The SAX reader of both layouts. Each open object or array pushes what it
// is; a value is judged by the container it is in and the key before it.
class ManifestSax final : public nlohmann::json_sax<nlohmann::json> {
 public:
  ManifestSax(const AssetHelper::ParseHandler& handler, bool split, std::vector<AssetVersion::FlagDepend>* depends)
      : m_handler(handler), m_split(split), m_depends(depends) {}

  bool null() override { return Scalar(Kind::Null, 0, nullptr); }
  bool boolean(bool) override { return Scalar(Kind::Other, 0, nullptr); }
  bool number_integer(number_integer_t) override { return Scalar(Kind::Other, 0, nullptr); }
  bool number_unsigned(number_unsigned_t value) override { return Scalar(Kind::Unsigned, value, nullptr); }
  bool number_float(number_float_t, const string_t&) override { return Scalar(Kind::Other, 0, nullptr); }
  bool string(string_t& value) override { return Scalar(Kind::String, 0, &value); }
  bool binary(binary_t&) override { return false; }

  bool start_object(std::size_t) override { return Open(true); }
  bool start_array(std::size_t) override { return Open(false); }

  // Names are moved out: the reader clears its buffer before the next token.
  bool key(string_t& name) override {
    switch (Top()) {
      case Ctx::PatchRoot: m_subPath = std::move(name); break;
      case Ctx::SubPath: m_fileName = std::move(name); break;
      case Ctx::File:
      case Ctx::SplitRoot: m_field = FieldOf(name); break;
      case Ctx::Depends: {
        const auto flag = FlagName(name);
        if (!flag) return false;
        m_dependFlag = *flag;
        break;
      }
      default: break;
    }
    return true;
  }

  bool end_object() override {
    const Ctx closed = Pop();
    if (closed == Ctx::File) return Emit(m_handler, m_subPath, m_fileName, m_entry, m_reason);
    if (closed == Ctx::SplitRoot) return m_sawAssets || Fail("no \"assets\"");
    return true;
  }

  bool end_array() override {
    if (Pop() == Ctx::DependList && m_depends) m_depends->push_back({m_dependFlag, std::move(m_dependList)});
    m_dependList.clear();
    return true;
  }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
    return Fail("not JSON: " + BoundedJson::Excerpt(e.what(), 300));
  }

  // Why the reader stopped, once it has. A value of the wrong kind is told
  // only by where it stood.
  std::string Reason() const {
    if (!m_reason.empty()) return m_reason;
    for (const Ctx ctx : m_stack) {
      if (ctx == Ctx::File) return "a value of the wrong kind in entry " + EntryName(m_fileName);
    }
    return "not a manifest of this layout";
  }

 private:
  enum class Ctx { None, PatchRoot, SubPath, File, Flags, SplitRoot, Depends, DependList, Skip };
  enum class Kind { Null, Unsigned, String, Other };
  enum class Field { Ext, Code, Size, Priority, Mark, Flags, Assets, Depends, Other };

  static Field FieldOf(std::string_view name) {
    if (name == "ext") return Field::Ext;
    if (name == "code") return Field::Code;
    if (name == "size") return Field::Size;
    if (name == "priority") return Field::Priority;
    if (name == "mark") return Field::Mark;
    if (name == "flags") return Field::Flags;
    if (name == "assets") return Field::Assets;
    if (name == "depends") return Field::Depends;
    return Field::Other;
  }

  bool Fail(std::string why) {
    if (m_reason.empty()) m_reason = std::move(why);
    return false;
  }

  Ctx Top() const { return m_stack.empty() ? Ctx::None : m_stack.back(); }
  Ctx Pop() {
    const Ctx top = Top();
    if (!m_stack.empty()) m_stack.pop_back();
    return top;
  }

  static bool Byte(Kind kind, uint64_t value, uint8_t& out) {
    if (kind != Kind::Unsigned || value > 255) return false;
    out = static_cast<uint8_t>(value);
    return true;
  }

  bool Scalar(Kind kind, uint64_t value, const std::string* text) {
    switch (Top()) {
      case Ctx::File:
        switch (m_field) {
          case Field::Ext:
          case Field::Code:
            if (kind != Kind::String) return false;
            (m_field == Field::Ext ? m_entry.ext : m_entry.code) = std::move(*text);
            (m_field == Field::Ext ? m_entry.hasExt : m_entry.hasCode) = true;
            return true;
          case Field::Size:
            if (kind != Kind::Unsigned || value > std::numeric_limits<uint32_t>::max()) return false;
            m_entry.size = static_cast<uint32_t>(value);
            m_entry.hasSize = true;
            return true;
          case Field::Priority: return Byte(kind, value, m_entry.priority);
          case Field::Mark: {
            uint8_t mark = 0;
            if (!Byte(kind, value, mark)) return false;
            m_entry.mark = static_cast<AssetMark>(mark);
            return true;
          }
          case Field::Flags: m_entry.flags.reset(); return true;  // null or not an array
          default: return true;
        }
      case Ctx::Flags:
      case Ctx::DependList: {
        uint8_t byte = 0;
        if (!Byte(kind, value, byte)) return false;
        (Top() == Ctx::Flags ? *m_entry.flags : m_dependList).push_back(byte);
        return true;
      }
      case Ctx::SplitRoot: return m_field != Field::Assets && m_field != Field::Depends;
      case Ctx::Skip: return true;
      default: return false;  // the root, a sub-path or a file must be an object
    }
  }

  bool Open(bool object) {
    Ctx next = Ctx::Skip;
    switch (Top()) {
      case Ctx::None:
        if (!object || m_started) return false;
        m_started = true;
        next = m_split ? Ctx::SplitRoot : Ctx::PatchRoot;
        break;
      case Ctx::PatchRoot:
        if (!object) return false;
        next = Ctx::SubPath;
        break;
      case Ctx::SubPath:
        if (!object) return false;
        m_entry = Entry{};
        next = Ctx::File;
        break;
      case Ctx::File:
        if (m_field == Field::Flags) {
          if (object) {
            m_entry.flags.reset();
          } else {
            m_entry.flags.emplace();
            next = Ctx::Flags;
          }
        } else if (m_field != Field::Other && m_field != Field::Assets && m_field != Field::Depends) {
          return false;
        }
        break;
      case Ctx::SplitRoot:
        if (m_field == Field::Assets) {
          if (!object) return false;
          m_sawAssets = true;
          next = Ctx::PatchRoot;
        } else if (m_field == Field::Depends) {
          if (!object) return false;
          next = Ctx::Depends;
        }
        break;
      case Ctx::Depends:
        if (object) return false;
        m_dependList.clear();
        next = Ctx::DependList;
        break;
      case Ctx::Flags:
      case Ctx::DependList: return false;
      case Ctx::Skip: break;
    }
    m_stack.push_back(next);
    return true;
  }

  const AssetHelper::ParseHandler& m_handler;
  bool m_split;
  std::vector<AssetVersion::FlagDepend>* m_depends;
  std::string m_reason;
  std::vector<Ctx> m_stack;
  bool m_started = false;
  bool m_sawAssets = false;
  std::string m_subPath;
  std::string m_fileName;
  Field m_field = Field::Other;
  Entry m_entry;
  uint8_t m_dependFlag = 0;
  std::vector<uint8_t> m_dependList;
};

bool Parse(std::string_view text, const AssetHelper::ParseHandler& handler, bool split,
           std::vector<AssetVersion::FlagDepend>* depends, std::string* reason) {
  ManifestSax sax(handler, split, depends);
  std::string limitError;
  bool ok = false;
  try {
    ok = BoundedJson::SaxParse(text, sax, {AssetHelper::MaxManifestBytes(), BoundedJson::MaxDepth}, &limitError);
  } catch (const std::exception& e) {
    if (reason) *reason = e.what();
    return false;
  }
  if (ok) return true;
  if (!limitError.empty()) {
    // Past a limit the document was not read at all.
    Debuger::LogError("version manifest refused: " + limitError);
    if (reason) *reason = std::move(limitError);
  } else if (reason) {
    *reason = sax.Reason();
  }
  return false;
}

// The same rules over a parsed node.
std::optional<uint8_t> NodeByte(const nlohmann::ordered_json& v) {
  if (!v.is_number_unsigned() || v.get<uint64_t>() > 255) return std::nullopt;
  return static_cast<uint8_t>(v.get<uint64_t>());
}

bool EntryFromNode(const nlohmann::ordered_json& file, Entry& e) {
  for (const auto& [name, v] : file.items()) {
    if (name == "ext" || name == "code") {
      if (!v.is_string()) return false;
      (name == "ext" ? e.ext : e.code) = v.get<std::string>();
      (name == "ext" ? e.hasExt : e.hasCode) = true;
    } else if (name == "size") {
      if (!v.is_number_unsigned() || v.get<uint64_t>() > std::numeric_limits<uint32_t>::max()) return false;
      e.size = static_cast<uint32_t>(v.get<uint64_t>());
      e.hasSize = true;
    } else if (name == "priority" || name == "mark") {
      const auto byte = NodeByte(v);
      if (!byte) return false;
      if (name == "priority") {
        e.priority = *byte;
      } else {
        e.mark = static_cast<AssetMark>(*byte);
      }
    } else if (name == "flags") {
      e.flags.reset();
      if (!v.is_array()) continue;
      std::vector<uint8_t> flags;
      for (const auto& f : v) {
        const auto byte = NodeByte(f);
        if (!byte) return false;
        flags.push_back(*byte);
      }
      e.flags = std::move(flags);
    }
  }
  return true;
}

int32_t VersionCodeNumber() {
  const std::string& text = ConfigData::Instance().VersionCode;
  int32_t value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

}  // namespace

// ---------------------------------------------------------------------------
// Names and paths

std::string AssetHelper::GetVersionManifestName(std::string_view group, std::string_view version, int32_t versionCode,
                                                int32_t resVersion) {
  std::string name(group);
  name += '_';
  name += version;
  name += '_';
  name += std::to_string(versionCode);
  name += '_';
  name += std::to_string(resVersion);
  return name;
}

std::string AssetHelper::GetVersionManifestName(std::string_view group, int32_t resVersion) {
  return GetVersionManifestName(group, ConfigData::Instance().Version, VersionCodeNumber(), resVersion);
}

std::string AssetHelper::GetVersionManifestName(std::string_view group) {
  return GetVersionManifestName(group, HotFixConfig::resVersion());
}

std::string AssetHelper::GetVersionManifestPath(std::string_view group, int32_t resVersion) {
  return PathHelper::PersistentDataPath() + "/" + GetVersionManifestName(group, resVersion);
}

std::string AssetHelper::GetVersionManifestPath(std::string_view group) {
  return GetVersionManifestPath(group, HotFixConfig::resVersion());
}

std::string AssetHelper::SearchFile(std::string_view subPath, std::string_view fileName, bool includePackaged) {
  const std::string relative = std::string(subPath) + "/" + std::string(fileName);
  std::string persistent = PathHelper::PersistentDataPath() + "/" + relative;
  if (!includePackaged || FileHelper::IsFileExist(persistent)) return persistent;
  return PathHelper::StreamingAssetsPath() + "/" + relative;
}

// ---------------------------------------------------------------------------
// Parsing

size_t AssetHelper::MaxManifestBytes() {
  return static_cast<size_t>(std::max(DownloadWorkBase::ContentStreamMaxBuffered, 0));
}

bool AssetHelper::ParseVersion(const std::string& path, const ParseHandler& handler, std::string* reason) {
  return ParseVersionContent(FileHelper::ReadTextFromFile(path), handler, reason);
}

bool AssetHelper::ParseVersionContent(std::string_view text, const ParseHandler& handler, std::string* reason) {
  return Parse(text, handler, false, nullptr, reason);
}

bool AssetHelper::ParseSplitVersionContent(std::string_view text, const ParseHandler& handler,
                                           std::vector<AssetVersion::FlagDepend>* depends, std::string* reason) {
  return Parse(text, handler, true, depends, reason);
}

template <typename Node>
  requires std::same_as<Node, nlohmann::ordered_json>
bool AssetHelper::ParseVersionContent(const Node& node, const ParseHandler& handler) {
  if (!node.is_object()) return false;
  std::string reason;  // the node's owner parsed it and has no use for why
  for (const auto& [subPath, files] : node.items()) {
    if (!files.is_object()) return false;
    for (const auto& [fileName, file] : files.items()) {
      if (!file.is_object()) return false;
      Entry e;
      if (!EntryFromNode(file, e) || !Emit(handler, subPath, fileName, e, reason)) return false;
    }
  }
  return true;
}

template bool AssetHelper::ParseVersionContent<nlohmann::ordered_json>(const nlohmann::ordered_json&,
                                                                      const ParseHandler&);

bool AssetHelper::ParsePatchVersion(const std::string& path, RecordList& records, std::string* reason) {
  return ParseVersion(
      path,
      [&records](const std::string& subPath, const std::string& fileName, const std::string& ext,
                 const std::string& code, uint32_t size, uint8_t, const std::optional<std::vector<uint8_t>>&,
                 AssetMark mark) { AddAssetInfo(records, subPath, fileName, ext, code, size, 0, std::nullopt, mark); },
      reason);
}

void AssetHelper::AddAssetInfo(AssetDataTable& table, const std::string& subPath, const std::string& fileName,
                               const std::string& ext, const std::string& code, uint32_t size, uint8_t priority,
                               const std::optional<std::vector<uint8_t>>& flags, AssetMark mark) {
  auto [it, added] = table.try_emplace(fileName);
  if (added) {
    it->second = std::make_shared<AssetDataInfo>();
    it->second->subPath = subPath;
    it->second->filename = fileName;
    it->second->ext = ext;
  }
  AssetDataInfo& record = *it->second;
  record.code = code;
  record.flags = flags;
  record.size = size;
  record.priority = priority;
  record.mark = mark;
  record.status = AssetStatus::REMOTE;
}

void AssetHelper::AddAssetInfo(RecordList& list, const std::string& subPath, const std::string& fileName,
                               const std::string& ext, const std::string& code, uint32_t size, uint8_t priority,
                               const std::optional<std::vector<uint8_t>>& flags, AssetMark mark) {
  auto record = std::make_shared<AssetDataInfo>();
  record->subPath = subPath;
  record->filename = fileName;
  record->ext = ext;
  record->code = code;
  record->size = size;
  record->priority = priority;
  record->flags = flags;
  record->mark = mark;
  record->status = AssetStatus::REMOTE;
  list.push_back(std::move(record));
}

int64_t AssetHelper::GetPatchSize() {
  RecordList records;
  if (!ParsePatchVersion(GetVersionManifestPath("patch", HotFixConfig::State().curResVersion), records)) return 0;
  int64_t bytes = 0;
  for (const auto& record : records) {
    if (!record->IsFileExist()) bytes += record->size;
  }
  return bytes;
}

// ---------------------------------------------------------------------------
// Missing files

std::vector<std::string> AssetHelper::BaseTableGroups() {
  std::vector<std::string> groups;
  const AssetDataTable* table = GetBaseTable ? GetBaseTable() : nullptr;
  if (!table) return groups;
  std::unordered_set<std::string> seen;
  for (const auto& [name, record] : *table) {
    if (record && seen.insert(record->subPath).second) groups.push_back(record->subPath);
  }
  return groups;
}

std::shared_ptr<const AssetHelper::FileNameSet> AssetHelper::CollectCache(const std::vector<std::string>& groups) {
  auto set = std::make_shared<FileNameSet>();
  const std::string root = PathHelper::PersistentDataPath();
  for (const std::string& group : groups) {
    std::error_code ec;
    for (std::filesystem::directory_iterator it(root + "/" + group, ec), end; !ec && it != end; it.increment(ec)) {
      std::error_code typeEc;
      if (it->is_regular_file(typeEc)) set->insert(it->path().filename().string());
    }
  }
  return set;
}

std::shared_ptr<const AssetHelper::FileNameSet> AssetHelper::CollectCache(const RecordList& records) {
  std::vector<std::string> groups;
  std::unordered_set<std::string> seen;
  for (const auto& record : records) {
    if (record && seen.insert(record->subPath).second) groups.push_back(record->subPath);
  }
  return CollectCache(groups);
}

std::shared_ptr<const AssetHelper::FileNameSet> AssetHelper::CollectCache(int count) {
  if (m_caches) return m_caches;
  if (count <= UseCacheCount) return nullptr;
  if (!GetBaseTable || !GetBaseTable()) return nullptr;
  return CollectCache(BaseTableGroups());
}

void AssetHelper::CollectAssetCache() {
  if (!GetBaseTable || !GetBaseTable()) return;
  m_caches = CollectCache(BaseTableGroups());
}

void AssetHelper::ClearAssetCache() { m_caches.reset(); }

bool AssetHelper::IsNeedDownload(const FileNameSet* set, AssetDataInfo& record) {
  if (set) return !set->contains(record.GetFileName());
  return !record.IsFileExist();
}

int AssetHelper::GetMissingAssetCount(const RecordList& records, int64_t& bytes) {
  const auto set = CollectCache(static_cast<int>(records.size()));
  int count = 0;
  for (const auto& record : records) {
    if (!record || !IsNeedDownload(set.get(), *record)) continue;
    ++count;
    bytes += record->size;
  }
  return count;
}

int AssetHelper::GetMissingAssetCount(const RecordList& records) {
  int64_t bytes = 0;
  return GetMissingAssetCount(records, bytes);
}

}  // namespace Lumora::GameFramework
