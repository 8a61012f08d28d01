// The object table's destroy epoch: how many objects have left the table
// (engine/Object.h) so far. A pointer resolved while the epoch read N still
// points at its live object while it reads N, so a hot loop may keep what it
// resolved across frames and look again only after something was destroyed.
// Kept out of Object.h, which every file includes: only such loops read it.
#pragma once

#include <cstdint>

namespace engine {

class ObjectTableEpoch {
 public:
  static uint64_t Current() { return s_epoch; }

 private:
  friend class ObjectTable;  // counts every unregistering
  static inline uint64_t s_epoch = 0;
};

}  // namespace engine
