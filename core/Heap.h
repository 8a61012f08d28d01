// Heap<T>: a binary heap in a fixed-size array whose items remember their own
// position (IHeapItem<T>::HeapIndex), so an item whose key improved moves up
// without a search. The item that compares greatest is on top. The heap holds
// pointers; the caller owns the items. One thread at a time.
#pragma once

#include <concepts>
#include <stdexcept>
#include <vector>

// Base of every heap item. T provides int CompareTo(const T& other) const: above 0
// when this item belongs nearer the top than other.
template <typename T>
class IHeapItem {
 public:
  // Position in the heap's array, maintained by the heap.
  int HeapIndex = 0;
};

template <typename T>
concept HeapItem = std::derived_from<T, IHeapItem<T>> && requires(const T& a, const T& b) {
  { a.CompareTo(b) } -> std::convertible_to<int>;
};

template <HeapItem T>
class Heap {
 public:
  explicit Heap(int maxHeapSize) : items(static_cast<size_t>(maxHeapSize > 0 ? maxHeapSize : 0), nullptr) {}

  // A full heap ignores the item, leaving its HeapIndex alone.
  void Add(T* item) {
    if (static_cast<size_t>(currentItemCount) + 1 > items.size()) return;
    item->HeapIndex = currentItemCount;
    items[static_cast<size_t>(currentItemCount)] = item;
    SortUp(item);
    ++currentItemCount;
  }

  // The top item; its HeapIndex is left as it was. Callers test Count first; an
  // empty heap throws std::out_of_range, as the array would.
  T* RemoveFirst() {
    if (currentItemCount <= 0) throw std::out_of_range("Heap.RemoveFirst on an empty heap");
    T* first = items[0];
    --currentItemCount;
    T* last = items[static_cast<size_t>(currentItemCount)];
    items[0] = last;
    last->HeapIndex = 0;
    SortDown(last);
    return first;
  }

  int Count() const { return currentItemCount; }

  // After the item's key improved: it can only move up.
  void UpdateItem(T* item) { SortUp(item); }

  // Empties every slot; the items keep their HeapIndex values.
  void Clear() {
    for (T*& slot : items) slot = nullptr;
    currentItemCount = 0;
  }

 private:
  void SortUp(T* item) {
    while (true) {
      // Toward zero, so the root is its own parent and stops.
      T* parent = items[static_cast<size_t>((item->HeapIndex - 1) / 2)];
      if (item->CompareTo(*parent) > 0) {
        Swap(item, parent);
      } else {
        return;
      }
    }
  }

  void SortDown(T* item) {
    while (true) {
      const int left = item->HeapIndex * 2 + 1;
      if (left >= currentItemCount) return;
      const int right = left + 1;
      int swapIndex = left;
      if (right < currentItemCount &&
          items[static_cast<size_t>(left)]->CompareTo(*items[static_cast<size_t>(right)]) < 0) {
        swapIndex = right;
      }
      T* candidate = items[static_cast<size_t>(swapIndex)];
      if (item->CompareTo(*candidate) < 0) {
        Swap(item, candidate);
      } else {
        return;
      }
    }
  }

  void Swap(T* itemA, T* itemB) {
    items[static_cast<size_t>(itemA->HeapIndex)] = itemB;
    items[static_cast<size_t>(itemB->HeapIndex)] = itemA;
    const int indexA = itemA->HeapIndex;
    itemA->HeapIndex = itemB->HeapIndex;
    itemB->HeapIndex = indexA;
  }

  std::vector<T*> items;
  int currentItemCount = 0;
};
