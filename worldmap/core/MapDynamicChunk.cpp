#include "worldmap/core/MapDynamicChunk.h"

#include "core/Helper.h"

namespace Lumora::GameFramework {

std::vector<IMapDynamicItem*> MapDynamicChunk::ms_keys;
int MapDynamicChunk::ms_depth = 0;

bool MapDynamicChunk::AddItem(IMapDynamicItem* item) {
  if (!item || m_items.contains(item)) return false;
  if (m_isShow) item->Increment();
  m_items.insert(item);
  return true;
}

bool MapDynamicChunk::RemoveItem(IMapDynamicItem* item) {
  auto it = m_items.find(item);
  if (it == m_items.end()) return false;
  // Out first: an object told its last count may remove itself everywhere.
  m_items.erase(it);
  if (m_isShow) item->Decrement();
  return true;
}

template <typename Tell>
void MapDynamicChunk::TellAll(Tell tell) {
  std::vector<IMapDynamicItem*> local;
  std::vector<IMapDynamicItem*>& keys = ms_depth == 0 ? ms_keys : local;
  ++ms_depth;
  const int count = Helper::CopyToKeyBuffer(m_items, keys);
  const uint32_t generation = m_generation;
  const bool shown = m_isShow;
  // Once the chunk went back to the pool or changed its state, the rest is
  // not its to tell.
  for (int i = 0; i < count && generation == m_generation && shown == m_isShow; ++i) {
    if (m_items.contains(keys[static_cast<size_t>(i)])) tell(keys[static_cast<size_t>(i)]);
  }
  --ms_depth;
}

void MapDynamicChunk::Show(MapItemLayerBase* /*layer*/) {
  if (m_isShow) return;
  m_isShow = true;
  TellAll([](IMapDynamicItem* item) { item->Increment(); });
}

void MapDynamicChunk::Hide(MapItemLayerBase* /*layer*/) {
  if (!m_isShow) return;
  m_isShow = false;
  TellAll([](IMapDynamicItem* item) { item->Decrement(); });
}

void MapDynamicChunk::Reset() {
  m_isShow = false;
  m_items.clear();
  ++m_generation;
}

}  // namespace Lumora::GameFramework
