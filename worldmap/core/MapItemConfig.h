// A map's "mask" and "item" files in memory, the lazily opened reader of its
// "terrain" file, and one MapItemChunk per chunk of each item layer. Made by
// a map controller from its MapSetting (which must outlive it) and loaded once.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/BinaryReader.h"
#include "worldmap/core/MapItemChunk.h"
#include "worldmap/core/MapItemRecords.h"
#include "worldmap/core/MapSetting.h"
#include "worldmap/core/MapTypes.h"

namespace Lumora::GameFramework {

class MapItemConfig {
 public:
  explicit MapItemConfig(const MapSetting& setting) : m_setting(&setting) {}
  MapItemConfig(const MapItemConfig&) = delete;
  MapItemConfig& operator=(const MapItemConfig&) = delete;

  // The mask file, then the item file (which makes the chunks of its index).
  void Load();
  // Drops everything read and closes the terrain file.
  void Dispose();

  const MapSetting& Setting() const { return *m_setting; }
  // The terrain file's reader, opened on first use and kept until Dispose;
  // none while the file is missing.
  engine::BinaryReader* ChunkReader();
  // A reader over other bytes in place of the terrain file (fuzzing, tools).
  void SetChunkReader(std::unique_ptr<engine::BinaryReader> reader) { m_reader = std::move(reader); }

  // The cell's MapMaskType value; None for a cell the mask does not hold.
  int32_t GetGridMask(int32_t x, int32_t z, bool needClamp) const;
  int32_t GetGridIDByPos(int32_t gx, int32_t gz) const;
  // 0 for key 0 and keys above the template codes.
  int32_t GetPrefabCode(uint8_t key) const;
  MapItemType GetItemType(uint8_t key) const;
  // Decoded once per code and cached (empty for a code without an item type).
  const std::string& GetPrefabNameByCode(int32_t prefabCode);
  // The hide scale of a surface key; the largest finite float without one.
  float GetItemScale(uint8_t key) const;
  bool FindAttachesInfo(uint8_t key, const std::vector<MapAttachesItemInfo>*& items) const;
  bool FindTreeInfo(int32_t key, MapTreeInfo& data) const;
  bool FindForestInfo(int32_t key, MapForestInfo& data) const;
  bool FindItemChunk(MapItemLayerType layerType, int32_t id, MapItemChunk*& chunk) const;
  // The existing chunk, or a new one with its cell rectangle. The layer
  // type must be one of the four layers.
  MapItemChunk& GetItemChunk(MapItemLayerType layerType, int32_t id);
  // The layer's setting, or the whole map as one chunk when it has none.
  int32_t GetItemChunkWidth(MapItemLayerType layerType) const;
  int32_t GetItemChunkCount(MapItemLayerType layerType) const;
  const std::unordered_map<int32_t, std::unique_ptr<MapItemChunk>>& Chunks(MapItemLayerType layerType) const {
    return m_chunks[static_cast<size_t>(layerType)];
  }

  std::vector<uint8_t> Masks;  // two cells a byte, the even id in the low nibble
  std::vector<int32_t> PrefabCodes;
  std::vector<MapTreeInfo> Trees;
  std::vector<MapForestInfo> Forests;
  std::unordered_map<uint8_t, std::vector<MapAttachesItemInfo>> ItemAttaches;
  std::unordered_map<uint8_t, float> ItemScales;

 private:
  const MapSetting* m_setting;
  std::unique_ptr<engine::BinaryReader> m_reader;
  std::unordered_map<int32_t, std::string> m_prefabNames;
  std::array<std::unordered_map<int32_t, std::unique_ptr<MapItemChunk>>, 4> m_chunks;
};

}  // namespace Lumora::GameFramework
