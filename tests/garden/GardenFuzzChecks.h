// What the garden-file fuzz targets check, shared with their replay tests:
// any bytes through the "item" reader and the chunk reader. The guarded
// reads never throw; nothing read outgrows the input (every element costs
// bytes of it); every query on what was read stays in range. A broken
// invariant traps.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/Debuger.h"
#include "engine/BinaryReader.h"
#include "engine/Log.h"
#include "garden/GardenConfig.h"
#include "garden/GardenHelper.h"
#include "garden/GardenItemChunk.h"
#include "worldmap/core/MapConfigHelper.h"

namespace garden_fuzz {

using namespace Lumora::GameFramework;

[[noreturn]] inline void Fail() { __builtin_trap(); }

inline void Quiet() {
  engine::Logger::SetStderrEnabled(false);
  Debuger::LogLevel = Debuger::Level::DISABLE;
}

// The "item" file: header and body.
inline int CheckItem(const uint8_t* data, size_t size) {
  GardenConfig config;
  auto reader = engine::BinaryReader::FromBytes(data, size);
  try {
    MapConfigHelper::ReadGuarded(reader, "fuzz", [&](engine::BinaryReader& r) { GardenHelper::LoadBody(config, r); });
  } catch (...) {
    Fail();
  }
  if (config.MapWidth < 0 || config.MapWidth > GardenHelper::kMaxMapWidth || config.ChunkWidth < 0) Fail();
  if (config.ItemDatas.size() * 5 > size || config.Chunks.size() * 8 > size) Fail();
  if (config.GridFogMask.size() > size || config.GridTreeMask.size() > size) Fail();
  if (config.Fogs.size() * 6 > size || config.AreasFogs.size() * 6 > size) Fail();
  const int32_t w = config.MapWidth;
  const int32_t line = config.ChunkWidth > 0 ? w / config.ChunkWidth : 0;
  for (int32_t key = -1; key <= static_cast<int32_t>(config.ItemDatas.size()) + 1; ++key) config.GetPath(key);
  for (int32_t z = -1; z <= w; z += (w > 8 ? w / 8 : 1)) {
    for (int32_t x = -1; x <= w; x += (w > 8 ? w / 8 : 1)) {
      if ((x < 0 || z < 0 || x >= w || z >= w) && (config.IsLayoutTree(x, z) || config.IsLayoutFog(x, z))) Fail();
      config.GetFogData(x, z);
      GardenItemChunk* chunk = config.ChunkOfCell(x, z);
      if (chunk && (chunk->GetTreeLevel(x, z) != 0)) Fail();  // nothing loaded
    }
  }
  for (int32_t cz = -1; cz <= line; ++cz) {
    for (int32_t cx = -1; cx <= line; ++cx) {
      const int32_t id = config.GetChunkID(cx, cz);
      if (id != -1 && (id < 0 || cx < 0 || cz < 0 || cx >= line || cz >= line)) Fail();
    }
  }
  GardenItemChunk* chunk = nullptr;
  if (config.FindChunk(static_cast<int32_t>(config.Chunks.size()), chunk) || chunk) Fail();
  return 0;
}

// A little-endian block position (4 bytes), then the "terrain" file.
inline int CheckChunk(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  int32_t position = 0;
  std::memcpy(&position, data, 4);
  auto reader = engine::BinaryReader::FromBytes(data + 4, size - 4);
  GardenItemChunk chunk(0, position, {0, 0}, {16, 16}, 16);
  chunk.Load(&reader);
  GardenChunkConfig* config = chunk.Config();
  if (!config) Fail();
  if ((config->Items.size() + config->Trees.size()) * 6 + config->Waters.size() * 5 > size) Fail();
  for (int32_t z = -1; z <= 256; z += 7) {
    for (int32_t x = -1; x <= 256; x += 7) {
      float a = 0, b = 0;
      const bool found = chunk.GetTreePosition(x, z, a, b);
      if (found != chunk.GetTreeRandomOffsetPosition(x, z, a, b)) Fail();
      if (!found && chunk.GetTreeLevel(x, z) != 0) Fail();
    }
  }
  chunk.Load(&reader);
  if (chunk.Config() != config) Fail();
  return 0;
}

}  // namespace garden_fuzz
