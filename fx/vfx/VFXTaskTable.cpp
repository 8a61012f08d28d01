#include "fx/vfx/VFXTaskTable.h"

#include <utility>

namespace Lumora::VFX {

namespace {
constexpr size_t kInitialCapacity = 256;
}  // namespace

VFXTaskTable::VFXTaskTable() : m_entries(kInitialCapacity), m_mask(kInitialCapacity - 1) {}

void VFXTaskTable::Set(int id, VFXTaskInfo* task) {
  if (id == 0) return;
  for (size_t i = Slot(id);; i = (i + 1) & m_mask) {
    Entry& entry = m_entries[i];
    if (entry.id == id) {
      entry.task = task;
      return;
    }
    if (entry.id == 0) {
      entry = {id, task};
      // At most half full, so that probe runs stay short.
      if (++m_count * 2 > m_entries.size()) Grow();
      return;
    }
  }
}

bool VFXTaskTable::Erase(int id) {
  if (id == 0) return false;
  size_t hole = Slot(id);
  while (m_entries[hole].id != id) {
    if (m_entries[hole].id == 0) return false;
    hole = (hole + 1) & m_mask;
  }
  // Moves back each follower whose home slot does not lie between the hole
  // and its own place, so every entry stays reachable from its home.
  for (size_t next = (hole + 1) & m_mask; m_entries[next].id != 0; next = (next + 1) & m_mask) {
    const size_t home = Slot(m_entries[next].id);
    const bool reachable = hole <= next ? (hole < home && home <= next) : (hole < home || home <= next);
    if (reachable) continue;
    m_entries[hole] = m_entries[next];
    hole = next;
  }
  m_entries[hole] = Entry();
  --m_count;
  return true;
}

void VFXTaskTable::Clear() {
  for (Entry& entry : m_entries) entry = Entry();
  m_count = 0;
}

void VFXTaskTable::Grow() {
  std::vector<Entry> old(m_entries.size() * 2);
  std::swap(old, m_entries);
  m_mask = m_entries.size() - 1;
  m_count = 0;
  for (const Entry& entry : old) {
    if (entry.id != 0) Set(entry.id, entry.task);
  }
}

}  // namespace Lumora::VFX
