// The length pool of FastString: last-in-first-out chains of pooled instances,
// one per string length, in one growable slot array with a chain of free
// slots. Short lengths find their chain with one array access; longer ones go
// through a small sorted table that keeps its storage, so pushing and popping
// allocate nothing once the pool has grown to its working size.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace Lumora::GameFramework {

class FastString;

class FastStringCache {
 public:
  struct Slot {
    FastString* value = nullptr;
    // Next slot of the same chain or of the free chain; -1 ends a chain.
    int32_t next = -1;
  };

  // Keys below headIndexesLength are indexed directly.
  FastStringCache(int32_t slotCapacity, int32_t headIndexesLength);

  // value becomes the head of key's chain.
  void Push(int32_t key, FastString* value);
  // The head of key's chain, or false (and null) when the chain is empty.
  bool TryPop(int32_t key, FastString*& value);
  // A free slot, or the next never-used one, doubling the array when it is full.
  int32_t AllocSlotIndex();
  // The head slot of key's chain, -1 when empty.
  int32_t GetHead(int32_t key) const;

  int32_t SlotCapacity() const { return static_cast<int32_t>(slots.size()); }

 private:
  void SetHead(int32_t key, int32_t slot);

  std::vector<Slot> slots;
  int32_t freeList = -1;
  int32_t nonIncludeUpperLimit = 0;
  std::vector<int32_t> headIndexes;
  // (key, head slot) for keys at or above headIndexes' length, sorted by key; a key
  // whose chain empties is taken out.
  std::vector<std::pair<int32_t, int32_t>> headMap;
};

}  // namespace Lumora::GameFramework
