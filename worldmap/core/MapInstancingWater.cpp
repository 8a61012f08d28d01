/*
 * Draws water as instances of the one mesh the layer loads, grouped by the terrain type of each
 * tile's cell, since the material depends on it. Template meshes contribute nothing but a texture
 * rectangle per key. A group is made when its first tile turns up and then kept, emptied between
 * rebuilds, until Dispose.
 */
#include "worldmap/core/MapInstancingWater.h"

#include "engine/GameObject.h"
#include "engine/render/MeshFilter.h"

namespace Lumora::GameFramework {

void MapInstancingWater::Init(IInstancingItemManager* layer) {
  MapInstancingBase::Init(layer);
  m_mesh = layer->LoadWaterMesh();
}

void MapInstancingWater::Dispose() {
  if (m_layer) m_layer->UnloadWaterMesh();
  // The base clears the batches here, so the groups are dropped only afterwards.
  MapInstancingBase::Dispose();
  m_batchGroups.clear();
}

void MapInstancingWater::OnAddItemData(uint8_t key, engine::GameObject* prefab) {
  auto* filter = prefab->GetComponentInChildren<engine::MeshFilter>(true);
  const engine::Mesh* mesh = filter ? filter->sharedMesh() : nullptr;
  // Fewer than three points give no rectangle.
  if (!mesh || mesh->uv().size() < 3) return;
  const auto& uv = mesh->uv();
  // Point 0 is the lower left corner, point 1 gives the right edge and point 2 the top, a
  // different order from the tree sprites.
  m_datas[key] = engine::Vector4(uv[1].x - uv[0].x, uv[2].y - uv[0].y, uv[0].x, uv[0].y);
}

void MapInstancingWater::UpdateFade(const ChunkData& chunk, engine::Vector4& fade, float now) {
  // Testing the flag first keeps the start time of a fade already running; without it each rebuild
  // would start the fade again.
  if (chunk.fade == FadeType::FadeIn && fade.y < 0.5f) {
    FadeIn(fade, now);
  } else if (chunk.fade == FadeType::FadeOut && fade.x < 0.5f) {
    FadeOut(fade, now);
  }
}

void MapInstancingWater::OnBuildItemBatch(const ChunkData& chunk, const MapItemData& item, engine::Vector4& fade,
                                          float now) {
  auto it = m_datas.find(item.key);
  if (it == m_datas.end()) return;
  if (m_enableFade) UpdateFade(chunk, fade, now);
  // For water dx and dz are the tile's extent, not a fraction of a cell, so the position is the
  // whole cell: chunk.x 64 and item.x 5 give 69.
  const int32_t x = chunk.x + item.x;
  const int32_t z = chunk.z + item.z;
  const MapTerrainType ring = m_layer->GetTerrainType(x, z);
  auto& group = m_batchGroups[ring];
  if (!group) group = std::make_unique<BatchGroup>(m_mesh.Get(), m_layer->GetWaterMaterial(ring));
  // A negative extent mirrors the tile.
  group->AddItem(engine::Vector3(m_position.x + static_cast<float>(x), m_position.y, m_position.z + static_cast<float>(z)),
                 engine::Quaternion::Identity(),
                 engine::Vector3(static_cast<float>(item.dx), 1.0f, static_cast<float>(item.dz)), it->second, fade);
}

void MapInstancingWater::OnClearBatch() {
  for (auto& [ring, group] : m_batchGroups) group->Clear();
}

void MapInstancingWater::OnDrawBatch() {
  for (auto& [ring, group] : m_batchGroups) group->Draw();
}

}  // namespace Lumora::GameFramework
