// One of a map's four static item layers: its chunks come from the item
// configuration; trees and water go to its instanced drawers (it is their
// owner), every other item to the manager's pooled scene objects.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/GameObject.h"
#include "worldmap/core/IInstancingItemManager.h"
#include "worldmap/core/MapInstancingBase.h"
#include "worldmap/core/MapItemData.h"
#include "worldmap/core/MapItemLayerBase.h"
#include "worldmap/core/MapTypes.h"

namespace Lumora::GameFramework {

class MapItemConfig;
class MapItemManager;

class MapItemLayer final : public MapItemLayerBase, public IInstancingItemManager {
 public:
  // Init with the map width and the layer's setting (without one: the
  // whole map as one chunk, show range (0, 0)).
  MapItemLayer(MapItemLayerType layerType, MapItemConfig& config, MapItemManager& itemManager);
  ~MapItemLayer() override;

  MapItemLayerType LayerType() const { return m_layerType; }
  MapItemConfig& Config() const { return *m_config; }

  // Always while the map wraps; otherwise inside the map but its last row and column.
  bool IsNeedShow(float x, float z) const;
  // From a chunk's Show and Hide.
  void AddItems(int32_t id, int32_t ox, int32_t oz, int32_t cx, int32_t cz, MapItemType itemType,
                const std::vector<MapItemData>& items);
  void RemoveItems(int32_t id, int32_t cx, int32_t cz, MapItemType itemType, const std::vector<MapItemData>& items);
  // None without instancing, for other types, and without create when none exists.
  MapInstancingBase* GetInstancing(MapItemType itemType, bool create);
  float GetMaxScale(MapItemType itemType) const;
  void ClearInstancing();
  void SetInstancingScale(float scale);
  void SetInstancingOffset(const engine::Vector3& offset);
  void DrawInstancing();
  std::string GetItemPath(uint8_t key) const;

  void Dispose() override;
  void SetScale(float scale) override;
  void SetRootOffset(const engine::Vector3& offset) override;
  void SetDirty() override { m_dirty = true; }
  void Refresh(const engine::Vector3& posCamera, bool force) override;
  bool IsFocusMap(int32_t mx, int32_t mz) override;
  bool FindChunk(int32_t cx, int32_t cz, int32_t& id, IMapItemChunk*& chunk) override;

  // The drawers' owner.
  bool EnableFade() const override;
  float FadeSpeed() const override;
  engine::GameObject* LoadItem(uint8_t key) override;
  void UnloadItem(uint8_t key) override;
  engine::Mesh* LoadWaterMesh() override;
  void UnloadWaterMesh() override;
  MapTerrainType GetTerrainType(int32_t x, int32_t z) override;
  engine::Material* GetWaterMaterial(MapTerrainType terrainType) override;
  bool IsGridVisible(float x, float z) override;

  const std::map<MapItemType, std::unique_ptr<MapInstancingBase>>& Instancing() const { return m_instancing; }

 private:
  std::string WaterMeshPath() const;

  MapItemLayerType m_layerType;
  MapItemConfig* m_config;
  MapItemManager* m_itemManager;
  std::map<MapItemType, std::unique_ptr<MapInstancingBase>> m_instancing;
  bool m_dirty = false;
  // One inactive instance per loaded template, which the drawers read.
  std::unordered_map<uint8_t, engine::Ref<engine::GameObject>> m_prototypes;
};

}  // namespace Lumora::GameFramework
