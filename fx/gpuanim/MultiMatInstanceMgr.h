// MultiMatInstanceMgr: the list of every instance batch, in creation order.
// The list belongs to the class (not to a manager object), so it outlives
// the animation manager that draws it; its batches leave it when emptied.
// Batches are shared only by registers of the same mesh and an equal
// material list (the same materials in the same order). Main thread.
#pragma once

#include <memory>
#include <vector>

#include "engine/Material.h"
#include "engine/Transform.h"
#include "fx/gpuanim/InstanceBatch.h"

namespace Lumora::GameFramework {

class MultiMatInstanceRegister;

class MultiMatInstanceMgr {
 public:
  static std::vector<std::shared_ptr<InstanceBatch>>& batchQueue();

  // The batch that now holds the instance: the first batch with room and the
  // same mesh and materials, else a new one appended to the list.
  std::shared_ptr<InstanceBatch> Register(MultiMatInstanceRegister* reg, engine::Transform* trans);
  // Index of the first such batch with room; -1 when none.
  int ContainsBatch(MultiMatInstanceRegister* reg) const;
  // Removes the instance; a batch left empty leaves the list.
  void Remove(const std::shared_ptr<InstanceBatch>& batch, engine::Transform* trans);
  // Draws every batch in list order; batches emptied by lost instances leave.
  void Update();

  template <typename T>
  static bool CompArr(const std::vector<T>& arrayA, const std::vector<T>& arrayB) {
    if (arrayA.size() != arrayB.size()) return false;
    for (size_t i = 0; i < arrayA.size(); ++i) {
      if (!(arrayA[i] == arrayB[i])) return false;
    }
    return true;
  }

  // Forgets every batch (the process reset).
  static void Reset() { batchQueue().clear(); }
};

}  // namespace Lumora::GameFramework
