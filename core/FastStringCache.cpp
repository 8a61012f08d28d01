#include "core/FastStringCache.h"

#include <algorithm>

namespace Lumora::GameFramework {
namespace {

auto FindKey(std::vector<std::pair<int32_t, int32_t>>& map, int32_t key) {
  return std::lower_bound(map.begin(), map.end(), key,
                          [](const std::pair<int32_t, int32_t>& e, int32_t k) { return e.first < k; });
}

}  // namespace

FastStringCache::FastStringCache(int32_t slotCapacity, int32_t headIndexesLength)
    : slots(static_cast<size_t>(std::max(slotCapacity, 1))),
      headIndexes(static_cast<size_t>(std::max(headIndexesLength, 0)), -1) {
  headMap.reserve(8);
}

int32_t FastStringCache::AllocSlotIndex() {
  if (freeList >= 0) {
    const int32_t index = freeList;
    freeList = slots[static_cast<size_t>(index)].next;
    return index;
  }
  if (static_cast<size_t>(nonIncludeUpperLimit) >= slots.size()) slots.resize(slots.size() * 2);
  return nonIncludeUpperLimit++;
}

int32_t FastStringCache::GetHead(int32_t key) const {
  if (key >= 0 && static_cast<size_t>(key) < headIndexes.size()) return headIndexes[static_cast<size_t>(key)];
  auto it = std::lower_bound(headMap.begin(), headMap.end(), key,
                             [](const std::pair<int32_t, int32_t>& e, int32_t k) { return e.first < k; });
  return it != headMap.end() && it->first == key ? it->second : -1;
}

void FastStringCache::SetHead(int32_t key, int32_t slot) {
  if (key >= 0 && static_cast<size_t>(key) < headIndexes.size()) {
    headIndexes[static_cast<size_t>(key)] = slot;
    return;
  }
  auto it = FindKey(headMap, key);
  const bool present = it != headMap.end() && it->first == key;
  if (slot < 0) {
    if (present) headMap.erase(it);
  } else if (present) {
    it->second = slot;
  } else {
    headMap.insert(it, {key, slot});
  }
}

void FastStringCache::Push(int32_t key, FastString* value) {
  const int32_t index = AllocSlotIndex();
  Slot& slot = slots[static_cast<size_t>(index)];
  slot.value = value;
  slot.next = GetHead(key);
  SetHead(key, index);
}

bool FastStringCache::TryPop(int32_t key, FastString*& value) {
  const int32_t head = GetHead(key);
  if (head < 0) {
    value = nullptr;
    return false;
  }
  Slot& slot = slots[static_cast<size_t>(head)];
  value = slot.value;
  slot.value = nullptr;
  SetHead(key, slot.next);
  slot.next = freeList;
  freeList = head;
  return true;
}

}  // namespace Lumora::GameFramework
