#include "core/CommonMath.h"

#include <cmath>

namespace Lumora::GameFramework {

engine::Vector2 CommonMath::VerticalVector2(const engine::Vector2& v, bool isClockwise) {
  return isClockwise ? engine::Vector2(v.y, -v.x) : engine::Vector2(-v.y, v.x);
}

engine::Vector3 CommonMath::Vector3RotateOnXZPlane(const engine::Vector3& v, float degreeAngle) {
  const float a = degreeAngle * 0.017453292f;
  const float c = std::cos(a);
  const float s = std::sin(a);
  return {v.x * c - v.z * s, v.y, v.x * s + v.z * c};
}

engine::Vector3 CommonMath::ComputeVerletNextPos(const engine::Vector3& curPos, const engine::Vector3& prePos,
                                                 const engine::Vector3& acceleration, float deltaTime) {
  const float dt2 = deltaTime * deltaTime;
  return {2.0f * curPos.x - prePos.x + acceleration.x * dt2, 2.0f * curPos.y - prePos.y + acceleration.y * dt2,
          2.0f * curPos.z - prePos.z + acceleration.z * dt2};
}

}  // namespace Lumora::GameFramework
