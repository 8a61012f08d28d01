// The hierarchy's structure epoch: moves on every change of what a walk of
// the object tree would find, short of poses: a child added, removed,
// reparented or moved among its siblings, an object switched on or off in
// the hierarchy or marked for destruction, a component added or removed, a
// behaviour enabled or disabled, a transform replaced. A list made by such a
// walk while the epoch read N is still that walk's answer while it reads N
// (with the object table's destroy epoch unchanged too).
// Kept out of Transform.h and GameObject.h: only such lists read it.
#pragma once

#include <cstdint>

namespace engine {

class HierarchyEpoch {
 public:
  static uint64_t Current() { return s_epoch; }

 private:
  friend class Transform;
  friend class GameObject;
  friend class Behaviour;
  friend class Engine;
  friend class Object;
  static void Bump() { ++s_epoch; }
  static inline uint64_t s_epoch = 0;
};

}  // namespace engine
