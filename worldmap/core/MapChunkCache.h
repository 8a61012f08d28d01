// The visible-chunk set of one layer or drawer, over two refresh passes.
// One pass: Prepare, AddChunk for every chunk visible now, UnloadChunks (or
// the next Prepare). The two maps swap roles each pass and keep their
// storage, so a pass allocates nothing once the set has grown. The cache
// only refers to its chunks; the caller owns them.
#pragma once

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Lumora::GameFramework {

// Chunks by id in the order they were entered.
template <typename T>
class MapChunkMap {
 public:
  using Entry = std::pair<int32_t, T>;
  bool Contains(int32_t id) const { return m_index.contains(id); }
  const T* Find(int32_t id) const {
    auto it = m_index.find(id);
    return it == m_index.end() ? nullptr : &m_entries[it->second].second;
  }
  void Add(int32_t id, T chunk) {
    m_index.emplace(id, m_entries.size());
    m_entries.emplace_back(id, std::move(chunk));
  }
  void Clear() {
    m_index.clear();
    m_entries.clear();
  }
  size_t size() const { return m_entries.size(); }
  bool empty() const { return m_entries.empty(); }
  auto begin() const { return m_entries.begin(); }
  auto end() const { return m_entries.end(); }

 private:
  std::vector<Entry> m_entries;
  std::unordered_map<int32_t, size_t> m_index;
};

template <typename T>
class MapChunkCache {
 public:
  using AddChunkHandle = std::function<void(T)>;
  using RemoveChunkHandle = std::function<void(T)>;

  MapChunkCache(AddChunkHandle onAddChunk, RemoveChunkHandle onRemoveChunk)
      : m_onAddChunk(std::move(onAddChunk)), m_onRemoveChunk(std::move(onRemoveChunk)) {}

  // Ends the last pass, then the chunks visible so far become the previous pass.
  void Prepare() {
    UnloadChunks();
    std::swap(m_chunks, m_lastChunks);
  }

  // The add callback only for a chunk in neither pass: one visible in the
  // previous pass is carried over silently.
  void AddChunk(int32_t id, T chunk) {
    if (!HasChunk(id) && m_onAddChunk) m_onAddChunk(chunk);
    if (!m_chunks.Contains(id)) m_chunks.Add(id, std::move(chunk));
  }

  // The remove callback for every chunk of the previous pass not carried
  // over, in the order it was entered; then the previous pass is empty.
  void UnloadChunks() {
    if (m_lastChunks.empty()) return;
    for (const auto& [id, chunk] : m_lastChunks) {
      if (!m_chunks.Contains(id) && m_onRemoveChunk) m_onRemoveChunk(chunk);
    }
    m_lastChunks.Clear();
  }

  bool HasChunk(int32_t id) const { return m_lastChunks.Contains(id) || m_chunks.Contains(id); }

  bool GetChunk(int32_t id, T& chunk) const {
    const T* found = m_chunks.Find(id);
    if (!found) found = m_lastChunks.Find(id);
    if (!found) return false;
    chunk = *found;
    return true;
  }

  // Every visible chunk gets the remove callback; both passes end empty.
  void Dispose() {
    Prepare();
    UnloadChunks();
  }

  const MapChunkMap<T>& Chunks() const { return m_chunks; }

 private:
  AddChunkHandle m_onAddChunk;
  RemoveChunkHandle m_onRemoveChunk;
  MapChunkMap<T> m_chunks;
  MapChunkMap<T> m_lastChunks;
};

}  // namespace Lumora::GameFramework
