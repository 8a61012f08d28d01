/*
 * Finds the chunks around the camera and keeps the cache in step with them, for static and dynamic
 * layers alike. Init creates the cache and its callbacks, and without a cache the refresh methods
 * do nothing. A refresh walks the visible rectangle, asks the derived class for each chunk and
 * gives it the offset of the map copy it appears in.
 */
#include "worldmap/core/MapItemLayerBase.h"

#include "worldmap/core/MapDefine.h"

namespace Lumora::GameFramework {
namespace {

int32_t FloorDiv(int64_t a, int64_t b) {
  if (b == 0) return 0;
  int64_t q = a / b;
  // Rounds down where C++ division rounds towards zero: -10 / 100 gives -1 instead of 0, so cells
  // just left of the map belong to copy -1.
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return static_cast<int32_t>(q);
}

}  // namespace

void MapItemLayerBase::Init(int32_t width, int32_t chunkWidth, const engine::Vector2& showRange, bool focusMapOnly) {
  m_width = width;
  m_chunkWidth = chunkWidth;
  m_showRange = showRange;
  m_focusMapOnly = focusMapOnly;
  m_itemChunkCache = std::make_unique<MapChunkCache<IMapItemChunk*>>(
      [this](IMapItemChunk* chunk) { OnAddItemChunk(chunk); },
      [this](IMapItemChunk* chunk) { OnRemoveItemChunk(chunk); });
}

void MapItemLayerBase::Dispose() {
  if (m_itemChunkCache) m_itemChunkCache->Dispose();
  m_itemChunkCache.reset();
}

void MapItemLayerBase::Refresh(const engine::Vector3& posCamera, bool /*force*/) { RefreshInner(posCamera); }

bool MapItemLayerBase::IsFocusMap(int32_t /*mx*/, int32_t /*mz*/) { return false; }

void MapItemLayerBase::RefreshInner(const engine::Vector3& posCamera) {
  if (!m_itemChunkCache) return;
  if (m_area.Check(posCamera, m_expandSize + MapDefine::CameraViewOffset, m_chunkWidth)) {
    RefreshChunks();
  } else {
    // Removals are worked off here, in refreshes where the rectangle stayed the same.
    m_itemChunkCache->UnloadChunks();
  }
}

void MapItemLayerBase::RefreshChunks() {
  if (!m_itemChunkCache) return;
  m_itemChunkCache->Prepare();
  // Out of range: nothing is added, so the next removal pass hides everything.
  if (OutsideShowRange()) return;
  for (int32_t cz = m_area.Top; cz <= m_area.Bottom; ++cz) {
    for (int32_t cx = m_area.Left; cx <= m_area.Right; ++cx) {
      int32_t id = -1;
      IMapItemChunk* chunk = nullptr;
      if (!FindChunk(cx, cz, id, chunk) || !chunk) continue;
      const int32_t mx = FloorDiv(static_cast<int64_t>(cx) * m_chunkWidth, m_width);
      const int32_t mz = FloorDiv(static_cast<int64_t>(cz) * m_chunkWidth, m_width);
      if (m_focusMapOnly && !IsFocusMap(mx, mz)) continue;
      // Set before AddChunk, so the offset is in place whenever the show callback runs. For a map
      // of 100 and chunks of 10, cx = -1 gives mx = -1 and an offset of -100.
      chunk->SetOffset(mx * m_width, mz * m_width);
      m_itemChunkCache->AddChunk(id, chunk);
    }
  }
}

bool MapItemLayerBase::CheckNeighborTreePosition(const engine::RectInt& area, int32_t ox, int32_t oz, float x,
                                                 float z) {
  if (area.width == 0 || area.height == 0) return true;
  const int32_t cx = area.x / area.width + ox;
  const int32_t cz = area.y / area.height + oz;
  int32_t id = -1;
  IMapItemChunk* chunk = nullptr;
  if (!FindChunk(cx, cz, id, chunk) || !chunk) return true;
  // Moves the tree into the neighbour's own coordinates: x = 11 in the chunk starting at 20 with
  // width 10 is x = 1 in the chunk starting at 30.
  return chunk->IsTreeCanVisible(static_cast<float>(area.x) + x - static_cast<float>(area.width * cx),
                                 static_cast<float>(area.y) + z - static_cast<float>(area.height * cz));
}

}  // namespace Lumora::GameFramework
