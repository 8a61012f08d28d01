/*
 * Holds the parsed mask and item data of one map and answers lookups by cell, template key and
 * chunk id. Load fills the tables through MapConfigHelper, and the lookups then read them; item
 * chunks, decoded template names and the terrain reader are added on demand. Layers keep raw
 * pointers to the chunks owned here, so they have to let go of them before Dispose runs.
 */
#include "worldmap/core/MapItemConfig.h"

#include <limits>

#include "worldmap/core/MapConfigHelper.h"
#include "worldmap/core/MapHelper.h"
#include "worldmap/core/MapMaskCodeParser.h"

namespace Lumora::GameFramework {

void MapItemConfig::Load() {
  MapConfigHelper::ReadMaskData(*this);
  MapConfigHelper::ReadItemData(*this);
}

void MapItemConfig::Dispose() {
  Masks = {};
  PrefabCodes = {};
  Trees = {};
  ItemAttaches = {};
  m_prefabNames = {};
  for (auto& chunks : m_chunks) chunks.clear();
  if (m_reader) m_reader->Close();
  m_reader.reset();
}

// A failed open is not remembered: the next call tries the file again, until one succeeds or
// SetChunkReader supplies a reader.
engine::BinaryReader* MapItemConfig::ChunkReader() {
  if (!m_reader) {
    auto stream = MapConfigHelper::LoadTerrainConfig(m_setting->mapType);
    if (!stream) return nullptr;
    m_reader = std::make_unique<engine::BinaryReader>(std::move(stream));
  }
  return m_reader.get();
}

int32_t MapItemConfig::GetGridMask(int32_t x, int32_t z, bool needClamp) const {
  const int32_t id = MapHelper::GetChunkId(x, z, m_setting->width, needClamp);
  // An unclamped cell off the map, the last cell of an odd width, or no mask file at all.
  if (id < 0 || static_cast<size_t>(id / 2) >= Masks.size()) return 0;
  const uint8_t b = Masks[static_cast<size_t>(id / 2)];
  // Id 5 lies in byte 2 and, being odd, in its high nibble: for a byte of 0x3A it gives 3, while
  // id 4 gives 10.
  return (id & 1) ? (b >> 4) & 15 : b & 15;
}

int32_t MapItemConfig::GetGridIDByPos(int32_t gx, int32_t gz) const {
  return MapHelper::GetChunkId(gx, gz, m_setting->width, true);
}

int32_t MapItemConfig::GetPrefabCode(uint8_t key) const {
  // With three codes loaded, key 3 reads index 2 and key 4 gives 0.
  if (key == 0 || key > PrefabCodes.size()) return 0;
  return PrefabCodes[key - 1u];
}

MapItemType MapItemConfig::GetItemType(uint8_t key) const {
  return MapMaskCodeParserHelper::GetItemType(GetPrefabCode(key));
}

const std::string& MapItemConfig::GetPrefabNameByCode(int32_t prefabCode) {
  if (auto it = m_prefabNames.find(prefabCode); it != m_prefabNames.end()) return it->second;
  // Entries of an unordered_map stay in place when it grows, so the returned reference holds until
  // Dispose drops the cache.
  return m_prefabNames.emplace(prefabCode, MapMaskCodeParserHelper::GetPrefabName(prefabCode)).first->second;
}

float MapItemConfig::GetItemScale(uint8_t key) const {
  auto it = ItemScales.find(key);
  return it == ItemScales.end() ? std::numeric_limits<float>::max() : it->second;
}

bool MapItemConfig::FindAttachesInfo(uint8_t key, const std::vector<MapAttachesItemInfo>*& items) const {
  auto it = ItemAttaches.find(key);
  // The pointer leads into ItemAttaches itself and is good only as long as that entry stays.
  items = it == ItemAttaches.end() ? nullptr : &it->second;
  return items != nullptr;
}

// Tree keys count from 0, unlike template keys, so key 0 is the first record. A miss resets data,
// so the caller keeps no values from an earlier lookup.
bool MapItemConfig::FindTreeInfo(int32_t key, MapTreeInfo& data) const {
  if (key < 0 || static_cast<size_t>(key) >= Trees.size()) {
    data = {};
    return false;
  }
  data = Trees[static_cast<size_t>(key)];
  return true;
}

bool MapItemConfig::FindForestInfo(int32_t key, MapForestInfo& data) const {
  if (key < 0 || static_cast<size_t>(key) >= Forests.size()) {
    data = {};
    return false;
  }
  data = Forests[static_cast<size_t>(key)];
  return true;
}

bool MapItemConfig::FindItemChunk(MapItemLayerType layerType, int32_t id, MapItemChunk*& chunk) const {
  const auto& chunks = m_chunks[static_cast<size_t>(layerType)];
  auto it = chunks.find(id);
  chunk = it == chunks.end() ? nullptr : it->second.get();
  return chunk != nullptr;
}

MapItemChunk& MapItemConfig::GetItemChunk(MapItemLayerType layerType, int32_t id) {
  auto& chunks = m_chunks[static_cast<size_t>(layerType)];
  if (auto it = chunks.find(id); it != chunks.end()) return *it->second;
  const int32_t w = GetItemChunkWidth(layerType);
  int32_t cx = 0;
  int32_t cz = 0;
  MapHelper::GetChunkPos(id, GetItemChunkCount(layerType), cx, cz);
  // Ids of a damaged index may lie far off the map; their rectangles wrap instead of overflowing.
  const auto times = [](int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
  };
  // The chunk position times the width gives the cell rectangle: position (2, 3) with width 10
  // covers 10 by 10 cells from (20, 30).
  auto chunk = std::make_unique<MapItemChunk>(id, engine::RectInt(times(cx, w), times(cz, w), w, w));
  return *chunks.emplace(id, std::move(chunk)).first->second;
}

int32_t MapItemConfig::GetItemChunkWidth(MapItemLayerType layerType) const {
  const MapItemLayerSetting* layer = m_setting->GetItemLayerSetting(static_cast<int32_t>(layerType));
  return layer ? layer->ChunkWidth : m_setting->width;
}

int32_t MapItemConfig::GetItemChunkCount(MapItemLayerType layerType) const {
  const MapItemLayerSetting* layer = m_setting->GetItemLayerSetting(static_cast<int32_t>(layerType));
  return layer ? layer->ChunkCount : 1;
}

}  // namespace Lumora::GameFramework
