#include "core/TransformExtensions.h"

#include "engine/Transform.h"

namespace Lumora::GameFramework {

void TransformExtensions::AttachTo(engine::Transform* transform, engine::Transform* parent, bool resetTRS) {
  if (!transform) return;
  transform->SetParent(parent, true);
  if (resetTRS) {
    transform->SetLocalPosition(engine::Vector3::Zero());
    transform->SetLocalRotation(engine::Quaternion::Identity());
    transform->SetLocalScale(engine::Vector3::One());
  }
}

}  // namespace Lumora::GameFramework
