// One square of a dynamic layer: the objects whose positions fall in it, each
// once, keyed by the object itself. While the chunk is shown every object in
// it is counted by it.
#pragma once

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "worldmap/core/IMapDynamicItem.h"
#include "worldmap/core/IMapItemChunk.h"

namespace Lumora::GameFramework {

class MapDynamicChunk final : public IMapItemChunk {
 public:
  // False when the object is in the chunk already.
  bool AddItem(IMapDynamicItem* item);
  // False when the object is not in the chunk.
  bool RemoveItem(IMapDynamicItem* item);
  void Show(MapItemLayerBase* layer) override;
  void Hide(MapItemLayerBase* layer) override;
  void SetOffset(int32_t /*ox*/, int32_t /*oz*/) override {}
  bool IsTreeCanVisible(float /*x*/, float /*z*/) override { return true; }

  bool IsShow() const { return m_isShow; }
  int32_t ItemCount() const { return static_cast<int32_t>(m_items.size()); }
  bool Contains(IMapDynamicItem* item) const { return m_items.contains(item); }
  // Back to the pool: empty and hidden.
  void Reset();

 private:
  // Tells every object still in the chunk, from a copy of the keys: objects
  // may enter or leave chunks while they are told.
  template <typename Tell>
  void TellAll(Tell tell);

  bool m_isShow = false;
  std::unordered_set<IMapDynamicItem*> m_items;
  uint32_t m_generation = 0;
  // The key buffer shared by every chunk; a nested pass takes its own.
  static std::vector<IMapDynamicItem*> ms_keys;
  static int ms_depth;
};

}  // namespace Lumora::GameFramework
