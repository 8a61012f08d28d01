// Finds a map's configuration files ("setting", "mask", "item", "terrain"),
// copies them to persistent storage in asset-bundle mode, and reads them:
// a 4-byte version header, then the body, little-endian throughout.
//
// Reads are partial on damage: a short file, a malformed count (negative,
// or more elements than the bytes left can hold; nothing is allocated
// before that check), a duplicate key or a bad layer type ends the read
// there, keeps what was read, and logs one error line naming the file.
#pragma once

#include <cstdint>
#include <functional>
#include <istream>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/BinaryReader.h"
#include "worldmap/core/MapDefine.h"
#include "worldmap/core/MapTypes.h"

namespace Lumora::GameFramework {

class MapSetting;
class MapItemConfig;
class MapItemChunkConfig;

// A body that cannot be what it claims (a count, a key, a layer type).
class MapConfigFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class MapConfigHelper {
 public:
  struct HeaderData {
    uint8_t version = MapDefine::Version;  // the writer's; not checked
    uint8_t minVersion = 0;                // the oldest reader that can read the file
    uint8_t unused1 = 0;
    uint8_t unused2 = 0;

    void Read(engine::BinaryReader& reader);
    bool Supported() const { return MapDefine::Version >= minVersion; }
  };

  // Takes the reader positioned just after the header.
  using ReadHandler = std::function<void(engine::BinaryReader&)>;

  // Whether the entry component exists; the boot layer fills it in. Until
  // then (none), files are read from the configuration folder.
  static inline bool (*entryComponentExists)() = nullptr;

  // In asset-bundle mode, for a folder under "Assets/": the persistent copies
  // of the four files, in order.
  static void CopyConfigToPersistent(MapType mapType);
  // Helper::CopyToPersistent of "map_{0}_config_{1}": the persistent path,
  // empty when the content manifests do not know the file.
  static std::string CopyToPersistent(MapType mapType, const std::string& name);
  // The folder file, or in asset-bundle mode once the entry component exists
  // the persistent copy; none when the file is not there.
  static std::unique_ptr<std::istream> LoadFileStream(MapType mapType, const std::string& name);
  // The caller owns the stream and keeps it for later seeks.
  static std::unique_ptr<std::istream> LoadTerrainConfig(MapType mapType);
  // Opens the file, checks its header and runs the handler; a missing file
  // reads nothing silently, any failure is logged once and ends the read.
  static void OpenForRead(MapType mapType, const std::string& fileName, const ReadHandler& handler);
  // The guarded part of OpenForRead over an open reader; label names the
  // file in the log line.
  static void ReadGuarded(engine::BinaryReader& reader, const std::string& label, const ReadHandler& handler);
  // Throws "文件版本不支持!!!" for a header this reader does not support.
  static void ReadAndCheckHeader(engine::BinaryReader& reader);

  static void ReadSetting(MapSetting& setting);
  static void ReadMaskData(MapItemConfig& config);
  static void ReadItemData(MapItemConfig& config);
  // The bodies, from just after the header; they throw on damage.
  static void ReadSettingBody(MapSetting& setting, engine::BinaryReader& reader);
  static void ReadMaskBody(MapItemConfig& config, engine::BinaryReader& reader);
  static void ReadItemBody(MapItemConfig& config, engine::BinaryReader& reader);
  // One chunk block at an absolute position. Not guarded: a damaged block
  // throws to the caller.
  static void ReadTerrainChunk(MapItemChunkConfig& config, engine::BinaryReader& reader, int32_t position);

  // Widths whose cell ids (x + width × z) fit in 32 bits.
  static constexpr int32_t kMaxWidth = 46340;
};

}  // namespace Lumora::GameFramework
