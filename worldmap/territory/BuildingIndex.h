// The storage behind a kingdom's buildings, built for whole blocks being
// parsed again and again (100,000 buildings a block):
// - PointerIndex<K, V>: an integer key to a non-null V*, in one flat slot
//   array (open addressing, linear probing, backward-shift erase, so no
//   tombstones). Clear is constant time and keeps the capacity: every slot
//   carries the generation it was filled in, and only the current one counts.
// - BuildingStore<T>: T objects in chunks whose addresses never move, with a
//   free list; Clear hands every object back at once and frees nothing.
// Iteration order is the slot order: unspecified, as with std::unordered_map.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

namespace Lumora::GameFramework {

template <typename K, typename V>
class PointerIndex {
  static_assert(std::is_integral_v<K> && sizeof(K) <= 4, "32-bit integer keys");

  struct Slot {
    K key;
    uint32_t gen;  // live when it equals m_gen
    V* value;
  };

 public:
  using value_type = std::pair<K, V*>;

  class const_iterator {
   public:
    // operator-> hands out a copy of the pair: the slots hold no pair to point at.
    struct Arrow {
      value_type pair;
      const value_type* operator->() const { return &pair; }
    };
    const_iterator() = default;
    value_type operator*() const { return {m_map->m_slots[m_i].key, m_map->m_slots[m_i].value}; }
    Arrow operator->() const { return {**this}; }
    const_iterator& operator++() {
      m_i = m_map->NextLive(m_i + 1);
      return *this;
    }
    bool operator==(const const_iterator& o) const { return m_i == o.m_i; }

   private:
    friend class PointerIndex;
    const_iterator(const PointerIndex* map, size_t i) : m_map(map), m_i(i) {}
    const PointerIndex* m_map = nullptr;
    size_t m_i = 0;
  };

  size_t size() const { return m_size; }
  bool empty() const { return m_size == 0; }
  const_iterator begin() const { return {this, NextLive(0)}; }
  const_iterator end() const { return {this, m_slots.size()}; }

  const_iterator find(K key) const {
    const size_t i = Locate(key);
    return {this, i != kNone && Live(i) ? i : m_slots.size()};
  }
  bool contains(K key) const { return find(key) != end(); }
  V* at(K key) const {
    const size_t i = Locate(key);
    if (i == kNone || !Live(i)) throw std::out_of_range("PointerIndex::at: no such key");
    return m_slots[i].value;
  }

  // Sets the key's value (value is not null).
  void Set(K key, V* value) { Claim(key) = value; }

  // The key's value, where it is kept; null when the key is new, which puts
  // the key in: set a value before any other call on this index.
  V*& Claim(K key) {
    if (2 * (m_size + 1) > m_slots.size()) Grow();
    const size_t i = Locate(key);
    Slot& s = m_slots[i];
    if (!Live(i)) {
      s.key = key;
      s.gen = m_gen;
      s.value = nullptr;
      ++m_size;
    }
    return s.value;
  }

  // Whether the key was there.
  bool erase(K key) {
    size_t i = Locate(key);
    if (i == kNone || !Live(i)) return false;
    // Pull later entries of the run back so that every lookup still finds them.
    const size_t mask = m_slots.size() - 1;
    for (size_t j = (i + 1) & mask; Live(j); j = (j + 1) & mask) {
      const size_t home = Home(m_slots[j].key);
      // j stays when its home lies cyclically in (i, j]; else it moves up to i.
      if (((j - home) & mask) >= ((j - i) & mask)) {
        m_slots[i] = m_slots[j];
        i = j;
      }
    }
    m_slots[i].gen = 0;
    --m_size;
    return true;
  }

  void clear() {
    m_size = 0;
    if (++m_gen == 0) {  // after 2^32 clears: forget the old stamps
      for (Slot& s : m_slots) s.gen = 0;
      m_gen = 1;
    }
  }

 private:
  static constexpr size_t kNone = static_cast<size_t>(-1);
  static constexpr int kRunBits = 6;
  static constexpr uint32_t kRunMask = (1u << kRunBits) - 1;
  static constexpr size_t kMinCapacity = 256;  // leaves Home at least 2 bits of hash

  bool Live(size_t i) const { return m_slots[i].gen == m_gen; }
  // Runs of 64 consecutive keys keep their order in one 1 KB stretch of
  // slots, so that a block of consecutive ids or cells touches memory in
  // order; the runs themselves are spread by Fibonacci hashing of the rest of
  // the key (its top bits), so that no stride of keys piles up.
  size_t Home(K key) const {
    const auto k = static_cast<uint32_t>(key);
    return static_cast<size_t>((((k >> kRunBits) * 0x9E3779B9u) >> m_shift) << kRunBits | (k & kRunMask));
  }
  // The key's slot, or the free slot ending its run; kNone without slots.
  size_t Locate(K key) const {
    if (m_slots.empty()) return kNone;
    const size_t mask = m_slots.size() - 1;
    size_t i = Home(key);
    while (Live(i) && m_slots[i].key != key) i = (i + 1) & mask;
    return i;
  }
  size_t NextLive(size_t i) const {
    while (i < m_slots.size() && !Live(i)) ++i;
    return i;
  }
  void Grow() {
    std::vector<Slot> old = std::move(m_slots);
    const uint32_t oldGen = m_gen;
    const size_t capacity = old.empty() ? kMinCapacity : old.size() * 2;
    m_slots.assign(capacity, Slot{K{}, 0, nullptr});
    m_shift = 32 + kRunBits;  // 32 less the bits above the run
    for (size_t c = capacity; c > 1; c >>= 1) --m_shift;
    m_gen = 1;
    m_size = 0;
    for (const Slot& s : old) {
      if (s.gen == oldGen) Set(s.key, s.value);
    }
  }

  std::vector<Slot> m_slots;  // a power of two of them, at most half live
  size_t m_size = 0;
  uint32_t m_gen = 1;
  int m_shift = 32;  // Home's: 32 less the bits above the run
};

template <typename T>
class BuildingStore {
 public:
  // A T from the free list or the next unused place; its value is `value`.
  T* Get(const T& value) {
    T* t;
    if (!m_free.empty()) {
      t = m_free.back();
      m_free.pop_back();
    } else {
      if (m_used == m_chunks.size() * kChunk) m_chunks.push_back(std::make_unique<T[]>(kChunk));
      t = &m_chunks[m_used / kChunk][m_used % kChunk];
      ++m_used;
    }
    *t = value;
    return t;
  }
  void Release(T* t) { m_free.push_back(t); }
  // Every T handed out is spare again; the chunks stay.
  void Clear() {
    m_used = 0;
    m_free.clear();
  }

 private:
  static constexpr size_t kChunk = 4096;
  std::vector<std::unique_ptr<T[]>> m_chunks;
  size_t m_used = 0;
  std::vector<T*> m_free;
};

}  // namespace Lumora::GameFramework
