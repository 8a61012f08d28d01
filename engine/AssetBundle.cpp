#include "engine/AssetBundle.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>

#include <fmt/format.h>

namespace engine {

namespace {

// name length (2), type (1), reserved (1), offset (8), size (8), then the name.
constexpr size_t kRecordFixed = 20;
constexpr uint32_t kMaxEntries = 1u << 20;

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

uint16_t Read16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Read32(const uint8_t* p) {
  return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}
uint64_t Read64(const uint8_t* p) { return uint64_t{Read32(p)} | (uint64_t{Read32(p + 4)} << 32); }

void Put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Put64(std::vector<uint8_t>& out, uint64_t v) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

bool IsKnownType(uint8_t tag) { return tag <= static_cast<uint8_t>(AssetType::Scene); }

// pread until done; false on a short read or an error.
bool ReadAt(int fd, uint64_t position, uint8_t* out, size_t size) {
  while (size > 0) {
    const ssize_t n = ::pread(fd, out, size, static_cast<off_t>(position));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    out += n;
    size -= static_cast<size_t>(n);
    position += static_cast<uint64_t>(n);
  }
  return true;
}

}  // namespace

const char* AssetTypeName(AssetType type) {
  switch (type) {
    case AssetType::Bytes: return "Bytes";
    case AssetType::Text: return "Text";
    case AssetType::Texture: return "Texture";
    case AssetType::DataAsset: return "DataAsset";
    case AssetType::Template: return "Template";
    case AssetType::Scene: return "Scene";
  }
  return "Unknown";
}

// ---------------------------------------------------------------------------
// AssetBundleIndex

bool AssetBundleIndex::IsValidEntryName(std::string_view name) {
  if (name.empty() || name.size() > kMaxNameLength) return false;
  for (char c : name) {
    if (c == '\0' || c == '/' || c == '\\' || (c >= 'A' && c <= 'Z')) return false;
  }
  return true;
}

std::optional<uint32_t> AssetBundleIndex::ParseHeader(std::span<const uint8_t> header, uint64_t available,
                                                      std::string* error) {
  if (header.size() < kHeaderSize || available < kHeaderSize) {
    SetError(error, "file too short for a bundle header");
    return std::nullopt;
  }
  const uint8_t* p = header.data();
  if (std::memcmp(p, kMagic, sizeof(kMagic)) != 0) {
    SetError(error, "not a bundle (bad magic)");
    return std::nullopt;
  }
  const uint16_t version = Read16(p + 4);
  if (version != kFormatVersion) {
    SetError(error, fmt::format("unsupported bundle format version {}", version));
    return std::nullopt;
  }
  if (Read16(p + 6) != 0) {
    SetError(error, "unknown bundle flags");
    return std::nullopt;
  }
  const uint32_t count = Read32(p + 8);
  const uint32_t indexSize = Read32(p + 12);
  const uint64_t dataSize = Read64(p + 16);
  if (count > kMaxEntries || uint64_t{count} * kRecordFixed > indexSize) {
    SetError(error, "bundle index too small for its entry count");
    return std::nullopt;
  }
  const uint64_t body = available - kHeaderSize;
  if (indexSize > body || dataSize > body - indexSize) {
    SetError(error, "bundle truncated");
    return std::nullopt;
  }
  return indexSize;
}

std::optional<AssetBundleIndex> AssetBundleIndex::Parse(std::span<const uint8_t> headerAndIndex, uint64_t available,
                                                        std::string* error) {
  const auto indexSize = ParseHeader(headerAndIndex, available, error);
  if (!indexSize) return std::nullopt;
  if (headerAndIndex.size() < kHeaderSize + *indexSize) {
    SetError(error, "bundle truncated");
    return std::nullopt;
  }
  const uint8_t* p = headerAndIndex.data();
  const uint32_t count = Read32(p + 8);
  AssetBundleIndex index;
  index.m_dataStart = kHeaderSize + uint64_t{*indexSize};
  index.m_dataSize = Read64(p + 16);
  index.m_entries.reserve(count);

  std::set<std::pair<std::string_view, uint8_t>> seen;
  size_t pos = kHeaderSize;
  const size_t end = kHeaderSize + *indexSize;
  for (uint32_t i = 0; i < count; ++i) {
    if (end - pos < kRecordFixed) {
      SetError(error, "bundle index truncated");
      return std::nullopt;
    }
    const uint16_t nameLength = Read16(p + pos);
    const uint8_t type = p[pos + 2];
    const uint8_t reserved = p[pos + 3];
    const uint64_t offset = Read64(p + pos + 4);
    const uint64_t size = Read64(p + pos + 12);
    pos += kRecordFixed;
    if (end - pos < nameLength) {
      SetError(error, "bundle index truncated");
      return std::nullopt;
    }
    std::string_view name(reinterpret_cast<const char*>(p + pos), nameLength);
    pos += nameLength;
    if (!IsValidEntryName(name)) {
      SetError(error, fmt::format("bundle entry {} has an invalid name", i));
      return std::nullopt;
    }
    if (!IsKnownType(type) || reserved != 0) {
      SetError(error, fmt::format("bundle entry \"{}\" has an unknown type", name));
      return std::nullopt;
    }
    if (offset > index.m_dataSize || size > index.m_dataSize - offset) {
      SetError(error, fmt::format("bundle entry \"{}\" lies outside the data", name));
      return std::nullopt;
    }
    if (!seen.emplace(name, type).second) {
      SetError(error, fmt::format("bundle entry \"{}\" appears twice", name));
      return std::nullopt;
    }
    index.m_entries.push_back({std::string(name), static_cast<AssetType>(type), offset, size});
  }
  if (pos != end) {
    SetError(error, "bundle index has trailing bytes");
    return std::nullopt;
  }
  return index;
}

// ---------------------------------------------------------------------------
// AssetBundle

AssetBundle::~AssetBundle() { Unload(false); }

std::shared_ptr<AssetBundle> AssetBundle::LoadFromFile(const std::string& path, uint64_t offset, std::string* error) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    SetError(error, fmt::format("cannot open {}: {}", path, std::strerror(errno)));
    return nullptr;
  }
  std::shared_ptr<AssetBundle> bundle(new AssetBundle());
  bundle->m_fd = fd;  // closed by the destructor on every failure below
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    SetError(error, fmt::format("{} is not a readable file", path));
    return nullptr;
  }
  const uint64_t fileSize = static_cast<uint64_t>(st.st_size);
  if (offset > fileSize) {
    SetError(error, "file too short for a bundle header");
    return nullptr;
  }
  const uint64_t available = fileSize - offset;
  std::vector<uint8_t> bytes(AssetBundleIndex::kHeaderSize);
  if (available < bytes.size() || !ReadAt(fd, offset, bytes.data(), bytes.size())) {
    SetError(error, "file too short for a bundle header");
    return nullptr;
  }
  const auto indexSize = AssetBundleIndex::ParseHeader(bytes, available, error);
  if (!indexSize) return nullptr;
  bytes.resize(AssetBundleIndex::kHeaderSize + *indexSize);
  if (!ReadAt(fd, offset + AssetBundleIndex::kHeaderSize, bytes.data() + AssetBundleIndex::kHeaderSize, *indexSize)) {
    SetError(error, "bundle truncated");
    return nullptr;
  }
  auto index = AssetBundleIndex::Parse(bytes, available, error);
  if (!index) return nullptr;
  bundle->m_index = std::move(*index);
  bundle->m_dataBase = offset + bundle->m_index.DataStart();
  bundle->m_name = std::filesystem::path(path).filename().string();
  bundle->m_loaded = true;
  return bundle;
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromMemory(std::vector<uint8_t> bytes, uint64_t offset,
                                                         std::string* error) {
  if (offset > bytes.size()) {
    SetError(error, "file too short for a bundle header");
    WipeBytes(bytes);
    return nullptr;
  }
  const std::span<const uint8_t> view(bytes.data() + offset, bytes.size() - offset);
  auto index = AssetBundleIndex::Parse(view, view.size(), error);
  if (!index) {
    WipeBytes(bytes);
    return nullptr;
  }
  std::shared_ptr<AssetBundle> bundle(new AssetBundle());
  bundle->m_index = std::move(*index);
  bundle->m_dataBase = offset + bundle->m_index.DataStart();
  bundle->m_memory = std::move(bytes);
  bundle->m_loaded = true;
  return bundle;
}

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
  std::vector<std::string> names;
  names.reserve(Entries().size());
  for (const auto& e : Entries()) names.push_back(e.name);
  return names;
}

const AssetBundleEntry* AssetBundle::Find(std::string_view name, std::optional<AssetType> type) const {
  for (const auto& e : Entries()) {
    if (e.name == name && (!type || e.type == *type)) return &e;
  }
  return nullptr;
}

std::optional<std::vector<uint8_t>> AssetBundle::Read(const AssetBundleEntry& entry) const {
  if (!m_loaded) return std::nullopt;
  std::vector<uint8_t> out(entry.size);
  if (m_fd >= 0) {
    if (!ReadAt(m_fd, m_dataBase + entry.offset, out.data(), out.size())) return std::nullopt;
  } else {
    std::copy_n(m_memory.begin() + static_cast<std::ptrdiff_t>(m_dataBase + entry.offset), entry.size, out.begin());
  }
  return out;
}

std::optional<std::vector<uint8_t>> AssetBundle::LoadAsset(std::string_view name, std::optional<AssetType> type) const {
  const AssetBundleEntry* entry = Find(name, type);
  if (!entry) return std::nullopt;
  return Read(*entry);
}

std::optional<std::vector<std::pair<AssetBundleEntry, std::vector<uint8_t>>>> AssetBundle::LoadAllAssets() const {
  std::vector<std::pair<AssetBundleEntry, std::vector<uint8_t>>> all;
  all.reserve(Entries().size());
  for (const auto& e : Entries()) {
    auto bytes = Read(e);
    if (!bytes) return std::nullopt;
    all.emplace_back(e, std::move(*bytes));
  }
  return all;
}

void AssetBundle::Unload(bool /*unloadAllLoadedObjects*/) {
  if (m_fd >= 0) {
    ::close(m_fd);
    m_fd = -1;
  }
  WipeBytes(m_memory);
  m_loaded = false;
}

// ---------------------------------------------------------------------------
// AssetBundleBuilder

bool AssetBundleBuilder::Add(std::string name, AssetType type, std::vector<uint8_t> bytes, std::string* error) {
  if (!AssetBundleIndex::IsValidEntryName(name)) {
    SetError(error, fmt::format("invalid entry name \"{}\" (lower-case base names only)", name));
    return false;
  }
  for (const auto& item : m_items) {
    if (item.entry.name == name && item.entry.type == type) {
      SetError(error, fmt::format("entry \"{}\" ({}) added twice", name, AssetTypeName(type)));
      return false;
    }
  }
  Item item;
  item.entry.name = std::move(name);
  item.entry.type = type;
  item.entry.size = bytes.size();
  item.bytes = std::move(bytes);
  m_items.push_back(std::move(item));
  return true;
}

std::vector<uint8_t> AssetBundleBuilder::Build(size_t prefixLength) const {
  std::vector<const Item*> sorted;
  for (const auto& item : m_items) sorted.push_back(&item);
  std::sort(sorted.begin(), sorted.end(), [](const Item* a, const Item* b) {
    if (a->entry.name != b->entry.name) return a->entry.name < b->entry.name;
    return a->entry.type < b->entry.type;
  });

  std::vector<uint8_t> index;
  uint64_t dataSize = 0;
  for (const Item* item : sorted) {
    Put16(index, static_cast<uint16_t>(item->entry.name.size()));
    index.push_back(static_cast<uint8_t>(item->entry.type));
    index.push_back(0);
    Put64(index, dataSize);
    Put64(index, item->bytes.size());
    index.insert(index.end(), item->entry.name.begin(), item->entry.name.end());
    dataSize += item->bytes.size();
  }

  std::vector<uint8_t> out(prefixLength, 0);
  out.insert(out.end(), std::begin(AssetBundleIndex::kMagic), std::end(AssetBundleIndex::kMagic));
  Put16(out, AssetBundleIndex::kFormatVersion);
  Put16(out, 0);
  Put32(out, static_cast<uint32_t>(sorted.size()));
  Put32(out, static_cast<uint32_t>(index.size()));
  Put64(out, dataSize);
  out.insert(out.end(), index.begin(), index.end());
  for (const Item* item : sorted) out.insert(out.end(), item->bytes.begin(), item->bytes.end());
  return out;
}

bool AssetBundleBuilder::WriteToFile(const std::string& path, size_t prefixLength, std::string* error) const {
  const std::vector<uint8_t> bytes = Build(prefixLength);
  std::error_code ec;
  const auto parent = std::filesystem::path(path).parent_path();
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) {
    SetError(error, fmt::format("cannot write {}", path));
    return false;
  }
  return true;
}

// ---------------------------------------------------------------------------
// WipeBytes

void WipeBytes(std::vector<uint8_t>& bytes) {
  if (!bytes.empty()) explicit_bzero(bytes.data(), bytes.size());
  bytes.clear();
  bytes.shrink_to_fit();
}

}  // namespace engine
