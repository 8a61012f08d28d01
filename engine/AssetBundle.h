// Our asset bundle container: an optional prefix of N bytes (N derived from
// the bundle's name by the asset layer), a fixed header, an index of named
// entries and their bytes. Opened at an offset; entries are read on demand
// from the open file, so a bundle stays readable after its file was unlinked.
// A bundle opened from memory keeps the bytes and zeroes them when it closes,
// as they may be deciphered content that must not linger in freed memory.
// The layout is described in docs/asset-bundle-format.md.
//
// Index: AssetType, AssetBundleEntry, AssetBundleIndex (the pure reader),
// AssetBundle (an open bundle), AssetBundleBuilder (writes one), WipeBytes.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// What an entry's bytes are. Values are part of the file format.
enum class AssetType : uint8_t {
  Bytes = 0,      // opaque bytes
  Text = 1,       // UTF-8 text (Lua chunks, tables)
  Texture = 2,    // a PNG image
  DataAsset = 3,  // a data asset as JSON
  Template = 4,   // a template (object tree) as JSON
  Scene = 5,      // a scene as JSON
};
const char* AssetTypeName(AssetType type);

struct AssetBundleEntry {
  std::string name;  // lower-case base name, unique together with the type
  AssetType type = AssetType::Bytes;
  uint64_t offset = 0;  // from the start of the data section
  uint64_t size = 0;
};

// The header and index of a bundle, checked against the bytes that follow
// the header. Pure: used by the file reader, the memory reader and the fuzzer.
class AssetBundleIndex {
 public:
  static constexpr char kMagic[4] = {'C', 'H', 'A', 'B'};
  static constexpr uint16_t kFormatVersion = 1;
  static constexpr size_t kHeaderSize = 24;
  static constexpr size_t kMaxNameLength = 1024;

  // Reads the fixed header. `available` is the number of bytes from the header
  // on (the file size minus the prefix). On success gives the index size.
  static std::optional<uint32_t> ParseHeader(std::span<const uint8_t> header, uint64_t available,
                                             std::string* error = nullptr);
  // Header and index together (the header's index size bytes must follow it).
  static std::optional<AssetBundleIndex> Parse(std::span<const uint8_t> headerAndIndex, uint64_t available,
                                               std::string* error = nullptr);

  // Non-empty, at most kMaxNameLength bytes, no NUL, no "/" or "\", no ASCII upper case.
  static bool IsValidEntryName(std::string_view name);

  const std::vector<AssetBundleEntry>& Entries() const { return m_entries; }
  // Bytes from the header to the first data byte.
  uint64_t DataStart() const { return m_dataStart; }
  uint64_t DataSize() const { return m_dataSize; }

 private:
  std::vector<AssetBundleEntry> m_entries;
  uint64_t m_dataStart = 0;
  uint64_t m_dataSize = 0;
};

class AssetBundle {
 public:
  // Opens the bundle whose header begins `offset` bytes into the file. Null,
  // with the reason in *error, when the file is missing or malformed.
  static std::shared_ptr<AssetBundle> LoadFromFile(const std::string& path, uint64_t offset = 0,
                                                   std::string* error = nullptr);
  // The bundle takes the bytes; they are zeroed when it closes, and at once
  // when they do not open.
  static std::shared_ptr<AssetBundle> LoadFromMemory(std::vector<uint8_t> bytes, uint64_t offset = 0,
                                                     std::string* error = nullptr);
  ~AssetBundle();
  AssetBundle(const AssetBundle&) = delete;
  AssetBundle& operator=(const AssetBundle&) = delete;

  // The file name it was opened from (empty for memory).
  const std::string& Name() const { return m_name; }
  const std::vector<AssetBundleEntry>& Entries() const { return m_index.Entries(); }
  std::vector<std::string> GetAllAssetNames() const;
  bool Contains(std::string_view name) const { return Find(name) != nullptr; }
  // The first entry of that name (and type, when given).
  const AssetBundleEntry* Find(std::string_view name, std::optional<AssetType> type = std::nullopt) const;

  // The entry's bytes; none when absent, unloaded or unreadable.
  std::optional<std::vector<uint8_t>> LoadAsset(std::string_view name,
                                                std::optional<AssetType> type = std::nullopt) const;
  std::optional<std::vector<uint8_t>> Read(const AssetBundleEntry& entry) const;
  // Every entry with its bytes, in index order; none when any read fails.
  std::optional<std::vector<std::pair<AssetBundleEntry, std::vector<uint8_t>>>> LoadAllAssets() const;

  // Closes the bundle (zeroing the bytes of a memory bundle); reads fail
  // afterwards. The objects made from its entries belong to their loaders,
  // which destroy them when the flag asks.
  void Unload(bool unloadAllLoadedObjects);
  bool IsLoaded() const { return m_loaded; }

 private:
  AssetBundle() = default;

  std::string m_name;
  AssetBundleIndex m_index;
  int m_fd = -1;                  // file-backed bundles
  std::vector<uint8_t> m_memory;  // memory-backed bundles
  uint64_t m_dataBase = 0;        // position of the data section in the file or memory
  bool m_loaded = false;
};

// Writes bundles; entries come out sorted by name and type so that the same
// inputs always give the same bytes.
class AssetBundleBuilder {
 public:
  // False (and nothing added) for an invalid name or a repeated name and type.
  bool Add(std::string name, AssetType type, std::vector<uint8_t> bytes, std::string* error = nullptr);
  size_t Count() const { return m_items.size(); }
  // prefixLength zero bytes, then the header, the index and the data.
  std::vector<uint8_t> Build(size_t prefixLength = 0) const;
  bool WriteToFile(const std::string& path, size_t prefixLength = 0, std::string* error = nullptr) const;

 private:
  struct Item {
    AssetBundleEntry entry;
    std::vector<uint8_t> bytes;
  };
  std::vector<Item> m_items;
};

// Zeroes the bytes in a way the compiler keeps, then empties the vector and
// gives its memory back: for buffers that held deciphered content.
void WipeBytes(std::vector<uint8_t>& bytes);

}  // namespace engine
