// Rotations as unit quaternions (x, y, z, w). Left-handed, Y up; Euler angles
// are degrees applied Z first, then X, then Y:
//   Euler(x, y, z) == AngleAxis(y, up) * AngleAxis(x, right) * AngleAxis(z, forward).
// A default-constructed Quaternion is all zeros, as in the engine; use Identity().
#pragma once

#include <string>

#include "engine/Vector.h"

namespace engine {

struct Quaternion {
  static constexpr float kEpsilon = 0.000001f;

  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 0.0f;

  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  static constexpr Quaternion Identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

  // Throws std::out_of_range outside 0..3.
  float& operator[](int index);
  float operator[](int index) const;

  constexpr void Set(float newX, float newY, float newZ, float newW) {
    x = newX;
    y = newY;
    z = newZ;
    w = newW;
  }

  // Each angle in [0, 360). At x = +-90 the rotation about z folds into y and z is 0.
  Vector3 EulerAngles() const;
  // Angle in degrees [0, 360]; identity gives angle 0 about the x axis.
  void ToAngleAxis(float& angle, Vector3& axis) const;
  // Unit length; a zero quaternion becomes identity.
  Quaternion Normalized() const;
  void Normalize();
  // The conjugate: the inverse of a unit quaternion.
  constexpr Quaternion Inverse() const { return {-x, -y, -z, w}; }
  std::string ToString() const;  // "(0.00000, 0.00000, 0.00000, 1.00000)"

  static Quaternion Euler(float x, float y, float z);
  static Quaternion Euler(const Vector3& euler) { return Euler(euler.x, euler.y, euler.z); }
  // Degrees about axis (normalised here); a zero axis gives identity.
  static Quaternion AngleAxis(float angle, const Vector3& axis);
  // Z along forward, Y as close to up as possible. Forward parallel to up falls
  // back to the rotation from Vector3::Forward() to forward; a zero forward gives
  // identity and a log line.
  static Quaternion LookRotation(const Vector3& forward, const Vector3& upwards = Vector3::Up());
  // Opposite vectors turn 180 degrees about a fixed perpendicular axis.
  static Quaternion FromToRotation(const Vector3& from, const Vector3& to);
  static constexpr Quaternion Inverse(const Quaternion& q) { return q.Inverse(); }
  static Quaternion Normalize(const Quaternion& q) { return q.Normalized(); }
  static constexpr float Dot(const Quaternion& a, const Quaternion& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  // Degrees between two rotations, 0 when they are (nearly) the same.
  static float Angle(const Quaternion& a, const Quaternion& b);
  // Normalised linear interpolation along the shorter way.
  static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
  static Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
  static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
  static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
  // Steps at most maxDegreesDelta towards to, never past it.
  static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);

  // lhs * rhs applies rhs first.
  friend constexpr Quaternion operator*(const Quaternion& lhs, const Quaternion& rhs) {
    return {lhs.w * rhs.x + lhs.x * rhs.w + lhs.y * rhs.z - lhs.z * rhs.y,
            lhs.w * rhs.y + lhs.y * rhs.w + lhs.z * rhs.x - lhs.x * rhs.z,
            lhs.w * rhs.z + lhs.z * rhs.w + lhs.x * rhs.y - lhs.y * rhs.x,
            lhs.w * rhs.w - lhs.x * rhs.x - lhs.y * rhs.y - lhs.z * rhs.z};
  }
  friend constexpr Quaternion& operator*=(Quaternion& lhs, const Quaternion& rhs) { return lhs = lhs * rhs; }
  friend constexpr Vector3 operator*(const Quaternion& q, const Vector3& point) {
    const float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
    const float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    const float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    const float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    return {(1.0f - (yy + zz)) * point.x + (xy - wz) * point.y + (xz + wy) * point.z,
            (xy + wz) * point.x + (1.0f - (xx + zz)) * point.y + (yz - wx) * point.z,
            (xz - wy) * point.x + (yz + wx) * point.y + (1.0f - (xx + yy)) * point.z};
  }
  // Same rotation within ~0.16 degrees; q and -q do not compare equal.
  friend constexpr bool operator==(const Quaternion& a, const Quaternion& b) { return Dot(a, b) > 1.0f - kEpsilon; }
};

}  // namespace engine
