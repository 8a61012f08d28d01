/*
 * Holds one chunk's records between Load and Dispose and answers tree lookups by map cell. The
 * three getters share FindTree, which turns a map cell into a key relative to the chunk's first
 * cell and looks it up in an index over the loaded trees. Load has to come first, since the
 * lookups don't trigger it.
 */
#include "garden/GardenItemChunk.h"

#include <climits>
#include <exception>
#include <string>

#include "core/Debuger.h"
#include "engine/BinaryReader.h"
#include "garden/GardenHelper.h"
#include "garden/GardenItemManager.h"
#include "worldmap/core/MapHelper.h"

namespace Lumora::GameFramework {

GardenItemChunk::GardenItemChunk(int32_t id, int32_t position, engine::Vector2Int firstCell, engine::Vector2Int size,
                                 int32_t mapWidth)
    : m_id(id), m_position(position), m_area(firstCell, size), m_mapWidth(mapWidth) {}

void GardenItemChunk::Load(GardenItemManager& owner) { Load(owner.ChunkReader()); }

void GardenItemChunk::Load(engine::BinaryReader* reader) {
  if (m_config) return;
  // Created before the reader is tested, so a missing reader or a failed read also counts as
  // loaded and isn't tried again until Dispose.
  m_config = std::make_unique<GardenChunkConfig>();
  if (!reader) return;
  try {
    GardenHelper::LoadData(*reader, m_position, *m_config);
  } catch (const std::exception& e) {
    Debuger::LogError("Map configuration map_garden_config_terrain: chunk {0}: {1}",
                      {engine::FormatArg(m_id), engine::FormatArg(e.what())});
  }
}

void GardenItemChunk::Dispose() {
  m_config.reset();
  // The index holds positions in the Trees list just freed, so it must go too; the first lookup
  // after a reload builds a new one.
  m_treeIndexDict.clear();
  m_treeIndexBuilt = false;
}

const GardenItemData* GardenItemChunk::FindTree(int32_t px, int32_t pz) {
  if (!m_config) return nullptr;
  const std::vector<GardenItemData>& trees = m_config->Trees;
  if (!m_treeIndexBuilt) {
    m_treeIndexBuilt = true;
    m_treeIndexDict.reserve(trees.size());
    for (size_t i = 0; i < trees.size(); ++i) {
      // With map width 150 and first cell (20, 40), a tree on cell (23, 45) is stored as 3, 5 and
      // gets key 753; the lookup below reaches the same number.
      const int32_t key = trees[i].x + trees[i].z * m_mapWidth;
      m_treeIndexDict[key] = static_cast<int32_t>(i);
    }
  }
  // In 64 bits: a cell far outside the chunk must not wrap onto a record.
  const int64_t key = static_cast<int64_t>(px) - m_area.x + (static_cast<int64_t>(pz) - m_area.y) * m_mapWidth;
  if (key < INT32_MIN || key > INT32_MAX) return nullptr;
  auto it = m_treeIndexDict.find(static_cast<int32_t>(key));
  // Points into the loaded records, so it is valid until Dispose.
  return it == m_treeIndexDict.end() ? nullptr : &trees[static_cast<size_t>(it->second)];
}

int32_t GardenItemChunk::GetTreeLevel(int32_t px, int32_t pz) {
  const GardenItemData* tree = FindTree(px, pz);
  return tree ? tree->level : 0;
}

bool GardenItemChunk::GetTreePosition(int32_t px, int32_t pz, float& x, float& z) {
  const GardenItemData* tree = FindTree(px, pz);
  if (!tree) {
    x = z = 0.0f;
    return false;
  }
  x = static_cast<float>(px) + MapHelper::DecimalToFloat(tree->dx);
  z = static_cast<float>(pz) + MapHelper::DecimalToFloat(tree->dz);
  return true;
}

bool GardenItemChunk::GetTreeRandomOffsetPosition(int32_t px, int32_t pz, float& dx, float& dz) {
  const GardenItemData* tree = FindTree(px, pz);
  if (!tree) {
    dx = dz = 0.0f;
    return false;
  }
  dx = MapHelper::DecimalToFloat(tree->dx);
  dz = MapHelper::DecimalToFloat(tree->dz);
  return true;
}

}  // namespace Lumora::GameFramework
