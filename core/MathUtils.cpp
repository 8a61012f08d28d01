#include "core/MathUtils.h"

#include <cmath>

namespace Lumora::GameFramework {

float MathUtils::ClosestRotate(float from, float to) {
  const float a = std::fabs(to - from);
  const float b = std::fabs(to - 360.0f - from);
  const float c = std::fabs(to + 360.0f - from);
  if (a < b && a < c) return to;
  return b < c ? to - 360.0f : to + 360.0f;
}

engine::Vector3 MathUtils::ClosestRotate(const engine::Vector3& from, const engine::Vector3& to) {
  return {ClosestRotate(from.x, to.x), ClosestRotate(from.y, to.y), ClosestRotate(from.z, to.z)};
}

}  // namespace Lumora::GameFramework
