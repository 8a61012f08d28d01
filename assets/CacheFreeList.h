// The ordered free list of a timed object cache: the entries whose count is
// 0, in the order they became free, each under a key of its own. Taking an
// entry off costs one dictionary removal; its key stays in the order until
// the next walk drops it. Main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

namespace Lumora::GameFramework {

class CacheObject;

class CacheFreeList {
 public:
  // Asked to release one entry; true when it did. force: regardless of the entry's age.
  using RemoveHandler = std::function<bool(CacheObject* item, bool force)>;

  explicit CacheFreeList(RemoveHandler onRemove) : m_onRemove(std::move(onRemove)) {}

  int Count() const { return static_cast<int>(m_dict.size()); }
  // Nothing when the entry is listed already; else it gets the next key and goes to the end.
  void Add(CacheObject* item);
  // The entry's key leaves the dictionary and its FreeKey becomes 0.
  void Remove(CacheObject* item);
  // Offers the entries, oldest first, to the handler. count 0: every entry,
  // without force; otherwise with force, stopping after count releases.
  void Walk(int count = 0);
  // Every listed entry's FreeKey becomes 0; keys start again from 1.
  void Clear();
  bool Contains(const CacheObject* item) const;

 private:
  std::unordered_map<uint32_t, CacheObject*> m_dict;
  std::vector<uint32_t> m_list;
  uint32_t m_key = 0;
  RemoveHandler m_onRemove;
};

}  // namespace Lumora::GameFramework
