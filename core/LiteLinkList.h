// LiteLinkList<T>: a singly linked list of values kept in an array of slots
// with a chain of free slots, used as a rotating queue: look at the head, then
// move it to the tail or remove it. Values never move; freed slots are reused
// last-freed first, and the array doubles only when every slot is in use.
// One thread at a time.
#pragma once

#include <stdexcept>
#include <utility>
#include <vector>

namespace Lumora::Framework {

template <typename T>
class LiteLinkList {
 public:
  struct Slot {
    T value{};
    int next = -1;
  };

  // capacity must be at least 1 (std::invalid_argument otherwise).
  explicit LiteLinkList(int capacity) {
    if (capacity < 1) throw std::invalid_argument("LiteLinkList capacity must be at least 1");
    slots.resize(static_cast<size_t>(capacity));
  }

  int head() const { return m_head; }
  int tail() const { return m_tail; }
  int count() const { return m_count; }

  // Direct access to a slot, used to read the value at head(). Throws
  // std::out_of_range outside the slot array. A growth moves the slots.
  Slot& GetSlot(int slotIndex) {
    if (slotIndex < 0 || static_cast<size_t>(slotIndex) >= slots.size()) {
      throw std::out_of_range("LiteLinkList slot index out of range");
    }
    return slots[static_cast<size_t>(slotIndex)];
  }

  // Puts a value in front; duplicates are allowed.
  void AppendHead(T t) {
    const int index = AllocSlotIndex();
    Slot& slot = slots[static_cast<size_t>(index)];
    slot.value = std::move(t);
    slot.next = m_head;
    m_head = index;
    if (m_tail == -1) m_tail = index;
    ++m_count;
  }

  // Takes the first value out (its slot keeps the value until reused).
  // Throws std::runtime_error "head is -1" when empty.
  void RemoveHead() {
    if (m_head == -1) throw std::runtime_error("head is -1");
    Slot& slot = slots[static_cast<size_t>(m_head)];
    const int next = slot.next;
    slot.next = freeSlots;
    freeSlots = m_head;
    m_head = next;
    if (m_head == -1) m_tail = -1;
    --m_count;
  }

  // Makes the first value the last. Throws std::runtime_error "head is -1" when
  // empty, "tail is -1" when only the tail is missing.
  void MoveHeadToTail() {
    if (m_head == -1) throw std::runtime_error("head is -1");
    if (m_tail == -1) throw std::runtime_error("tail is -1");
    if (m_count == 1) return;
    const int moved = m_head;
    Slot& slot = slots[static_cast<size_t>(moved)];
    slots[static_cast<size_t>(m_tail)].next = moved;
    m_tail = moved;
    m_head = slot.next;
    slot.next = -1;
  }

  // The number of slots, used or not.
  int Capacity() const { return static_cast<int>(slots.size()); }

 private:
  int AllocSlotIndex() {
    if (freeSlots >= 0) {
      const int index = freeSlots;
      freeSlots = slots[static_cast<size_t>(index)].next;
      return index;
    }
    const int index = nonIncludeUpperLimit;
    if (static_cast<size_t>(index) >= slots.size()) slots.resize(slots.size() * 2);
    ++nonIncludeUpperLimit;
    return index;
  }

  std::vector<Slot> slots;
  int freeSlots = -1;
  int m_head = -1;
  int m_tail = -1;
  int m_count = 0;
  // Slots from here on have never been used.
  int nonIncludeUpperLimit = 0;
};

}  // namespace Lumora::Framework
