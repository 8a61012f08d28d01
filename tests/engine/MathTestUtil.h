// Tolerance checks for the engine's maths value types in tests.
#pragma once

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/Color.h"
#include "engine/Quaternion.h"
#include "engine/Vector.h"

namespace engine::testing {

inline ::testing::AssertionResult Near(const Vector2& actual, const Vector2& expected, float tol = 1e-5f) {
  if (std::fabs(actual.x - expected.x) <= tol && std::fabs(actual.y - expected.y) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << fmt::format("({:.7f}, {:.7f}) != ({:.7f}, {:.7f})", actual.x, actual.y,
                                                      expected.x, expected.y);
}

inline ::testing::AssertionResult Near(const Vector3& actual, const Vector3& expected, float tol = 1e-5f) {
  if (std::fabs(actual.x - expected.x) <= tol && std::fabs(actual.y - expected.y) <= tol &&
      std::fabs(actual.z - expected.z) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << fmt::format("({:.7f}, {:.7f}, {:.7f}) != ({:.7f}, {:.7f}, {:.7f})",
                                                      actual.x, actual.y, actual.z, expected.x, expected.y,
                                                      expected.z);
}

inline ::testing::AssertionResult Near(const Vector4& actual, const Vector4& expected, float tol = 1e-5f) {
  if (std::fabs(actual.x - expected.x) <= tol && std::fabs(actual.y - expected.y) <= tol &&
      std::fabs(actual.z - expected.z) <= tol && std::fabs(actual.w - expected.w) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << fmt::format("{} != {}", actual.ToString(), expected.ToString());
}

inline ::testing::AssertionResult Near(const Color& actual, const Color& expected, float tol = 1e-5f) {
  if (std::fabs(actual.r - expected.r) <= tol && std::fabs(actual.g - expected.g) <= tol &&
      std::fabs(actual.b - expected.b) <= tol && std::fabs(actual.a - expected.a) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << fmt::format("{} != {}", actual.ToString(), expected.ToString());
}

// Component-wise: q and -q differ here.
inline ::testing::AssertionResult Near(const Quaternion& actual, const Quaternion& expected, float tol = 1e-5f) {
  if (std::fabs(actual.x - expected.x) <= tol && std::fabs(actual.y - expected.y) <= tol &&
      std::fabs(actual.z - expected.z) <= tol && std::fabs(actual.w - expected.w) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << fmt::format("{} != {}", actual.ToString(), expected.ToString());
}

// Same rotation (either sign) within tolDegrees. Measured from the chord
// |a -+ b| = 2 sin(angle / 4), which stays accurate for tiny angles where acos
// of the dot product does not.
inline ::testing::AssertionResult SameRotation(const Quaternion& actual, const Quaternion& expected,
                                               float tolDegrees = 0.01f) {
  const Quaternion a = actual.Normalized();
  const Quaternion b = expected.Normalized();
  auto chord = [&](double sign) {
    const double dx = a.x - sign * b.x, dy = a.y - sign * b.y, dz = a.z - sign * b.z, dw = a.w - sign * b.w;
    return std::sqrt(dx * dx + dy * dy + dz * dz + dw * dw);
  };
  const double d = std::fmin(chord(1.0), chord(-1.0));
  const double degrees = 4.0 * std::asin(std::fmin(d / 2.0, 1.0)) * 180.0 / 3.14159265358979323846;
  if (degrees <= tolDegrees) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << fmt::format("{} and {} are {:.6f} degrees apart", actual.ToString(),
                                                      expected.ToString(), degrees);
}

}  // namespace engine::testing
