// Re-parenting helper for effects attached to other objects.
#pragma once

namespace engine {
class Transform;
}

namespace Lumora::GameFramework {

class TransformExtensions {
 public:
  // Moves transform under parent keeping its world position; with resetTRS its local
  // position, rotation and scale then become zero, identity and one. A null parent
  // moves it to the root. A null transform is ignored.
  static void AttachTo(engine::Transform* transform, engine::Transform* parent, bool resetTRS);
};

}  // namespace Lumora::GameFramework
