#include "assets/AssetHelper.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <limits>

#include <nlohmann/json.hpp>
#include <simdjson.h>

#include "assets/DownloadWorkBase.h"
#include "assets/config/HotFixConfig.h"
#include "core/BoundedJson.h"
#include "core/ConfigData.h"
#include "core/Debuger.h"
#include "core/FileHelper.h"
#include "core/MD5Helper.h"
#include "core/PathHelper.h"

namespace Lumora::GameFramework {

namespace {

// One file of a manifest while it is read; its texts are views into the
// reader's buffers or into the node read.
struct Entry {
  std::string_view ext;
  std::string_view code;
  uint32_t size = 0;
  uint8_t priority = 0;
  std::optional<std::vector<uint8_t>> flags;
  AssetMark mark = AssetMark::None;
  bool hasExt = false;
  bool hasCode = false;
  bool hasSize = false;
};

// The file name as an error line names it.
std::string EntryName(std::string_view fileName) { return "\"" + BoundedJson::Excerpt(fileName, 100) + "\""; }

std::string MissingField(std::string_view fileName, const char* field) {
  return "entry " + EntryName(fileName) + " lacks \"" + field + "\"";
}

// A name without a NUL, a dot (so no ".." segment), a slash first or a
// drive: what most file names are, and safe as a path part without the
// full check (which takes everything this takes).
bool PlainName(std::string_view name) {
  bool nulOrDot = false;
  for (const char c : name) nulOrDot |= (c == '\0') | (c == '.');
  return !nulOrDot && !name.empty() && name[0] != '/' && name[0] != '\\' && (name.size() < 2 || name[1] != ':');
}

// Hands a complete entry to the handler: false, with why in reason, when it
// lacks a field, is not safe as a path, has a malformed code or the handler
// fails. Unsafe and malformed entries are logged: the manifest came from
// outside and is refused whole on their account.
// subPathSafe, extSafe: the part is known to pass its check (a reader checks
// a sub-path once per group and an extension again only when it changes).
bool Emit(const AssetHelper::ParseHandler& handler, std::string_view subPath, std::string_view fileName,
          const Entry& e, std::string& reason, bool subPathSafe = false, bool extSafe = false) {
  if (!e.hasExt || !e.hasCode || !e.hasSize) {
    reason = MissingField(fileName, !e.hasExt ? "ext" : !e.hasCode ? "code" : "size");
    return false;
  }
  // An MD5 text is hexadecimal digits only, safe as a path part; the parts
  // known to be safe are left out, so the first fault is still the one told.
  const bool md5 = MD5Helper::IsMd5Text(e.code);
  if (!(md5 && subPathSafe && extSafe && PlainName(fileName))) {
    std::string problem = AssetDataInfo::CheckPathParts(subPathSafe ? std::string_view() : subPath, fileName,
                                                        extSafe ? std::string_view() : e.ext,
                                                        md5 ? std::string_view() : e.code);
    if (problem.empty() && !md5) problem = AssetDataInfo::CheckCode(fileName, e.code);
    if (!problem.empty()) {
      reason = problem;
      Debuger::LogError("version manifest refused: " + problem);
      return false;
    }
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

// The reader of both layouts, over simdjson's on-demand parser: fields are
// taken in document order, as they stand, and a value nobody reads is still
// walked to its end so that a document taken is JSON throughout. Names and
// texts land in buffers kept from entry to entry, so a steady manifest
// allocates nothing per file.
class ManifestReader {
 public:
  ManifestReader(const AssetHelper::ParseHandler& handler, bool split, std::vector<AssetVersion::FlagDepend>* depends)
      : m_handler(handler), m_split(split), m_depends(depends) {}

  bool Read(std::string_view text) {
    // The document is read as the one item of an array: the parser would
    // otherwise refuse a root object not closed at the very end before its
    // first field, and a manifest hands over the files before a fault. The
    // on-demand parser also reads a few bytes past the end.
    std::string& padded = Padded();
    padded.reserve(text.size() + 2 + simdjson::SIMDJSON_PADDING);
    padded.assign(1, '[');
    padded.append(text);
    padded.push_back(']');
    simdjson::ondemand::document doc;
    simdjson::ondemand::array top;
    if (const auto error = Parser().iterate(padded.data(), padded.size(), padded.capacity()).get(doc)) {
      return NotJson(error);
    }
    if (const auto error = doc.get_array().get(top)) return NotJson(error);
    bool seen = false;
    for (auto item : top) {
      if (seen) return Fail("not JSON: more after the document");
      seen = true;
      simdjson::ondemand::value value;
      if (const auto error = item.get(value)) return NotJson(error);
      simdjson::ondemand::object root;
      if (const auto error = value.get_object().get(root)) return Wrong(error);
      if (!(m_split ? SplitRoot(root) : PatchRoot(root))) return false;
    }
    if (!seen) return Fail("not JSON: empty");
    // Nothing may follow (the parser leaves that to its caller).
    const char* rest = nullptr;
    if (doc.current_location().get(rest) != simdjson::OUT_OF_BOUNDS) return Fail("not JSON: more after the document");
    return true;
  }

  std::string Reason() const { return m_reason.empty() ? "not a manifest of this layout" : m_reason; }

 private:
  using Error = simdjson::error_code;

  // Kept per thread, with the copy of the text it reads, so that a second
  // manifest of the size costs no fresh pages; the parser's own buffers
  // grow with the largest document the same way.
  static simdjson::ondemand::parser& Parser() {
    thread_local simdjson::ondemand::parser parser;
    return parser;
  }
  static std::string& Padded() {
    thread_local std::string padded;
    return padded;
  }

  bool Fail(std::string why) {
    if (m_reason.empty()) m_reason = std::move(why);
    return false;
  }

  bool NotJson(Error error) { return Fail(std::string("not JSON: ") + simdjson::error_message(error)); }

  // A value of the wrong kind where it stands, or not JSON at all.
  bool Wrong(Error error) {
    if (error != simdjson::INCORRECT_TYPE) return NotJson(error);
    if (m_inFile) return Fail("a value of the wrong kind in entry " + EntryName(m_fileName));
    return false;
  }

  static bool Key(simdjson::ondemand::field& field, std::string_view& out) {
    return !field.unescaped_key().get(out);
  }

  // A value read by nobody, checked to its end.
  bool Skip(simdjson::ondemand::value value) {
    simdjson::ondemand::json_type type;
    if (const auto error = value.type().get(type)) return NotJson(error);
    switch (type) {
      case simdjson::ondemand::json_type::object: {
        simdjson::ondemand::object object;
        if (const auto error = value.get_object().get(object)) return NotJson(error);
        for (auto field : object) {
          std::string_view name;
          if (const auto error = field.error()) return NotJson(error);
          if (const auto error = field.unescaped_key().get(name)) return NotJson(error);
          if (!Skip(field.value())) return false;
        }
        return true;
      }
      case simdjson::ondemand::json_type::array: {
        simdjson::ondemand::array array;
        if (const auto error = value.get_array().get(array)) return NotJson(error);
        for (auto item : array) {
          simdjson::ondemand::value v;
          if (const auto error = item.get(v)) return NotJson(error);
          if (!Skip(v)) return false;
        }
        return true;
      }
      case simdjson::ondemand::json_type::string: {
        std::string_view s;
        if (const auto error = value.get_string().get(s)) return NotJson(error);
        return true;
      }
      case simdjson::ondemand::json_type::number: {
        double d = 0;
        if (const auto error = value.get_double().get(d)) return NotJson(error);
        return true;
      }
      case simdjson::ondemand::json_type::boolean: {
        bool b = false;
        if (const auto error = value.get_bool().get(b)) return NotJson(error);
        return true;
      }
      case simdjson::ondemand::json_type::null: {
        bool isNull = false;
        if (const auto error = value.is_null().get(isNull)) return NotJson(error);
        if (!isNull) return Fail("not JSON: a bad literal");
        return true;
      }
    }
    return Fail("not JSON");
  }

  // An unsigned integer no larger than max. Any other number (negative, a
  // fraction, past 64 bits) or any other value is of the wrong kind, once
  // it is known to be JSON. A getter that fails leaves the value unread.
  bool Unsigned(simdjson::ondemand::value value, uint64_t max, uint64_t& out) {
    uint64_t v = 0;
    if (value.get_uint64().get(v)) return Skip(value) && Wrong(simdjson::INCORRECT_TYPE);
    if (v > max) return Wrong(simdjson::INCORRECT_TYPE);
    out = v;
    return true;
  }

  bool Byte(simdjson::ondemand::value value, uint8_t& out) {
    uint64_t v = 0;
    if (!Unsigned(value, 255, v)) return false;
    out = static_cast<uint8_t>(v);
    return true;
  }

  // A view into the parser's buffer, which holds every text of the
  // document until the next one is read.
  bool Text(simdjson::ondemand::value value, std::string_view& out) {
    if (const auto error = value.get_string().get(out)) {
      if (error == simdjson::INCORRECT_TYPE) return Skip(value) && Wrong(error);
      return NotJson(error);
    }
    return true;
  }

  // {sub-path: {file name: {...}}}
  bool PatchRoot(simdjson::ondemand::object root) {
    for (auto group : root) {
      if (const auto error = group.error()) return NotJson(error);
      if (const auto error = group.unescaped_key().get(m_subPath)) return NotJson(error);
      m_subPathSafe = AssetDataInfo::CheckPathPart("sub-path", m_subPath).empty();
      simdjson::ondemand::object files;
      if (const auto error = group.value().get_object().get(files)) return Wrong(error);
      for (auto file : files) {
        if (const auto error = file.error()) return NotJson(error);
        if (const auto error = file.unescaped_key().get(m_fileName)) return NotJson(error);
        simdjson::ondemand::object fields;
        if (const auto error = file.value().get_object().get(fields)) return Wrong(error);
        if (!File(fields)) return false;
      }
    }
    return true;
  }

  bool File(simdjson::ondemand::object fields) {
    Entry& e = m_entry;
    e.size = 0;
    e.priority = 0;
    e.mark = AssetMark::None;
    e.hasExt = e.hasCode = e.hasSize = false;
    bool flagsGiven = false;
    m_inFile = true;
    for (auto field : fields) {
      if (const auto error = field.error()) return NotJson(error);
      std::string_view name;
      if (const auto error = field.unescaped_key().get(name)) return NotJson(error);
      simdjson::ondemand::value value = field.value();
      if (name == "ext") {
        if (!Text(value, e.ext)) return false;
        e.hasExt = true;
      } else if (name == "code") {
        if (!Text(value, e.code)) return false;
        e.hasCode = true;
      } else if (name == "size") {
        uint64_t size = 0;
        if (!Unsigned(value, std::numeric_limits<uint32_t>::max(), size)) return false;
        e.size = static_cast<uint32_t>(size);
        e.hasSize = true;
      } else if (name == "priority") {
        if (!Byte(value, e.priority)) return false;
      } else if (name == "mark") {
        uint8_t mark = 0;
        if (!Byte(value, mark)) return false;
        e.mark = static_cast<AssetMark>(mark);
      } else if (name == "flags") {
        if (!Flags(value, flagsGiven)) return false;
      } else if (!Skip(value)) {
        return false;
      }
    }
    m_inFile = false;
    // The list keeps its buffer from entry to entry; only an entry without
    // one lets it go.
    if (!flagsGiven) e.flags.reset();
    const bool extSafe = m_extChecked && e.ext == m_safeExt;
    if (!Emit(m_handler, m_subPath, m_fileName, e, m_reason, m_subPathSafe, extSafe)) return false;
    m_safeExt = e.ext;
    m_extChecked = true;
    return true;
  }

  // An array of bytes; null, an object or any other value gives none.
  bool Flags(simdjson::ondemand::value value, bool& given) {
    simdjson::ondemand::array array;
    if (const auto error = value.get_array().get(array)) {
      if (error != simdjson::INCORRECT_TYPE) return NotJson(error);
      given = false;
      return Skip(value);
    }
    if (m_entry.flags) {
      m_entry.flags->clear();
    } else {
      m_entry.flags.emplace();
    }
    given = true;
    for (auto item : array) {
      simdjson::ondemand::value v;
      if (const auto error = item.get(v)) return NotJson(error);
      uint8_t byte = 0;
      if (!Byte(v, byte)) return false;
      m_entry.flags->push_back(byte);
    }
    return true;
  }

  // {"assets": <patch layout>, "depends": {"<flag>": [flag, ...]}}
  bool SplitRoot(simdjson::ondemand::object root) {
    bool sawAssets = false;
    for (auto field : root) {
      if (const auto error = field.error()) return NotJson(error);
      std::string_view name;
      if (const auto error = field.unescaped_key().get(name)) return NotJson(error);
      simdjson::ondemand::value value = field.value();
      if (name == "assets") {
        simdjson::ondemand::object assets;
        if (const auto error = value.get_object().get(assets)) return Skip(value) && Wrong(error);
        sawAssets = true;
        if (!PatchRoot(assets)) return false;
      } else if (name == "depends") {
        simdjson::ondemand::object depends;
        if (const auto error = value.get_object().get(depends)) return Skip(value) && Wrong(error);
        if (!Depends(depends)) return false;
      } else if (!Skip(value)) {
        return false;
      }
    }
    return sawAssets || Fail("no \"assets\"");
  }

  bool Depends(simdjson::ondemand::object depends) {
    for (auto field : depends) {
      if (const auto error = field.error()) return NotJson(error);
      std::string_view name;
      if (const auto error = field.unescaped_key().get(name)) return NotJson(error);
      const auto flag = FlagName(name);
      if (!flag) return false;
      simdjson::ondemand::array list;
      if (const auto error = field.value().get_array().get(list)) return Wrong(error);
      std::vector<uint8_t> flags;
      for (auto item : list) {
        simdjson::ondemand::value v;
        if (const auto error = item.get(v)) return NotJson(error);
        uint8_t byte = 0;
        if (!Byte(v, byte)) return false;
        flags.push_back(byte);
      }
      if (m_depends) m_depends->push_back({*flag, std::move(flags)});
    }
    return true;
  }

  const AssetHelper::ParseHandler& m_handler;
  bool m_split;
  std::vector<AssetVersion::FlagDepend>* m_depends;
  std::string m_reason;
  std::string_view m_subPath;
  std::string_view m_fileName;
  Entry m_entry;
  bool m_subPathSafe = false;
  // The last extension that passed its check.
  std::string_view m_safeExt;
  bool m_extChecked = false;
  bool m_inFile = false;
};

bool Parse(std::string_view text, const AssetHelper::ParseHandler& handler, bool split,
           std::vector<AssetVersion::FlagDepend>* depends, std::string* reason) {
  const std::string limitError = BoundedJson::Check(text, {AssetHelper::MaxManifestBytes(), BoundedJson::MaxDepth});
  if (!limitError.empty()) {
    // Past a limit the document is not read at all.
    Debuger::LogError("version manifest refused: " + limitError);
    if (reason) *reason = limitError;
    return false;
  }
  ManifestReader reader(handler, split, depends);
  try {
    if (reader.Read(text)) return true;
  } catch (const std::exception& e) {
    if (reason) *reason = e.what();
    return false;
  }
  if (reason) *reason = reader.Reason();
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
      (name == "ext" ? e.ext : e.code) = v.get_ref<const std::string&>();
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
      [&records](std::string_view subPath, std::string_view fileName, std::string_view ext, std::string_view code,
                 uint32_t size, uint8_t, const std::optional<std::vector<uint8_t>>&, AssetMark mark) { AddAssetInfo(records, subPath, fileName, ext, code, size, 0, std::nullopt, mark); },
      reason);
}

void AssetHelper::AddAssetInfo(AssetDataTable& table, std::string_view subPath, std::string_view fileName,
                               std::string_view ext, std::string_view code, uint32_t size, uint8_t priority,
                               const std::optional<std::vector<uint8_t>>& flags, AssetMark mark) {
  auto [it, added] = table.try_emplace(std::string(fileName));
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

void AssetHelper::AddAssetInfo(RecordList& list, std::string_view subPath, std::string_view fileName,
                               std::string_view ext, std::string_view code, uint32_t size, uint8_t priority,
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
