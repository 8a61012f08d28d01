// InstancingObject: one instance of an instancing batch, a plain object with
// a position, a rotation and a scale. Users subclass it; the batch calls
// UpdateData right before it copies the transform, so a subclass can refresh
// its fields (and its own per-instance values) then. The batch keeps the
// object by address: its owner removes it from the batch before freeing it.
#pragma once

#include "engine/Quaternion.h"
#include "engine/Vector.h"

namespace Lumora::GameFramework {

class InstancingObject {
 public:
  InstancingObject() = default;
  virtual ~InstancingObject() = default;

  virtual void UpdateData() {}

  engine::Vector3 position;
  engine::Quaternion rotation = engine::Quaternion::Identity();
  engine::Vector3 scale = engine::Vector3::One();
};

}  // namespace Lumora::GameFramework
