#include "engine/VectorMath.h"

#include <cmath>

namespace engine::math {

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
  const Vector3 side = Vector3::Cross(up, forward).Normalized();
  return RotationFromBasis(side, Vector3::Cross(forward, side), forward);
}

Quaternion RotationFromBasis(const Vector3& c0, const Vector3& c1, const Vector3& c2) {
  // m[row][column]: columns are the basis vectors.
  const float m00 = c0.x, m10 = c0.y, m20 = c0.z;
  const float m01 = c1.x, m11 = c1.y, m21 = c1.z;
  const float m02 = c2.x, m12 = c2.y, m22 = c2.z;
  Quaternion q;
  const float trace = m00 + m11 + m22;
  if (trace > 0.0f) {
    const float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  const float len = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
  if (!(len > 0.0f) || !std::isfinite(len)) return Quaternion::Identity();
  return {q.x / len, q.y / len, q.z / len, q.w / len};
}

}  // namespace engine::math
