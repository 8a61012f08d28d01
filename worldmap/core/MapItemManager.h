// The scene component that shows a map's static decoration around the
// camera: four item layers (Item, Surface, Item2, Item3, then any dynamic
// layers), the pooled scene objects of the items that are not drawn
// instanced, keyed per type by layer and cell, and the cells whose trees
// Lua hides. Its map controller calls Init once, Refresh every frame,
// SetScale on zoom, SetRootOffset with the floating origin, Dispose at the end.
// The configuration given to Init must outlive Dispose (destroying the
// component disposes it): hiding the chunks reads it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/Component.h"
#include "engine/Material.h"
#include "engine/Transform.h"
#include "engine/Vector.h"
#include "worldmap/core/MapItemData.h"
#include "worldmap/core/MapItemLayerBase.h"
#include "worldmap/core/MapResourceObject.h"
#include "worldmap/core/MapTypes.h"

namespace Lumora::GameFramework {

class MapItemConfig;
class MapItemLayer;

class MapItemManager : public engine::Behaviour {
 public:
  static constexpr int32_t kItemTypeCount = static_cast<int32_t>(MapItemType::Count);
  using ObjectMap = std::unordered_map<int32_t, std::unique_ptr<MapResourceObject>>;

  MapItemManager();
  ~MapItemManager() override;
  std::string TypeName() const override { return "MapItemManager"; }
  void Transfer(engine::Serializer& s) override;

  void Init(MapItemConfig& config);
  // Every frame, with the camera position in map cells.
  void Refresh(const engine::Vector3& posCamera);
  void SetScale(float scale);
  void SetRootOffset(const engine::Vector3& offset);
  // x and z wrap into the map.
  void SetItemVisible(int32_t x, int32_t z, bool visible);
  bool IsGridVisible(float x, float z) const;
  bool IsFocusMap(int32_t x, int32_t z) const { return x == m_focusMap[0] && z == m_focusMap[1]; }
  // The manager owns the layer from here on.
  void AddDynamicLayer(std::unique_ptr<MapItemLayerBase> layer);
  void AddItems(MapItemLayerType layerType, int32_t ox, int32_t oz, int32_t cx, int32_t cz,
                const std::vector<MapItemData>& items);
  void RemoveItems(MapItemLayerType layerType, int32_t cx, int32_t cz, const std::vector<MapItemData>& items);
  // Objects still fading out go back to the resource pool too.
  void Dispose();
  int32_t GetItemID(MapItemLayerType layerType, int32_t x, int32_t z) const;

  MapItemConfig* Config() const { return m_config; }
  bool UseInstancing() const { return m_useInstancing; }
  float Scale() const { return m_scale; }
  const std::vector<std::unique_ptr<MapItemLayerBase>>& Layers() const { return m_layers; }
  // The object maps, one per MapItemType; empty before Init.
  const ObjectMap* Items(MapItemType type) const;
  const std::unordered_set<int32_t>& HideGrids() const { return m_hideGrids; }

  // Scene settings.
  std::vector<engine::Ref<engine::Transform>> ItemNodes;   // by MapItemType
  std::vector<engine::Ref<engine::Material>> WaterMaterials;  // by MapTerrainType
  bool EnableInstancing = true;
  bool EnableFade = true;
  float FadeSpeed = 15.0f;
  bool EnableClamp = true;
  float GridVisibleExtend = 0.8f;

 protected:
  void OnDestroy() override;

 private:
  void CreateItem(MapItemLayerType layerType, uint8_t key, int32_t ox, int32_t oz, int32_t x, int32_t z, int8_t dx,
                  int8_t dz, float scale, float hideScale);
  void DeleteItem(MapItemLayerType layerType, uint8_t key, int32_t x, int32_t z, int8_t dx, int8_t dz);
  void UpdateItems();
  void UpdateWaterMaterial(engine::GameObject* instance, int32_t x, int32_t z);
  bool IsGridHidden(int32_t x, int32_t z) const;

  MapItemConfig* m_config = nullptr;
  std::array<int32_t, 2> m_focusMap{0, 0};
  std::vector<std::unique_ptr<MapItemLayerBase>> m_layers;
  std::vector<ObjectMap> m_items;
  std::unordered_set<int32_t> m_hideGrids;
  std::vector<int32_t> m_keysForDispose;
  float m_scale = 1.0f;
  bool m_useInstancing = false;
};

}  // namespace Lumora::GameFramework
