// Small vector helpers of the chain and round-trip curve effects: a
// perpendicular 2D vector, a rotation about the vertical axis and one Verlet
// integration step.
#pragma once

#include "engine/Vector.h"

namespace Lumora::GameFramework {

class CommonMath {
 public:
  // (v.y, -v.x) clockwise, else (-v.y, v.x).
  static engine::Vector2 VerticalVector2(const engine::Vector2& v, bool isClockwise);
  // Rotates v in the XZ plane by degreeAngle: (x cos a - z sin a, y, x sin a + z cos a).
  static engine::Vector3 Vector3RotateOnXZPlane(const engine::Vector3& v, float degreeAngle);
  // 2 * curPos - prePos + acceleration * deltaTime^2.
  static engine::Vector3 ComputeVerletNextPos(const engine::Vector3& curPos, const engine::Vector3& prePos,
                                              const engine::Vector3& acceleration, float deltaTime);
};

}  // namespace Lumora::GameFramework
