// Angle choice for interpolation that takes the short way round.
#pragma once

#include "engine/Vector.h"

namespace Lumora::GameFramework {

class MathUtils {
 public:
  // Of to, to - 360 and to + 360, the one nearest from (degrees); at an exact tie the
  // shifted value wins (0 -> 180 gives -180).
  static float ClosestRotate(float from, float to);
  // Per component (Euler angles).
  static engine::Vector3 ClosestRotate(const engine::Vector3& from, const engine::Vector3& to);
};

}  // namespace Lumora::GameFramework
