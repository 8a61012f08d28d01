/*
 * Sorts run-time objects by position into pooled square chunks and lets the base layer's chunk
 * cache decide which of them are shown. Adding, removing and visibility queries all go from a
 * position to a chunk coordinate, then to a wrapped id, then to the entry in m_chunks. A chunk
 * that loses its last object returns to the pool at once when hidden; when shown, it waits in
 * m_emptied until the cache lets it go.
 */
#include "worldmap/core/MapDynamicLayer.h"

#include <cmath>
#include <limits>

#include "worldmap/core/MapHelper.h"

namespace Lumora::GameFramework {
namespace {

// Far positions saturate instead of overflowing the cast.
int32_t FloorToChunk(float v, int32_t chunkWidth) {
  // Floor, not a cast, keeps negative positions in their own chunk: −0.5 with width 40 gives −1,
  // where truncation would give 0.
  const double c = std::floor(static_cast<double>(v) / static_cast<double>(chunkWidth));
  // Written as a negated comparison so that NaN lands here too and never reaches the cast.
  if (!(c > static_cast<double>(std::numeric_limits<int32_t>::min()))) return std::numeric_limits<int32_t>::min() / 2;
  if (c >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max() / 2;
  return static_cast<int32_t>(c);
}

}  // namespace

MapDynamicLayer::~MapDynamicLayer() { Dispose(); }

void MapDynamicLayer::Init(int32_t width, int32_t chunkWidth, const engine::Vector2& showRange, bool focusMapOnly) {
  // A chunk is at least one cell wide, so positions always map to chunks.
  if (chunkWidth < 1) chunkWidth = 1;
  MapItemLayerBase::Init(width, chunkWidth, showRange, focusMapOnly);
  int32_t chunksPerRow = width / chunkWidth;
  if (chunksPerRow < 1) chunksPerRow = 1;
  // Half the spare id space, in chunks: width 1000 with chunks of 40 has 25 a row, so 65535 / 25 =
  // 2621, halved to 1310.
  m_mapLineFix = ChunkRowCount / chunksPerRow / 2;
}

void MapDynamicLayer::Dispose() {
  // The base goes first: hiding shown chunks can come back through OnRemoveItemChunk, which still
  // needs both maps.
  MapItemLayerBase::Dispose();
  m_emptied.clear();
  m_chunks.clear();
}

void MapDynamicLayer::Refresh(const engine::Vector3& posCamera, bool /*force*/) {
  if (OutsideShowRange()) return;
  RefreshInner(posCamera);
}

void MapDynamicLayer::Hide() {
  if (!m_itemChunkCache) return;
  m_itemChunkCache->Prepare();
  m_itemChunkCache->UnloadChunks();
}

void MapDynamicLayer::OnRemoveItemChunk(IMapItemChunk* chunk) {
  // Hide clears the shown flag before it tells the objects, so one that removes itself meanwhile
  // may release the chunk directly. The lookup in m_emptied must therefore come after it.
  chunk->Hide(this);
  auto* dynamic = static_cast<MapDynamicChunk*>(chunk);
  auto it = m_emptied.find(dynamic);
  if (it == m_emptied.end()) return;
  const int32_t id = it->second;
  m_emptied.erase(it);
  if (dynamic->ItemCount() == 0) Release(id);
}

bool MapDynamicLayer::FindChunk(int32_t cx, int32_t cz, int32_t& id, IMapItemChunk*& chunk) {
  MapDynamicChunk* found = nullptr;
  const bool ok = FindChunk(cx, cz, true, id, found);
  chunk = found;
  return ok;
}

bool MapDynamicLayer::FindChunk(int32_t cx, int32_t cz, bool create, int32_t& id, MapDynamicChunk*& chunk) {
  // The shift keeps chunks near the origin apart; the unsigned sum wraps like
  // the ids' own arithmetic.
  const auto shifted = [this](int32_t c) {
    return static_cast<int32_t>(static_cast<uint32_t>(c) + static_cast<uint32_t>(m_mapLineFix));
  };
  // Both coordinates wrap into 0 … 65534, so the largest id, 65535² − 1, still fits in 32 unsigned
  // bits and different wrapped cells never share an id. As int32_t it may be negative.
  id = MapHelper::GetChunkId(shifted(cx), shifted(cz), ChunkRowCount, true);
  chunk = nullptr;
  if (auto it = m_chunks.find(id); it != m_chunks.end()) {
    chunk = it->second.get();
    return true;
  }
  if (!create) return false;
  chunk = m_pool.Get();
  m_chunks.emplace(id, std::unique_ptr<MapDynamicChunk>(chunk));
  return true;
}

bool MapDynamicLayer::GetChunkFromPosition(const engine::Vector3& position, bool create, int32_t& id,
                                           MapDynamicChunk*& chunk) {
  const int32_t w = m_chunkWidth < 1 ? 1 : m_chunkWidth;
  return FindChunk(FloorToChunk(position.x, w), FloorToChunk(position.z, w), create, id, chunk);
}

bool MapDynamicLayer::AddItem(IMapDynamicItem* item, const engine::Vector3& position) {
  int32_t id = 0;
  MapDynamicChunk* chunk = nullptr;
  if (!GetChunkFromPosition(position, true, id, chunk)) return false;
  if (!chunk->AddItem(item)) return false;
  // A refilled chunk must leave the waiting list.
  m_emptied.erase(chunk);
  return true;
}

// The position must fall in the same chunk as the one given to AddItem; otherwise the object is
// not found and stays where it is.
bool MapDynamicLayer::RemoveItem(IMapDynamicItem* item, const engine::Vector3& position) {
  int32_t id = 0;
  MapDynamicChunk* chunk = nullptr;
  if (!GetChunkFromPosition(position, false, id, chunk)) return false;
  if (!chunk->RemoveItem(item)) return false;
  if (chunk->ItemCount() != 0) return true;
  // The chunk cache still holds a shown chunk: it goes when the cache hides it.
  if (chunk->IsShow()) {
    m_emptied[chunk] = id;
  } else {
    Release(id);
  }
  return true;
}

bool MapDynamicLayer::InPositionVisible(const engine::Vector3& position) {
  int32_t id = 0;
  MapDynamicChunk* chunk = nullptr;
  if (!GetChunkFromPosition(position, false, id, chunk)) return false;
  return chunk->IsShow();
}

void MapDynamicLayer::Release(int32_t id) {
  auto it = m_chunks.find(id);
  if (it == m_chunks.end()) return;
  // Ownership moves out before the erase, which would otherwise delete the chunk the pool is about
  // to take.
  MapDynamicChunk* chunk = it->second.release();
  m_chunks.erase(it);
  m_emptied.erase(chunk);
  m_pool.Release(chunk);
}

}  // namespace Lumora::GameFramework
