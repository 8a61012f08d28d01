// One chunk of one item layer. The first Show reads its block from the
// terrain file and builds its records: the explicit items, the trees
// attached to them, forest trees and bred trees, drawn from the engine's
// shared random generator seeded with the chunk's origin cell, so that a
// layout depends only on the configuration and on which neighbours were
// built first. Afterwards Show and Hide hand the same records to the layer.
// The item configuration makes one per chunk of its chunk index.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/Rect.h"
#include "worldmap/core/IMapItemChunk.h"
#include "worldmap/core/MapItemData.h"
#include "worldmap/core/MapItemRecords.h"
#include "worldmap/core/MapTypes.h"

namespace Lumora::GameFramework {

class MapItemLayer;

class MapItemChunk final : public IMapItemChunk {
 public:
  // Tree, Water and None (every other item); in the order they were made.
  struct ItemList {
    MapItemType type = MapItemType::None;
    std::vector<MapItemData> items;
  };

  MapItemChunk(int32_t id, const engine::RectInt& rect) : m_id(id), m_area(rect) {}
  MapItemChunk(const MapItemChunk&) = delete;
  MapItemChunk& operator=(const MapItemChunk&) = delete;

  int32_t Id() const { return m_id; }
  const engine::RectInt& Rect() const { return m_area; }
  bool IsInited() const { return m_inited; }
  const std::vector<ItemList>& Items() const { return m_items; }
  // The list of that type; none before it was made.
  const std::vector<MapItemData>* FindItems(MapItemType type) const;

  void Show(MapItemLayerBase* layer) override;
  void Hide(MapItemLayerBase* layer) override;
  void SetOffset(int32_t ox, int32_t oz) override { m_offset = {ox, oz}; }
  bool IsTreeCanVisible(float x, float z) override;

  // Builds the records once; a block that cannot be read logs one error
  // naming the layer and the chunk and leaves the chunk empty.
  void InitData(MapItemLayer& layer);
  // The spacing test of a new tree: this chunk's trees, then the neighbours
  // the position is near ((ox, 0), (0, oz), (ox, oz)), the first refusal refusing.
  bool CheckTreePosition(MapItemLayerBase& layer, float x, float z);

  // Absolute offset of the chunk's block in the terrain file.
  int32_t Position = 0;
  // The block, held only while the records are built.
  std::unique_ptr<MapItemChunkConfig> Config;

 private:
  void CreateItems(MapItemLayer& layer);
  void CreateTrees(MapItemLayer& layer);
  float GetRandomHideScale(MapItemLayer& layer, MapItemType itemType, uint8_t key);
  static float GetRandomHideScale(MapItemLayer& layer, MapItemType itemType);
  void CreateItem(MapItemType itemType, uint8_t key, uint8_t x, uint8_t z, int8_t dx, int8_t dz, float scale,
                  float hideScale);
  void CreateTree(uint8_t key, float px, float pz, float scale, float hideScale, MapItemType itemType);
  void CreateTree(MapItemLayer& layer, uint8_t key, float px, float pz, float scale);
  void CreateAttachesItems(MapItemLayer& layer, uint8_t key, uint8_t x, uint8_t z, int8_t dx, int8_t dz);
  void CreateForest(MapItemLayer& layer, int32_t key, uint8_t x, uint8_t z);
  void BreedTree(MapItemLayer& layer, int32_t key, uint8_t x, uint8_t z);
  int32_t GetGridMask(MapItemLayer& layer, float px, float pz) const;
  std::vector<MapItemData>& List(MapItemType type);

  int32_t m_id;
  bool m_inited = false;
  std::pair<int32_t, int32_t> m_offset{0, 0};
  engine::RectInt m_area;
  std::vector<ItemList> m_items;
};

}  // namespace Lumora::GameFramework
