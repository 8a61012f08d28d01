// Water tiles drawn instanced with one shared mesh, one batch group and
// material per terrain ring; they fade only with their chunk.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>

#include "engine/Vector.h"
#include "worldmap/core/MapInstancingBase.h"

namespace Lumora::GameFramework {

class MapInstancingWater final : public MapInstancingBase {
 public:
  void Init(IInstancingItemManager* layer) override;
  void Dispose() override;

  const std::unordered_map<uint8_t, engine::Vector4>& Datas() const { return m_datas; }
  const std::map<MapTerrainType, std::unique_ptr<BatchGroup>>& Groups() const { return m_batchGroups; }

 protected:
  void OnClearItemDatas() override { m_datas.clear(); }
  void OnAddItemData(uint8_t key, engine::GameObject* prefab) override;
  void OnBuildItemBatch(const ChunkData& chunk, const MapItemData& item, engine::Vector4& fade, float now) override;
  void OnClearBatch() override;
  void OnDrawBatch() override;

 private:
  void UpdateFade(const ChunkData& chunk, engine::Vector4& fade, float now);

  engine::Ref<engine::Mesh> m_mesh;
  std::unordered_map<uint8_t, engine::Vector4> m_datas;  // the template mesh's texture rectangle
  std::map<MapTerrainType, std::unique_ptr<BatchGroup>> m_batchGroups;
};

}  // namespace Lumora::GameFramework
