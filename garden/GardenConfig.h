// The garden's loaded "item" file: map and chunk sizes, the item table, the
// chunk directory, the fog and tree cell masks (one bit a cell, least
// significant first) and the fog groups; and the owner of the "terrain"
// reader, opened on first use.
//
// A damaged file leaves what was read before the damage; every lookup is
// bounds-checked so that a partly read configuration answers safely.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "garden/GardenItemChunk.h"
#include "garden/GardenItemConfig.h"

namespace engine {
class BinaryReader;
}

namespace Lumora::GameFramework {

class GardenConfig {
 public:
  GardenConfig();
  ~GardenConfig();
  GardenConfig(const GardenConfig&) = delete;
  GardenConfig& operator=(const GardenConfig&) = delete;

  int32_t MapWidth = 0;
  int32_t ChunkWidth = 0;
  int32_t TreeFogSize = 0;
  std::vector<GardenItemConfig> ItemDatas;
  std::vector<std::unique_ptr<GardenItemChunk>> Chunks;
  std::vector<uint8_t> GridFogMask;
  std::vector<uint8_t> GridTreeMask;
  std::map<uint16_t, std::vector<uint16_t>> Fogs;
  std::map<uint16_t, std::vector<uint16_t>> AreasFogs;

  // Reads the "item" file; a missing file keeps the defaults.
  void Load();
  // The "terrain" reader, opened on the first call; null (logged once) when
  // the file is missing.
  engine::BinaryReader* ChunkReader();
  void Dispose();

  int32_t LineCount() const { return m_lineCount; }
  int32_t GetChunkID(int32_t cx, int32_t cz) const;
  bool FindChunk(int32_t id, GardenItemChunk*& chunk) const;
  // The chunk holding the map cell, or null.
  GardenItemChunk* ChunkOfCell(int32_t x, int32_t z) const;
  // The template path of an item key (from 1), cached by model name; empty
  // (logged once per key) for a key outside the table.
  std::string GetPath(int32_t key);
  const std::vector<uint16_t>* GetFogData(int32_t x, int32_t z) const;
  const std::vector<uint16_t>* GetAreasFogData(uint16_t key) const;

  // Whether the cell's bit is set; a cell outside the map or past the mask
  // reads as clear.
  bool IsLayoutTree(int32_t x, int32_t z) const { return CellBit(GridTreeMask, x, z); }
  bool IsLayoutFog(int32_t x, int32_t z) const { return CellBit(GridFogMask, x, z); }
  static bool MaskBit(const std::vector<uint8_t>& mask, int64_t id);

  // The cached paths, for tests.
  size_t PathCacheSize() const { return m_paths.size(); }

 private:
  bool CellBit(const std::vector<uint8_t>& mask, int32_t x, int32_t z) const;

  friend class GardenHelper;
  std::unique_ptr<engine::BinaryReader> m_reader;
  bool m_readerTried = false;
  int32_t m_lineCount = 0;
  std::unordered_map<std::string, std::string> m_paths;
  std::set<int32_t> m_badKeys;
};

}  // namespace Lumora::GameFramework
