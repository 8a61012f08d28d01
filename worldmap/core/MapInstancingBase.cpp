/*
 * Keeps the map's visible chunks of items and draws them as instanced batches. Adding, removing or
 * rescaling only changes the chunk tables and sets m_dirty; the next Draw retires faded-out
 * chunks, rebuilds the batches through the derived class's hooks if needed, and draws them.
 * Removed chunks are parked by id in m_chunkPool, so a returning chunk brings its items and fade
 * values back. Init must come before chunks are added, since it supplies the layer that loads
 * items and the fade settings.
 */
#include "worldmap/core/MapInstancingBase.h"

#include <algorithm>

#include "core/ObjectPool.h"
#include "engine/Graphics.h"
#include "engine/Shader.h"
#include "engine/Time.h"

namespace Lumora::GameFramework {

using BatchData = MapInstancingBase::BatchGroup::BatchData;

int MapInstancingBase::ID_TIME() {
  // Looked up once, on the first call.
  static const int id = engine::Shader::PropertyToID("_Time");
  return id;
}

int MapInstancingBase::ID_OFFSET() {
  static const int id = engine::Shader::PropertyToID("_Offset");
  return id;
}

int MapInstancingBase::ID_FADE() {
  static const int id = engine::Shader::PropertyToID("_Fade");
  return id;
}

// --- BatchGroup -------------------------------------------------------------

MapInstancingBase::BatchGroup::BatchGroup(engine::Mesh* mesh, engine::Material* material)
    : m_material(material), m_mesh(mesh) {}

MapInstancingBase::BatchGroup::~BatchGroup() { Clear(); }

void MapInstancingBase::BatchGroup::SetMaterial(engine::Material* material) {
  // Fills an empty slot only; a material already present is kept.
  if (!m_material.Get()) m_material = material;
}

void MapInstancingBase::BatchGroup::Clear() {
  // The batch data goes back to a static pool shared by all groups, ready for the next rebuild.
  for (BatchData* data : m_datas) StaticObjectPool<BatchData>::Release(data);
  m_datas.clear();
  m_current = nullptr;
  m_index = 0;
}

void MapInstancingBase::BatchGroup::AddItem(const engine::Vector3& position, const engine::Quaternion& rotation,
                                            const engine::Vector3& scale, const engine::Vector4& offset,
                                            const engine::Vector4& fade) {
  // m_index counts the entries of the newest batch alone; a full batch stays in m_datas and a new
  // one is started.
  if (!m_current || m_index >= kBatchSize) {
    m_current = StaticObjectPool<BatchData>::Get();
    m_datas.push_back(m_current);
    m_index = 0;
  }
  const auto i = static_cast<size_t>(m_index);
  m_current->matrices[i] = engine::Matrix4x4::TRS(position, rotation, scale);
  m_current->offsets[i] = offset;
  m_current->fades[i] = fade;
  ++m_index;
}

void MapInstancingBase::BatchGroup::Draw() {
  for (size_t b = 0; b < m_datas.size(); ++b) {
    const BatchData* data = m_datas[b];
    // Only the last batch can be partly filled. With two full batches and 7 more items, the counts
    // are kBatchSize, kBatchSize and 7.
    const int count = b + 1 == m_datas.size() ? m_index : kBatchSize;
    // Both arrays are passed at full length whatever the count; entries past count belong to no
    // drawn instance.
    m_block.SetVectorArray(engine::Shader::IDToProperty(ID_OFFSET()), data->offsets.data(), kBatchSize);
    m_block.SetVectorArray(engine::Shader::IDToProperty(ID_FADE()), data->fades.data(), kBatchSize);
    engine::Graphics::DrawMeshInstanced(m_mesh.Get(), 0, m_material.Get(), data->matrices.data(), count, &m_block,
                                        engine::ShadowCastingMode::Off, false, 0);
  }
}

void MapInstancingBase::BatchGroup::ClearPool() { StaticObjectPool<BatchData>::Clear(); }

// --- MapInstancingBase ------------------------------------------------------

MapInstancingBase::MapInstancingBase() = default;

MapInstancingBase::~MapInstancingBase() = default;

void MapInstancingBase::ClearBatchPool() { BatchGroup::ClearPool(); }

void MapInstancingBase::FadeIn(engine::Vector4& fade, float now) {
  // x is the value the fade starts from, y the one it ends at, and z its start time.
  fade.x = 0.0f;
  fade.y = 1.0f;
  fade.z = now;
}

void MapInstancingBase::FadeOut(engine::Vector4& fade, float now) {
  fade.x = 1.0f;
  fade.y = 0.0f;
  fade.z = now;
}

void MapInstancingBase::Init(IInstancingItemManager* layer) {
  m_layer = layer;
  m_enableFade = layer->EnableFade();
  m_fadeSpeed = layer->FadeSpeed();
  // The length of a fade in seconds: a speed of 2 gives 0.5.
  m_fadeTime = 1.0f / m_fadeSpeed;
}

void MapInstancingBase::Dispose() {
  OnClearBatch();
  OnClearItemDatas();
  // Each recorded key was loaded once, so it is unloaded once. The layer must still be alive here;
  // the destructor itself does not unload anything.
  if (m_layer) {
    for (uint8_t key : m_resources) m_layer->UnloadItem(key);
  }
  m_resources.clear();
  m_chunks.clear();
  m_chunkPool.clear();
}

void MapInstancingBase::SetPosition(const engine::Vector3& position) {
  m_position = position;
  // The setters only mark the batches stale, so several changes before a Draw cost one rebuild.
  m_dirty = true;
}

void MapInstancingBase::SetScale(float scale) {
  m_scale = scale;
  m_dirty = true;
}

void MapInstancingBase::SetMaxScale(float scale) {
  m_maxScale = scale;
  m_dirty = true;
}

void MapInstancingBase::Draw() {
  // Must precede the dirty check: a chunk retired here sets m_dirty and so leaves the batches in
  // this same Draw.
  if (m_enableFade) CheckRemove();
  if (m_dirty) {
    RebuildBatches();
    m_dirty = false;
  }
  OnDrawBatch();
}

void MapInstancingBase::AddChunk(int32_t id, int32_t x, int32_t z, const std::vector<MapItemData>* items) {
  ChunkData* chunk = DoAddChunk(id, x, z, items);
  // A chunk re-added while fading out turns back to FadeIn, which makes CheckRemove pass over it.
  if (chunk->fade != FadeType::None) chunk->fade = FadeType::FadeIn;
}

// Looks among the live chunks, then the pooled ones, and only then makes a new chunk. In the first
// two cases the items argument is ignored.
MapInstancingBase::ChunkData* MapInstancingBase::DoAddChunk(int32_t id, int32_t x, int32_t z,
                                                           const std::vector<MapItemData>* items) {
  ChunkData* chunk = nullptr;
  if (auto it = m_chunks.find(id); it != m_chunks.end()) {
    chunk = it->second.get();
  } else if (auto pooled = m_chunkPool.find(id); pooled != m_chunkPool.end()) {
    // A pooled chunk keeps its own items and fades.
    chunk = pooled->second.get();
    m_chunks.emplace(id, std::move(pooled->second));
    m_chunkPool.erase(pooled);
  } else {
    static const std::vector<MapItemData> none;
    if (!items) items = &none;
    auto made = std::make_unique<ChunkData>();
    // Only the pointer is kept, so the caller's list must outlive the chunk, including its time in
    // the pool, and keep its size to match fades.
    made->items = items;
    made->fades.assign(items->size(), engine::Vector4::Zero());
    if (m_enableFade) {
      for (size_t i = 0; i < items->size(); ++i) {
        // An item whose hideScale is below the current scale starts with x at 1, as FadeOut leaves
        // it: scale 5 against hideScale 3 gives 1, against 8 gives 0.
        made->fades[i].x = m_scale > (*items)[i].hideScale ? 1.0f : 0.0f;
        made->fades[i].w = m_fadeSpeed;
      }
    }
    chunk = made.get();
    m_chunks.emplace(id, std::move(made));
    for (const MapItemData& item : *items) {
      if (m_resources.contains(item.key)) continue;
      engine::GameObject* prefab = m_layer ? m_layer->LoadItem(item.key) : nullptr;
      // Not recorded: the next new chunk with the key asks again.
      if (!prefab) continue;
      m_resources.insert(item.key);
      OnAddItemData(item.key, prefab);
    }
  }
  chunk->x = x;
  chunk->z = z;
  m_dirty = true;
  return chunk;
}

void MapInstancingBase::RemoveChunk(int32_t id) {
  // Without fading, the chunk is parked at once; with it, the chunk stays in m_chunks and is still
  // built into batches until its fade has run.
  if (!m_enableFade) {
    auto it = m_chunks.find(id);
    if (it == m_chunks.end()) return;
    m_chunkPool[id] = std::move(it->second);
    m_chunks.erase(it);
    m_dirty = true;
    return;
  }
  if (auto it = m_chunks.find(id); it != m_chunks.end()) {
    it->second->fade = FadeType::FadeOut;
    // The extra 0.1 s keeps the chunk slightly longer than its fade: with a fade of 0.5 s it
    // becomes removable after 0.6 s.
    it->second->removeTime = engine::Time::RealtimeSinceStartup() + m_fadeTime + 0.1f;
  }
  m_dirty = true;
}

void MapInstancingBase::CheckRemove() {
  const float now = engine::Time::RealtimeSinceStartup();
  // Runs at most once per fade time, so a chunk may outstay its removeTime by about one more
  // interval.
  if (now - m_lastCheckTime < m_fadeTime) return;
  m_lastCheckTime = now;
  m_keyForRemove.clear();
  for (const auto& [id, chunk] : m_chunks) {
    // The ids are collected first because erasing inside this loop would invalidate its iterator.
    if (chunk->fade == FadeType::FadeOut && chunk->removeTime < now) m_keyForRemove.push_back(id);
  }
  for (int32_t id : m_keyForRemove) {
    auto it = m_chunks.find(id);
    m_chunkPool[id] = std::move(it->second);
    m_chunks.erase(it);
    m_dirty = true;
  }
}

void MapInstancingBase::RebuildBatches() {
  ++m_rebuilds;
  OnClearBatch();
  // Fade start times use the shader's own clock, the y of _Time, whereas removal is timed by
  // RealtimeSinceStartup; the two values must not be mixed.
  const float now = engine::Shader::GetGlobalVector(engine::Shader::IDToProperty(ID_TIME())).y;
  for (auto& [id, chunk] : m_chunks) {
    const std::vector<MapItemData>& items = *chunk->items;
    // fades runs parallel to items, so one index serves both.
    for (size_t i = 0; i < items.size(); ++i) OnBuildItemBatch(*chunk, items[i], chunk->fades[i], now);
  }
}

}  // namespace Lumora::GameFramework
