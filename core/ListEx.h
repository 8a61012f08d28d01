// ListEx<T>: an array list for hot paths with a fixed maximum, or doubling
// growth from 32 when built without one, and removal by moving the last item
// into the gap. Items and Count are public for callers that read them directly.
// An enumerator keeps the array it started on, so it outlives a growth.
// One thread at a time.
#pragma once

#include <cstddef>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <utility>

#include "engine/StringFormat.h"

template <typename T>
class ListEx {
 public:
  class ListExEnumerator {
   public:
    ListExEnumerator(std::shared_ptr<T[]> array, int count) : items(std::move(array)), itemCount(count) {}
    bool MoveNext() {
      if (index + 1 >= itemCount) return false;
      ++index;
      current = items[static_cast<size_t>(index)];
      return true;
    }
    const T& Current() const { return current; }
    // Nothing to reset or release: an enumerator is used once.
    void Reset() {}
    void Dispose() {}

   private:
    std::shared_ptr<T[]> items;
    int index = -1;
    int itemCount = 0;
    T current{};
  };

  // Range-for over the items present when begin() was called, on that array.
  class Iterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = const T*;
    using reference = const T&;

    Iterator() = default;
    Iterator(std::shared_ptr<T[]> items, int index) : m_items(std::move(items)), m_index(index) {}
    const T& operator*() const { return m_items[static_cast<size_t>(m_index)]; }
    const T* operator->() const { return &m_items[static_cast<size_t>(m_index)]; }
    Iterator& operator++() {
      ++m_index;
      return *this;
    }
    Iterator operator++(int) {
      Iterator old = *this;
      ++m_index;
      return old;
    }
    friend bool operator==(const Iterator& a, const Iterator& b) { return a.m_index == b.m_index; }

   private:
    std::shared_ptr<T[]> m_items;
    int m_index = 0;
  };

  std::shared_ptr<T[]> Items;
  int Count = 0;
  int MaxCount = 0;
  bool autoIncrement = false;

  // max 0 or below: no fixed maximum, starting at 32 and doubling.
  explicit ListEx(int max) {
    if (max <= 0) {
      autoIncrement = true;
      max = 32;
    }
    Items = std::make_shared<T[]>(static_cast<size_t>(max));
    MaxCount = max;
  }

  // Throws std::runtime_error "add集合超出上限:{max}" when full and fixed; nothing stored.
  void Add(T t) {
    if (Count >= MaxCount) {
      if (!autoIncrement) throw std::runtime_error(engine::StringFormat("add集合超出上限:{0}", MaxCount));
      // Copied, not moved: an enumerator may still be reading the old array.
      auto grown = std::make_shared<T[]>(static_cast<size_t>(MaxCount) * 2);
      for (int i = 0; i < MaxCount; ++i) grown[static_cast<size_t>(i)] = Items[static_cast<size_t>(i)];
      Items = std::move(grown);
      MaxCount *= 2;
    }
    Items[static_cast<size_t>(Count)] = std::move(t);
    ++Count;
  }

  // Moves the last item into the gap and returns it; the default value when the index
  // is out of range (nothing changes) or was the last item. Order is not kept.
  T RemoveAtQuick(int index) {
    if (index < 0 || index >= Count) return T{};
    --Count;
    if (index == Count) return T{};
    Items[static_cast<size_t>(index)] = Items[static_cast<size_t>(Count)];
    return Items[static_cast<size_t>(index)];
  }

  // RemoveAtQuick of the first equal item; the default value when none is equal.
  T RemoveQuick(const T& item) {
    for (int i = 0; i < Count; ++i) {
      if (Items[static_cast<size_t>(i)] == item) return RemoveAtQuick(i);
    }
    return T{};
  }

  // Throws std::runtime_error "get集合越界:{index}>={Count}" outside 0 .. Count - 1,
  // a negative index included.
  const T& operator[](int index) const {
    if (index < 0 || index >= Count) {
      throw std::runtime_error(engine::StringFormat("get集合越界:{0}>={1}", index, Count));
    }
    return Items[static_cast<size_t>(index)];
  }

  // The slots keep what they held.
  void Clear() { Count = 0; }

  ListExEnumerator GetEnumerator() const { return ListExEnumerator(Items, Count); }
  Iterator begin() const { return Iterator(Items, 0); }
  Iterator end() const { return Iterator(nullptr, Count); }
};
