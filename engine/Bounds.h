// Axis-aligned bounding box stored as center and extents (half the size).
#pragma once

#include "engine/Ray.h"
#include "engine/Vector.h"

namespace engine {

struct Bounds {
  Vector3 center;
  Vector3 extents;

  constexpr Bounds() = default;
  constexpr Bounds(const Vector3& center_, const Vector3& size) : center(center_), extents(size * 0.5f) {}

  constexpr Vector3 Size() const { return extents * 2.0f; }
  constexpr void SetSize(const Vector3& size) { extents = size * 0.5f; }
  constexpr Vector3 Min() const { return center - extents; }
  constexpr Vector3 Max() const { return center + extents; }
  constexpr void SetMin(const Vector3& min) { SetMinMax(min, Max()); }
  constexpr void SetMax(const Vector3& max) { SetMinMax(Min(), max); }
  constexpr void SetMinMax(const Vector3& min, const Vector3& max) {
    extents = (max - min) * 0.5f;
    center = min + extents;
  }

  // Grows to include the point or box.
  void Encapsulate(const Vector3& point);
  void Encapsulate(const Bounds& bounds);
  // Grows the size (not the extents) by amount on every axis.
  void Expand(float amount);
  void Expand(const Vector3& amount);

  // Faces count as inside.
  bool Contains(const Vector3& point) const;
  // Touching faces count as intersecting.
  bool Intersects(const Bounds& other) const;
  // 0 inside.
  float SqrDistance(const Vector3& point) const;
  // The point itself when inside, otherwise the nearest point on the surface.
  Vector3 ClosestPoint(const Vector3& point) const;
  bool IntersectRay(const Ray& ray) const;
  // distance is where the ray enters the box; negative when the origin is inside.
  bool IntersectRay(const Ray& ray, float& distance) const;

  friend constexpr bool operator==(const Bounds& a, const Bounds& b) {
    return a.center == b.center && a.extents == b.extents;
  }
};

}  // namespace engine
