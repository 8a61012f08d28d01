// One entry of the garden's chunk directory: where its block lies in the
// "terrain" file, the cells it covers, and its records once loaded. Tree
// lookups index the records by local x + z × map width (the later record
// on a cell wins), built on the first lookup; without records they find
// nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/Rect.h"
#include "engine/Vector.h"
#include "garden/GardenChunkConfig.h"

namespace engine {
class BinaryReader;
}

namespace Lumora::GameFramework {

class GardenItemManager;

class GardenItemChunk {
 public:
  GardenItemChunk(int32_t id, int32_t position, engine::Vector2Int firstCell, engine::Vector2Int size,
                  int32_t mapWidth);

  int32_t ID() const { return m_id; }
  int32_t Position() const { return m_position; }
  void SetPosition(int32_t position) { m_position = position; }
  const engine::RectInt& Area() const { return m_area; }
  GardenChunkConfig* Config() const { return m_config.get(); }

  // Reads the block once, through the owner's "terrain" reader; later calls
  // read nothing. Without a reader the chunk has no records; a damaged block
  // is logged and keeps what was read.
  void Load(GardenItemManager& owner);
  void Load(engine::BinaryReader* reader);
  void Dispose();

  int32_t GetTreeLevel(int32_t px, int32_t pz);
  bool GetTreePosition(int32_t px, int32_t pz, float& x, float& z);
  bool GetTreeRandomOffsetPosition(int32_t px, int32_t pz, float& dx, float& dz);

 private:
  const GardenItemData* FindTree(int32_t px, int32_t pz);

  int32_t m_id = 0;
  int32_t m_position = 0;
  engine::RectInt m_area;
  std::unique_ptr<GardenChunkConfig> m_config;
  int32_t m_mapWidth = 0;
  std::unordered_map<int32_t, int32_t> m_treeIndexDict;
  bool m_treeIndexBuilt = false;
};

}  // namespace Lumora::GameFramework
