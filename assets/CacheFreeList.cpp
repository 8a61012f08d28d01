#include "assets/CacheFreeList.h"

#include "assets/CacheObject.h"

namespace Lumora::GameFramework {

void CacheFreeList::Add(CacheObject* item) {
  if (item->FreeKey() != 0 && m_dict.count(item->FreeKey()) != 0) return;
  const uint32_t key = ++m_key;
  item->SetFreeKey(key);
  m_dict.emplace(key, item);
  m_list.push_back(key);
}

void CacheFreeList::Remove(CacheObject* item) {
  m_dict.erase(item->FreeKey());
  item->SetFreeKey(0);
}

bool CacheFreeList::Contains(const CacheObject* item) const {
  auto it = m_dict.find(item->FreeKey());
  return it != m_dict.end() && it->second == item;
}

void CacheFreeList::Walk(int count) {
  const bool force = count != 0;
  std::vector<uint32_t> order;
  order.swap(m_list);  // entries freed by the handler's releases queue up in m_list meanwhile
  std::vector<uint32_t> kept;
  kept.reserve(order.size());
  int released = 0;
  size_t i = 0;
  for (; i < order.size(); ++i) {
    const uint32_t key = order[i];
    auto it = m_dict.find(key);
    if (it == m_dict.end()) continue;  // the entry left the list since
    CacheObject* item = it->second;
    // Off the dictionary while the handler decides: a released entry may be
    // reused (and freed again under a new key) by what its release does.
    m_dict.erase(it);
    if (m_onRemove && m_onRemove(item, force)) {
      if (item->FreeKey() == key) item->SetFreeKey(0);
      if (force && ++released >= count) {
        ++i;
        break;
      }
      continue;
    }
    m_dict.emplace(key, item);
    kept.push_back(key);
  }
  kept.insert(kept.end(), order.begin() + static_cast<std::ptrdiff_t>(i), order.end());
  kept.insert(kept.end(), m_list.begin(), m_list.end());
  m_list = std::move(kept);
}

void CacheFreeList::Clear() {
  for (auto& [key, item] : m_dict) item->SetFreeKey(0);
  m_dict.clear();
  m_list.clear();
  m_key = 0;
}

}  // namespace Lumora::GameFramework
