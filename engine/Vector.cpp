// Vector bodies that need <cmath>, formatting or more than a line.
#include "engine/Vector.h"

#include <fmt/format.h>

#include <cmath>
#include <stdexcept>

namespace engine {

namespace {
[[noreturn]] void BadIndex(const char* type) { throw std::out_of_range(fmt::format("Invalid {} index!", type)); }
}  // namespace

// ---------------------------------------------------------------- Vector2

float& Vector2::operator[](int index) {
  switch (index) {
    case 0: return x;
    case 1: return y;
    default: BadIndex("Vector2");
  }
}

float Vector2::operator[](int index) const { return const_cast<Vector2&>(*this)[index]; }

float Vector2::Magnitude() const { return std::sqrt(x * x + y * y); }

Vector2 Vector2::Normalized() const {
  Vector2 v = *this;
  v.Normalize();
  return v;
}

void Vector2::Normalize() {
  const float mag = Magnitude();
  *this = mag > kEpsilon ? *this / mag : Zero();
}

std::string Vector2::ToString() const { return fmt::format("({:.2f}, {:.2f})", x, y); }

float Vector2::Distance(const Vector2& a, const Vector2& b) { return (a - b).Magnitude(); }

float Vector2::Angle(const Vector2& from, const Vector2& to) {
  const float denominator = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
  if (denominator < kEpsilonNormalSqrt) return 0.0f;
  const float dot = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
  return std::acos(dot) * Mathf::Rad2Deg;
}

float Vector2::SignedAngle(const Vector2& from, const Vector2& to) {
  return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
}

Vector2 Vector2::ClampMagnitude(const Vector2& vector, float maxLength) {
  const float sqrMag = vector.SqrMagnitude();
  if (sqrMag > maxLength * maxLength) {
    const float mag = std::sqrt(sqrMag);
    return {vector.x / mag * maxLength, vector.y / mag * maxLength};
  }
  return vector;
}

Vector2 Vector2::MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta) {
  const Vector2 to = target - current;
  const float sqDist = to.SqrMagnitude();
  if (sqDist == 0.0f || (maxDistanceDelta >= 0.0f && sqDist <= maxDistanceDelta * maxDistanceDelta)) return target;
  const float dist = std::sqrt(sqDist);
  return {current.x + to.x / dist * maxDistanceDelta, current.y + to.y / dist * maxDistanceDelta};
}

Vector2 Vector2::SmoothDamp(const Vector2& current, const Vector2& targetIn, Vector2& currentVelocity,
                            float smoothTime, float deltaTime, float maxSpeed) {
  smoothTime = Mathf::Max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

  Vector2 change = current - targetIn;
  const Vector2 originalTo = targetIn;

  // The change is limited in length, not per component.
  const float maxChange = maxSpeed * smoothTime;
  const float sqrMag = change.SqrMagnitude();
  if (sqrMag > maxChange * maxChange) {
    const float mag = std::sqrt(sqrMag);
    change = Vector2(change.x / mag * maxChange, change.y / mag * maxChange);
  }
  const Vector2 target = current - change;

  const Vector2 temp = (currentVelocity + omega * change) * deltaTime;
  currentVelocity = (currentVelocity - omega * temp) * exp;
  Vector2 output = target + (change + temp) * exp;

  // Never overshoot the target.
  const Vector2 origMinusCurrent = originalTo - current;
  const Vector2 outMinusOrig = output - originalTo;
  if (Dot(origMinusCurrent, outMinusOrig) > 0.0f) {
    output = originalTo;
    currentVelocity = (output - originalTo) / deltaTime;
  }
  return output;
}

// ---------------------------------------------------------------- Vector3

float& Vector3::operator[](int index) {
  switch (index) {
    case 0: return x;
    case 1: return y;
    case 2: return z;
    default: BadIndex("Vector3");
  }
}

float Vector3::operator[](int index) const { return const_cast<Vector3&>(*this)[index]; }

float Vector3::Magnitude() const { return std::sqrt(x * x + y * y + z * z); }

Vector3 Vector3::Normalized() const {
  Vector3 v = *this;
  v.Normalize();
  return v;
}

void Vector3::Normalize() {
  const float mag = Magnitude();
  *this = mag > kEpsilon ? *this / mag : Zero();
}

std::string Vector3::ToString() const { return fmt::format("({:.2f}, {:.2f}, {:.2f})", x, y, z); }

float Vector3::Distance(const Vector3& a, const Vector3& b) { return (a - b).Magnitude(); }

float Vector3::Angle(const Vector3& from, const Vector3& to) {
  const float denominator = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
  if (denominator < kEpsilonNormalSqrt) return 0.0f;
  const float dot = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
  return std::acos(dot) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
  return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

Vector3 Vector3::Project(const Vector3& vector, const Vector3& onNormal) {
  const float sqrMag = Dot(onNormal, onNormal);
  if (sqrMag < Mathf::Epsilon) return Zero();
  const float dot = Dot(vector, onNormal);
  return {onNormal.x * dot / sqrMag, onNormal.y * dot / sqrMag, onNormal.z * dot / sqrMag};
}

Vector3 Vector3::ProjectOnPlane(const Vector3& vector, const Vector3& planeNormal) {
  const float sqrMag = Dot(planeNormal, planeNormal);
  if (sqrMag < Mathf::Epsilon) return vector;
  const float dot = Dot(vector, planeNormal);
  return {vector.x - planeNormal.x * dot / sqrMag, vector.y - planeNormal.y * dot / sqrMag,
          vector.z - planeNormal.z * dot / sqrMag};
}

Vector3 Vector3::ClampMagnitude(const Vector3& vector, float maxLength) {
  const float sqrMag = vector.SqrMagnitude();
  if (sqrMag > maxLength * maxLength) {
    const float mag = std::sqrt(sqrMag);
    return {vector.x / mag * maxLength, vector.y / mag * maxLength, vector.z / mag * maxLength};
  }
  return vector;
}

Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
  const Vector3 to = target - current;
  const float sqDist = to.SqrMagnitude();
  if (sqDist == 0.0f || (maxDistanceDelta >= 0.0f && sqDist <= maxDistanceDelta * maxDistanceDelta)) return target;
  const float dist = std::sqrt(sqDist);
  return {current.x + to.x / dist * maxDistanceDelta, current.y + to.y / dist * maxDistanceDelta,
          current.z + to.z / dist * maxDistanceDelta};
}

Vector3 Vector3::SmoothDamp(const Vector3& current, const Vector3& targetIn, Vector3& currentVelocity,
                            float smoothTime, float deltaTime, float maxSpeed) {
  smoothTime = Mathf::Max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

  Vector3 change = current - targetIn;
  const Vector3 originalTo = targetIn;

  // The change is limited in length, not per component.
  const float maxChange = maxSpeed * smoothTime;
  const float sqrMag = change.SqrMagnitude();
  if (sqrMag > maxChange * maxChange) {
    const float mag = std::sqrt(sqrMag);
    change = Vector3(change.x / mag * maxChange, change.y / mag * maxChange, change.z / mag * maxChange);
  }
  const Vector3 target = current - change;

  const Vector3 temp = (currentVelocity + omega * change) * deltaTime;
  currentVelocity = (currentVelocity - omega * temp) * exp;
  Vector3 output = target + (change + temp) * exp;

  // Never overshoot the target.
  const Vector3 origMinusCurrent = originalTo - current;
  const Vector3 outMinusOrig = output - originalTo;
  if (Dot(origMinusCurrent, outMinusOrig) > 0.0f) {
    output = originalTo;
    currentVelocity = (output - originalTo) / deltaTime;
  }
  return output;
}

namespace {

// A unit vector perpendicular to the unit vector n.
Vector3 OrthoNormal(const Vector3& n) {
  constexpr float kOneOverSqrt2 = 0.70710678118654752f;
  if (std::fabs(n.z) > kOneOverSqrt2) {
    const float k = 1.0f / std::sqrt(n.y * n.y + n.z * n.z);
    return {0.0f, -n.z * k, n.y * k};
  }
  const float k = 1.0f / std::sqrt(n.x * n.x + n.y * n.y);
  return {-n.y * k, n.x * k, 0.0f};
}

// Rotates v about the unit axis k, which is perpendicular to v.
Vector3 RotatePerpendicular(const Vector3& v, const Vector3& k, float angle) {
  return v * std::cos(angle) + Vector3::Cross(k, v) * std::sin(angle);
}

}  // namespace

Vector3 Vector3::SlerpUnclamped(const Vector3& a, const Vector3& b, float t) {
  const float aMag = a.Magnitude();
  const float bMag = b.Magnitude();
  if (aMag < kEpsilon || bMag < kEpsilon) return LerpUnclamped(a, b, t);

  const float length = Mathf::LerpUnclamped(aMag, bMag, t);
  const float dot = Dot(a, b) / (aMag * bMag);
  if (dot > 1.0f - kEpsilon) return LerpUnclamped(a, b, t);

  const Vector3 aNorm = a / aMag;
  if (dot < -1.0f + kEpsilon) {
    // Opposite directions: any perpendicular axis will do, pick a stable one.
    return RotatePerpendicular(aNorm, OrthoNormal(aNorm), Mathf::PI * t) * length;
  }
  const Vector3 axis = Cross(a, b).Normalized();
  return RotatePerpendicular(aNorm, axis, std::acos(dot) * t) * length;
}

Vector3 Vector3::Slerp(const Vector3& a, const Vector3& b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }

// ---------------------------------------------------------------- Vector4

float& Vector4::operator[](int index) {
  switch (index) {
    case 0: return x;
    case 1: return y;
    case 2: return z;
    case 3: return w;
    default: BadIndex("Vector4");
  }
}

float Vector4::operator[](int index) const { return const_cast<Vector4&>(*this)[index]; }

float Vector4::Magnitude() const { return std::sqrt(SqrMagnitude()); }

Vector4 Vector4::Normalized() const {
  Vector4 v = *this;
  v.Normalize();
  return v;
}

void Vector4::Normalize() {
  const float mag = Magnitude();
  *this = mag > kEpsilon ? *this / mag : Zero();
}

std::string Vector4::ToString() const { return fmt::format("({:.2f}, {:.2f}, {:.2f}, {:.2f})", x, y, z, w); }

float Vector4::Distance(const Vector4& a, const Vector4& b) { return (a - b).Magnitude(); }

Vector4 Vector4::MoveTowards(const Vector4& current, const Vector4& target, float maxDistanceDelta) {
  const Vector4 to = target - current;
  const float sqDist = to.SqrMagnitude();
  if (sqDist == 0.0f || (maxDistanceDelta >= 0.0f && sqDist <= maxDistanceDelta * maxDistanceDelta)) return target;
  const float dist = std::sqrt(sqDist);
  return current + to / dist * maxDistanceDelta;
}

// ---------------------------------------------------------------- Vector2Int

int& Vector2Int::operator[](int index) {
  switch (index) {
    case 0: return x;
    case 1: return y;
    default: BadIndex("Vector2Int");
  }
}

int Vector2Int::operator[](int index) const { return const_cast<Vector2Int&>(*this)[index]; }

float Vector2Int::Magnitude() const { return std::sqrt(static_cast<float>(SqrMagnitude())); }

std::string Vector2Int::ToString() const { return fmt::format("({}, {})", x, y); }

float Vector2Int::Distance(const Vector2Int& a, const Vector2Int& b) {
  const float dx = static_cast<float>(a.x - b.x);
  const float dy = static_cast<float>(a.y - b.y);
  return std::sqrt(dx * dx + dy * dy);
}

Vector2Int Vector2Int::FloorToInt(const Vector2& v) { return {Mathf::FloorToInt(v.x), Mathf::FloorToInt(v.y)}; }
Vector2Int Vector2Int::CeilToInt(const Vector2& v) { return {Mathf::CeilToInt(v.x), Mathf::CeilToInt(v.y)}; }
Vector2Int Vector2Int::RoundToInt(const Vector2& v) { return {Mathf::RoundToInt(v.x), Mathf::RoundToInt(v.y)}; }

// ---------------------------------------------------------------- Vector3Int

int& Vector3Int::operator[](int index) {
  switch (index) {
    case 0: return x;
    case 1: return y;
    case 2: return z;
    default: BadIndex("Vector3Int");
  }
}

int Vector3Int::operator[](int index) const { return const_cast<Vector3Int&>(*this)[index]; }

float Vector3Int::Magnitude() const { return std::sqrt(static_cast<float>(SqrMagnitude())); }

std::string Vector3Int::ToString() const { return fmt::format("({}, {}, {})", x, y, z); }

float Vector3Int::Distance(const Vector3Int& a, const Vector3Int& b) {
  const float dx = static_cast<float>(a.x - b.x);
  const float dy = static_cast<float>(a.y - b.y);
  const float dz = static_cast<float>(a.z - b.z);
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

Vector3Int Vector3Int::FloorToInt(const Vector3& v) {
  return {Mathf::FloorToInt(v.x), Mathf::FloorToInt(v.y), Mathf::FloorToInt(v.z)};
}
Vector3Int Vector3Int::CeilToInt(const Vector3& v) {
  return {Mathf::CeilToInt(v.x), Mathf::CeilToInt(v.y), Mathf::CeilToInt(v.z)};
}
Vector3Int Vector3Int::RoundToInt(const Vector3& v) {
  return {Mathf::RoundToInt(v.x), Mathf::RoundToInt(v.y), Mathf::RoundToInt(v.z)};
}

}  // namespace engine
