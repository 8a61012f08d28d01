/*
 * Answers cell, chunk, fog and item path queries from tables that Load fills through GardenHelper.
 * Load has to come first, because the line count it derives is what turns chunk coordinates into
 * ids. A cell query goes from cell to chunk coordinates, to an id, to a slot in Chunks. The
 * terrain reader and the path cache are built on demand, and Dispose drops both together with the
 * items and chunks.
 */
#include "garden/GardenConfig.h"

#include "core/Debuger.h"
#include "engine/BinaryReader.h"
#include "garden/GardenHelper.h"
#include "worldmap/core/MapConfigHelper.h"
#include "worldmap/core/MapHelper.h"

namespace Lumora::GameFramework {

GardenConfig::GardenConfig() = default;
GardenConfig::~GardenConfig() = default;

void GardenConfig::Load() {
  GardenHelper::LoadData(*this);
  // Counts whole chunks only: a MapWidth of 105 with a ChunkWidth of 20 gives 5, so cells 100 to
  // 104 belong to no chunk.
  m_lineCount = ChunkWidth > 0 ? MapWidth / ChunkWidth : 0;
}

engine::BinaryReader* GardenConfig::ChunkReader() {
  if (!m_readerTried) {
    // Set before the attempt, so a missing file is neither looked for nor logged again.
    m_readerTried = true;
    if (auto stream = MapConfigHelper::LoadTerrainConfig(MapType::Garden)) {
      m_reader = std::make_unique<engine::BinaryReader>(std::move(stream));
    } else {
      Debuger::LogError("Map configuration {0} is missing: the garden's chunks stay empty",
                        {engine::FormatArg(MapHelper::GetConfigFullFileName(MapType::Garden, "terrain"))});
    }
  }
  return m_reader.get();
}

void GardenConfig::Dispose() {
  if (m_reader) m_reader->Close();
  m_reader.reset();
  ItemDatas.clear();
  for (auto& chunk : Chunks) {
    if (chunk) chunk->Dispose();
  }
  Chunks.clear();
  m_paths.clear();
}

int32_t GardenConfig::GetChunkID(int32_t cx, int32_t cz) const {
  // Ids run row by row: with 5 chunks a line, (2, 3) gives 2 + 3 * 5 = 17. The -1 for a position
  // outside is refused by FindChunk, which then sets its result to null.
  if (cx < 0 || cz < 0 || cx >= m_lineCount || cz >= m_lineCount) return -1;
  return cx + cz * m_lineCount;
}

bool GardenConfig::FindChunk(int32_t id, GardenItemChunk*& chunk) const {
  if (id >= 0 && static_cast<size_t>(id) < Chunks.size()) {
    chunk = Chunks[static_cast<size_t>(id)].get();
    return chunk != nullptr;
  }
  chunk = nullptr;
  return false;
}

GardenItemChunk* GardenConfig::ChunkOfCell(int32_t x, int32_t z) const {
  if (ChunkWidth <= 0 || x < 0 || z < 0 || x >= MapWidth || z >= MapWidth) return nullptr;
  GardenItemChunk* chunk = nullptr;
  FindChunk(GetChunkID(x / ChunkWidth, z / ChunkWidth), chunk);
  return chunk;
}

std::string GardenConfig::GetPath(int32_t key) {
  if (key < 1 || static_cast<size_t>(key) > ItemDatas.size()) {
    if (m_badKeys.insert(key).second) {
      Debuger::LogError("Garden item key {0} is outside the item table of {1} entries",
                        {engine::FormatArg(key), engine::FormatArg(static_cast<int32_t>(ItemDatas.size()))});
    }
    return {};
  }
  const GardenItemConfig& item = ItemDatas[static_cast<size_t>(key - 1)];
  // Items that share a model share the path built for the first of them, whatever their itemType.
  if (auto it = m_paths.find(item.model); it != m_paths.end()) return it->second;
  std::string path = MapHelper::GetItemPrefabPath(MapType::Garden, item.itemType, item.model, false);
  m_paths.emplace(item.model, path);
  return path;
}

const std::vector<uint16_t>* GardenConfig::GetFogData(int32_t x, int32_t z) const {
  const auto id = static_cast<uint16_t>(static_cast<int64_t>(x) + static_cast<int64_t>(z) * MapWidth);
  auto it = Fogs.find(id);
  return it == Fogs.end() ? nullptr : &it->second;
}

const std::vector<uint16_t>* GardenConfig::GetAreasFogData(uint16_t key) const {
  auto it = AreasFogs.find(key);
  return it == AreasFogs.end() ? nullptr : &it->second;
}

bool GardenConfig::MaskBit(const std::vector<uint8_t>& mask, int64_t id) {
  if (id < 0) return false;
  // Id 13 is bit 5 of byte 1.
  const auto byte = static_cast<size_t>(id >> 3);
  return byte < mask.size() && (mask[byte] >> (id & 7) & 1) != 0;
}

bool GardenConfig::CellBit(const std::vector<uint8_t>& mask, int32_t x, int32_t z) const {
  // Tested per axis: with a width of 50, x = 50 on row 0 would otherwise read the bit of x = 0 on
  // row 1.
  if (x < 0 || z < 0 || x >= MapWidth || z >= MapWidth) return false;
  return MaskBit(mask, static_cast<int64_t>(x) + static_cast<int64_t>(z) * MapWidth);
}

}  // namespace Lumora::GameFramework
