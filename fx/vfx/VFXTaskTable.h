// VFXTaskTable: the effect module's tasks by id. Ids are handed out in
// order, so open addressing on the id's low bits puts the tasks of a queue
// walk side by side in one array: a look-up is one read, where a node-based
// map costs a few cache misses per task. Linear probing; a removal shifts
// its followers back, so there are no tombstones.
#pragma once

#include <cstddef>
#include <vector>

namespace Lumora::VFX {

class VFXTaskInfo;

class VFXTaskTable {
 public:
  struct Entry {
    int id = 0;  // 0: free (ids are handed out from 1)
    VFXTaskInfo* task = nullptr;
  };

  VFXTaskTable();

  // Null when id is not held (0 never is).
  VFXTaskInfo* Find(int id) const {
    if (id == 0) return nullptr;
    for (size_t i = Slot(id);; i = (i + 1) & m_mask) {
      const Entry& entry = m_entries[i];
      if (entry.id == id) return entry.task;
      if (entry.id == 0) return nullptr;
    }
  }
  // Adds id or replaces its task; id 0 is ignored.
  void Set(int id, VFXTaskInfo* task);
  // False when id was not held.
  bool Erase(int id);
  void Clear();
  size_t size() const { return m_count; }
  bool empty() const { return m_count == 0; }

  // Visits every held task (in no particular order); fn must leave the table alone.
  template <typename Fn>
  void ForEach(Fn&& fn) const {
    for (const Entry& entry : m_entries) {
      if (entry.id != 0) fn(entry.id, entry.task);
    }
  }

 private:
  size_t Slot(int id) const { return static_cast<size_t>(id) & m_mask; }
  void Grow();

  std::vector<Entry> m_entries;
  size_t m_mask = 0;
  size_t m_count = 0;
};

}  // namespace Lumora::VFX
