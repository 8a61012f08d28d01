#include "engine/PolygonCollider2D.h"

#include <cmath>
#include <vector>

#include "engine/Serializer.h"
#include "engine/Transform.h"

namespace engine {

namespace {

std::vector<Collider2D*>& Enabled2D() {
  static std::vector<Collider2D*> colliders;
  return colliders;
}

}  // namespace

const std::vector<Collider2D*>& Collider2D::Active() { return Enabled2D(); }

void Collider2D::OnEnable() { Enabled2D().push_back(this); }

void Collider2D::OnDisable() { std::erase(Enabled2D(), this); }

void Collider2D::Transfer(Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("offset", offset);
}

void PolygonCollider2D::Transfer(Serializer& s) {
  Collider2D::Transfer(s);
  s.Field("points", points);
}

bool PolygonCollider2D::OverlapPoint(const Vector2& worldPoint) const {
  if (!isActiveAndEnabled() || points.size() < 3) return false;
  const Vector3 local3 = transform()->InverseTransformPoint(Vector3(worldPoint.x, worldPoint.y, 0.0f));
  const Vector2 p(local3.x - offset.x, local3.y - offset.y);
  float twiceArea = 0.0f;
  bool inside = false;
  for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
    const Vector2& a = points[i];
    const Vector2& b = points[j];
    twiceArea += b.x * a.y - a.x * b.y;
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return std::fabs(twiceArea) > 0.0f && inside;
}

}  // namespace engine
