// Bounds bodies: growth, containment, distances and the ray slab test.
#include "engine/Bounds.h"

#include <utility>

namespace engine {

void Bounds::Encapsulate(const Vector3& point) { SetMinMax(Vector3::Min(Min(), point), Vector3::Max(Max(), point)); }

void Bounds::Encapsulate(const Bounds& bounds) {
  Encapsulate(bounds.center - bounds.extents);
  Encapsulate(bounds.center + bounds.extents);
}

void Bounds::Expand(float amount) {
  amount *= 0.5f;
  extents += Vector3(amount, amount, amount);
}

void Bounds::Expand(const Vector3& amount) { extents += amount * 0.5f; }

bool Bounds::Contains(const Vector3& point) const {
  for (int i = 0; i < 3; ++i) {
    if (point[i] < center[i] - extents[i]) return false;
    if (point[i] > center[i] + extents[i]) return false;
  }
  return true;
}

bool Bounds::Intersects(const Bounds& other) const {
  const Vector3 min = Min(), max = Max(), oMin = other.Min(), oMax = other.Max();
  return min.x <= oMax.x && max.x >= oMin.x && min.y <= oMax.y && max.y >= oMin.y && min.z <= oMax.z &&
         max.z >= oMin.z;
}

float Bounds::SqrDistance(const Vector3& point) const {
  float sqr = 0.0f;
  for (int i = 0; i < 3; ++i) {
    const float d = point[i] - center[i];
    if (d < -extents[i]) {
      const float delta = d + extents[i];
      sqr += delta * delta;
    } else if (d > extents[i]) {
      const float delta = d - extents[i];
      sqr += delta * delta;
    }
  }
  return sqr;
}

Vector3 Bounds::ClosestPoint(const Vector3& point) const {
  Vector3 p = point;
  for (int i = 0; i < 3; ++i) {
    const float lo = center[i] - extents[i], hi = center[i] + extents[i];
    if (p[i] < lo) p[i] = lo;
    else if (p[i] > hi) p[i] = hi;
  }
  return p;
}

bool Bounds::IntersectRay(const Ray& ray) const {
  float distance = 0.0f;
  return IntersectRay(ray, distance);
}

bool Bounds::IntersectRay(const Ray& ray, float& distance) const {
  // Slab test: the ray's parameter range inside all three slabs.
  distance = 0.0f;
  float tMin = Mathf::NegativeInfinity;
  float tMax = Mathf::Infinity;
  for (int i = 0; i < 3; ++i) {
    const float lo = center[i] - extents[i], hi = center[i] + extents[i];
    const float o = ray.origin[i], d = ray.direction[i];
    if (d == 0.0f) {
      // Parallel to this slab: in it or never.
      if (o < lo || o > hi) return false;
      continue;
    }
    float t0 = (lo - o) / d;
    float t1 = (hi - o) / d;
    if (t0 > t1) std::swap(t0, t1);
    if (t0 > tMin) tMin = t0;
    if (t1 < tMax) tMax = t1;
    if (tMin > tMax || tMax < 0.0f) return false;
  }
  distance = tMin;
  return true;
}

}  // namespace engine
