// A map layer of objects that move or appear at run time: they are sorted by
// position into square chunks, and the visible-chunk machinery of the item
// layers shows and hides those chunks around the camera. Every chunk
// coordinate in view gets a chunk, empty or not, so an object added later to
// a shown position is counted at once. Chunk ids do not repeat with the map.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "core/ObjectPool.h"
#include "engine/Vector.h"
#include "worldmap/core/IMapDynamicItem.h"
#include "worldmap/core/MapDynamicChunk.h"
#include "worldmap/core/MapItemLayerBase.h"

namespace Lumora::GameFramework {

class MapDynamicLayer final : public MapItemLayerBase {
 public:
  static constexpr int32_t ChunkRowCount = 65535;

  MapDynamicLayer() = default;
  ~MapDynamicLayer() override;

  // A map narrower than one chunk (width 0 without a setting) counts as one
  // chunk a row.
  void Init(int32_t width, int32_t chunkWidth, const engine::Vector2& showRange, bool focusMapOnly) override;
  // Every shown chunk is hidden; the chunks go.
  void Dispose() override;
  // Only within the show range: outside it the shown chunks stay as they are.
  void Refresh(const engine::Vector3& posCamera, bool force) override;
  void OnRemoveItemChunk(IMapItemChunk* chunk) override;
  bool FindChunk(int32_t cx, int32_t cz, int32_t& id, IMapItemChunk*& chunk) override;

  void Show() { RefreshChunks(); }
  void Hide();
  bool AddItem(IMapDynamicItem* item, const engine::Vector3& position);
  bool RemoveItem(IMapDynamicItem* item, const engine::Vector3& position);
  // False where no chunk is.
  bool InPositionVisible(const engine::Vector3& position);
  bool GetChunkFromPosition(const engine::Vector3& position, bool create, int32_t& id, MapDynamicChunk*& chunk);
  bool FindChunk(int32_t cx, int32_t cz, bool create, int32_t& id, MapDynamicChunk*& chunk);

  // Expires with the layer: objects that outlive it must not reach it.
  std::weak_ptr<const int> AliveToken() const { return m_alive; }
  int32_t MapLineFix() const { return m_mapLineFix; }
  size_t ChunkCount() const { return m_chunks.size(); }

 private:
  void Release(int32_t id);

  int32_t m_mapLineFix = 0;
  std::unordered_map<int32_t, std::unique_ptr<MapDynamicChunk>> m_chunks;
  ObjectPool<MapDynamicChunk> m_pool{nullptr, [](MapDynamicChunk& c) { c.Reset(); }};
  // Chunks emptied while the chunk cache still shows them, by their ids:
  // they go to the pool when the cache hides them.
  std::unordered_map<MapDynamicChunk*, int32_t> m_emptied;
  std::shared_ptr<const int> m_alive = std::make_shared<const int>(0);
};

}  // namespace Lumora::GameFramework
