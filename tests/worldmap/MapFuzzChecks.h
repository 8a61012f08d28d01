// What the map-file fuzz targets check, shared with their replay tests:
// any bytes through the setting, mask, item and terrain-chunk readers. The
// guarded reads never throw; nothing read outgrows the input (every element
// costs at least one byte of it); queries on what was read stay in range.
// A broken invariant traps.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>

#include "core/Debuger.h"
#include "engine/BinaryReader.h"
#include "engine/Log.h"
#include "worldmap/core/MapConfigHelper.h"
#include "worldmap/core/MapItemConfig.h"
#include "worldmap/core/MapSetting.h"

namespace map_fuzz {

using namespace Lumora::GameFramework;

[[noreturn]] inline void Fail() { __builtin_trap(); }

inline void Quiet() {
  engine::Logger::SetStderrEnabled(false);
  Debuger::LogLevel = Debuger::Level::DISABLE;
}

inline void Guarded(const uint8_t* data, size_t size, const MapConfigHelper::ReadHandler& handler) {
  auto reader = engine::BinaryReader::FromBytes(data, size);
  try {
    MapConfigHelper::ReadGuarded(reader, "fuzz", handler);
  } catch (...) {
    Fail();
  }
}

inline int CheckSetting(const uint8_t* data, size_t size) {
  MapSetting s(MapType::World);
  Guarded(data, size, [&](engine::BinaryReader& r) { MapConfigHelper::ReadSettingBody(s, r); });
  if (s.TerrainAreas.size() * 20 > size || s.ItemLayers.size() * 21 > size || s.LodSizes.size() * 4 > size) Fail();
  for (int layer = -1; layer <= 4; ++layer) {
    if (s.GetItemLayerSetting(layer) && static_cast<size_t>(layer) >= s.ItemLayers.size()) Fail();
  }
  const auto terrain = static_cast<int32_t>(s.GetTerrainType(3, 5));
  if (s.TerrainAreas.empty() && terrain != 3) Fail();
  int32_t zoomMin = 0, zoomMax = 0;
  for (int lod = 0; lod <= static_cast<int>(s.LodSizes.size()); ++lod) s.GetZoomRangeFromLodRange(lod, lod + 1, zoomMin, zoomMax);
  return 0;
}

// The first byte is the map width (0 to 255), the rest the mask file.
inline int CheckMask(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  MapSetting s(MapType::World);
  s.width = data[0];
  MapItemConfig config(s);
  Guarded(data + 1, size - 1, [&](engine::BinaryReader& r) { MapConfigHelper::ReadMaskBody(config, r); });
  const size_t expected = static_cast<size_t>(s.width) * static_cast<size_t>(s.width) / 2;
  if (!config.Masks.empty() && config.Masks.size() != expected) Fail();
  // What the file held, then zeros.
  if (config.Masks.size() == expected && size >= 5) {
    const size_t held = std::min(expected, size - 5);
    if (held > 0 && std::memcmp(config.Masks.data(), data + 5, held) != 0) Fail();
    for (size_t i = held; i < expected; ++i) {
      if (config.Masks[i] != 0) Fail();
    }
  }
  for (int z = -1; z <= s.width; ++z) {
    for (int x = -1; x <= s.width; x += 7) {
      const int a = config.GetGridMask(x, z, true);
      const int b = config.GetGridMask(x, z, false);
      if (a < 0 || a > 15 || b < 0 || b > 15) Fail();
    }
  }
  return 0;
}

// The first byte picks the layer settings (none, or four of chunk width 1 to
// 16 and 1 to 16 chunks a row), the rest is the item file.
inline int CheckItem(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  MapSetting s(MapType::World);
  s.width = 64;
  if (data[0] & 1) {
    for (int i = 0; i < 4; ++i) {
      MapItemLayerSetting layer;
      layer.ChunkWidth = 1 + ((data[0] >> 1) & 15);
      layer.ChunkCount = 1 + (data[0] >> 5);
      s.ItemLayers.push_back(layer);
    }
  }
  MapItemConfig config(s);
  Guarded(data + 1, size - 1, [&](engine::BinaryReader& r) { MapConfigHelper::ReadItemBody(config, r); });
  size_t chunks = 0;
  for (int layer = 0; layer < 4; ++layer) chunks += config.Chunks(static_cast<MapItemLayerType>(layer)).size();
  if (config.PrefabCodes.size() * 4 > size || config.Trees.size() * 20 > size || config.Forests.size() * 5 > size ||
      config.ItemAttaches.size() * 5 > size || config.ItemScales.size() * 5 > size || chunks * 8 > size) {
    Fail();
  }
  for (const auto& [key, items] : config.ItemAttaches) {
    if (items.size() * 13 > size) Fail();
  }
  for (int key = 0; key < 256; ++key) {
    const int32_t code = config.GetPrefabCode(static_cast<uint8_t>(key));
    if ((key == 0 || static_cast<size_t>(key) > config.PrefabCodes.size()) && code != 0) Fail();
  }
  return 0;
}

// The first four bytes are the block position (little-endian), the rest the
// terrain file. Failures reach the caller, as the chunk's caller sees them.
inline int CheckTerrainChunk(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  int32_t position;
  std::memcpy(&position, data, 4);
  auto reader = engine::BinaryReader::FromBytes(data + 4, size - 4);
  MapItemChunkConfig block;
  try {
    MapConfigHelper::ReadTerrainChunk(block, reader, position);
  } catch (const std::exception&) {
  }
  if (block.Items.size() * 5 > size || block.Simples.size() * 3 > size || block.Trees.size() * 3 > size ||
      block.Forests.size() * 3 > size) {
    Fail();
  }
  return 0;
}

}  // namespace map_fuzz
