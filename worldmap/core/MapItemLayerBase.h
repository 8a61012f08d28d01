// A layer of a map's decoration shown by chunk around the camera: the
// visible-chunk rectangle, the item scale and show range that gate it, the
// root offset, and the chunk cache whose callbacks show and hide chunks.
// MapItemLayer is the static one; the dynamic layers derive from it too.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/Rect.h"
#include "engine/Vector.h"
#include "worldmap/core/IMapItemChunk.h"
#include "worldmap/core/MapChunkCache.h"
#include "worldmap/core/MapRefreshArea.h"

namespace Lumora::GameFramework {

class MapItemLayerBase {
 public:
  MapItemLayerBase() = default;
  virtual ~MapItemLayerBase() = default;
  MapItemLayerBase(const MapItemLayerBase&) = delete;
  MapItemLayerBase& operator=(const MapItemLayerBase&) = delete;

  virtual void Init(int32_t width, int32_t chunkWidth, const engine::Vector2& showRange, bool focusMapOnly);
  // Every visible chunk is hidden; the cache goes.
  virtual void Dispose();
  virtual void SetScale(float scale) { m_scale = scale; }
  virtual void SetRootOffset(const engine::Vector3& offset) { m_offset = offset; }
  virtual void SetDirty() {}
  virtual void Refresh(const engine::Vector3& posCamera, bool force);
  virtual bool IsFocusMap(int32_t mx, int32_t mz);
  virtual void OnAddItemChunk(IMapItemChunk* chunk) { chunk->Show(this); }
  virtual void OnRemoveItemChunk(IMapItemChunk* chunk) { chunk->Hide(this); }
  virtual bool FindChunk(int32_t cx, int32_t cz, int32_t& id, IMapItemChunk*& chunk) = 0;

  void SetExpandSize(int32_t expandSize) { m_expandSize = expandSize; }
  // The chunk pass when the visible rectangle changed, else the removals
  // left over from the last pass.
  void RefreshInner(const engine::Vector3& posCamera);
  void RefreshChunks();
  // The neighbour (area's chunk + (ox, oz)) asked about a tree at (x, z) of
  // the chunk at area; a missing neighbour allows it.
  bool CheckNeighborTreePosition(const engine::RectInt& area, int32_t ox, int32_t oz, float x, float z);

  int32_t ChunkWidth() const { return m_chunkWidth; }
  int32_t Width() const { return m_width; }
  const engine::Vector2& ShowRange() const { return m_showRange; }
  bool FocusMapOnly() const { return m_focusMapOnly; }
  float ItemScale() const { return m_scale; }
  const engine::Vector3& RootOffset() const { return m_offset; }
  const MapRefreshArea& Area() const { return m_area; }
  MapChunkCache<IMapItemChunk*>* ChunkCache() const { return m_itemChunkCache.get(); }

 protected:
  bool OutsideShowRange() const { return m_scale < m_showRange.x || m_scale > m_showRange.y; }

  MapRefreshArea m_area;
  int32_t m_width = 0;
  int32_t m_chunkWidth = 0;
  int32_t m_expandSize = 0;
  engine::Vector2 m_showRange;
  bool m_focusMapOnly = false;
  float m_scale = 1.0f;
  engine::Vector3 m_offset;
  std::unique_ptr<MapChunkCache<IMapItemChunk*>> m_itemChunkCache;
};

}  // namespace Lumora::GameFramework
