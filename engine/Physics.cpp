#include "engine/Physics.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Mesh.h"
#include "engine/Serializer.h"
#include "engine/Transform.h"

namespace engine {
namespace {

std::vector<Collider*>& Enabled3D() {
  static std::vector<Collider*> colliders;
  return colliders;
}

bool OnMask(const Component* c, int layerMask) { return (layerMask & (1 << c->gameObject()->layer())) != 0; }

Vector2 LocalPoint(const Transform* t, const Vector2& world, const Vector2& offset) {
  const Vector3 local = t->InverseTransformPoint(Vector3(world.x, world.y, 0.0f));
  return Vector2(local.x - offset.x, local.y - offset.y);
}

}  // namespace

void BoxCollider2D::Transfer(Serializer& s) {
  Collider2D::Transfer(s);
  s.Field("size", size);
}

bool BoxCollider2D::OverlapPoint(const Vector2& worldPoint) const {
  if (!isActiveAndEnabled()) return false;
  const Vector2 p = LocalPoint(transform(), worldPoint, offset);
  return std::fabs(p.x) <= size.x * 0.5f && std::fabs(p.y) <= size.y * 0.5f;
}

void CircleCollider2D::Transfer(Serializer& s) {
  Collider2D::Transfer(s);
  s.Field("radius", radius);
}

bool CircleCollider2D::OverlapPoint(const Vector2& worldPoint) const {
  if (!isActiveAndEnabled()) return false;
  // The radius scales with the larger of the object's x and y scales.
  const Vector3 scale = transform()->LossyScale();
  const float r = radius * std::max(std::fabs(scale.x), std::fabs(scale.y));
  const Vector3 c = transform()->TransformPoint(Vector3(offset.x, offset.y, 0.0f));
  return (Vector2(c.x, c.y) - worldPoint).SqrMagnitude() <= r * r;
}

Collider2D* Physics2D::OverlapPoint(const Vector2& point, int layerMask) {
  const std::vector<Collider2D*> colliders = Collider2D::Active();
  for (Collider2D* c : colliders) {
    if (OnMask(c, layerMask) && c->OverlapPoint(point)) return c;
  }
  return nullptr;
}

RaycastHit2D Physics2D::Raycast(const Vector2& origin, const Vector2&, float distance, int layerMask) {
  RaycastHit2D hit;
  if (distance < 0.0f) return hit;
  hit.collider = OverlapPoint(origin, layerMask);
  hit.point = origin;
  return hit;
}

void Collider::Transfer(Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("center", center);
}

const std::vector<Collider*>& Collider::Active() { return Enabled3D(); }

void Collider::OnEnable() { Enabled3D().push_back(this); }

void Collider::OnDisable() { std::erase(Enabled3D(), this); }

void BoxCollider::Transfer(Serializer& s) {
  Collider::Transfer(s);
  s.Field("size", size);
}

bool BoxCollider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
  // Slabs in the box's local space; distances measured back in world space.
  const Transform* t = transform();
  const Vector3 o = t->InverseTransformPoint(ray.origin) - center;
  const Vector3 d = t->InverseTransformVector(ray.direction);
  const float lo[3] = {-size.x * 0.5f, -size.y * 0.5f, -size.z * 0.5f};
  const float oc[3] = {o.x, o.y, o.z};
  const float dc[3] = {d.x, d.y, d.z};
  float tMin = 0.0f;
  float tMax = std::numeric_limits<float>::infinity();
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(dc[i]) < 1e-12f) {
      if (oc[i] < lo[i] || oc[i] > -lo[i]) return false;
      continue;
    }
    float t0 = (lo[i] - oc[i]) / dc[i];
    float t1 = (-lo[i] - oc[i]) / dc[i];
    if (t0 > t1) std::swap(t0, t1);
    tMin = std::max(tMin, t0);
    tMax = std::min(tMax, t1);
    if (tMin > tMax) return false;
  }
  const Vector3 local = o + d * tMin + center;
  const Vector3 world = t->TransformPoint(local);
  const float distance = Vector3::Distance(ray.origin, world);
  if (distance > maxDistance) return false;
  hit.collider = const_cast<BoxCollider*>(this);
  hit.point = world;
  hit.distance = distance;
  return true;
}

void SphereCollider::Transfer(Serializer& s) {
  Collider::Transfer(s);
  s.Field("radius", radius);
}

bool SphereCollider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
  const Transform* t = transform();
  const Vector3 scale = t->LossyScale();
  const float r = radius * std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
  const Vector3 c = t->TransformPoint(center);
  const Vector3 oc = ray.origin - c;
  const float b = Vector3::Dot(oc, ray.direction);
  const float q = Vector3::Dot(oc, oc) - r * r;
  if (q > 0.0f && b > 0.0f) return false;  // outside and pointing away
  const float disc = b * b - q;
  if (disc < 0.0f) return false;
  const float distance = std::max(0.0f, -b - std::sqrt(disc));
  if (distance > maxDistance) return false;
  hit.collider = const_cast<SphereCollider*>(this);
  hit.point = ray.GetPoint(distance);
  hit.distance = distance;
  return true;
}

Mesh* MeshCollider::sharedMesh() const { return m_mesh.Get(); }

void MeshCollider::SetSharedMesh(Mesh* mesh) { m_mesh = mesh; }

void MeshCollider::Transfer(Serializer& s) {
  Collider::Transfer(s);
  s.Field("sharedMesh", m_mesh);
}

bool MeshCollider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
  const Mesh* mesh = m_mesh.Get();
  if (!mesh) return false;
  // Triangles in world space (Moller-Trumbore), the nearest entry in front.
  const Transform* t = transform();
  const std::vector<Vector3>& vertices = mesh->vertices();
  const std::vector<int> triangles = mesh->triangles();
  float best = std::numeric_limits<float>::infinity();
  for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
    const auto at = [&](size_t k) { return static_cast<size_t>(triangles[i + k]); };
    if (at(0) >= vertices.size() || at(1) >= vertices.size() || at(2) >= vertices.size()) continue;
    const Vector3 a = t->TransformPoint(vertices[at(0)]);
    const Vector3 e1 = t->TransformPoint(vertices[at(1)]) - a;
    const Vector3 e2 = t->TransformPoint(vertices[at(2)]) - a;
    const Vector3 p = Vector3::Cross(ray.direction, e2);
    const float det = Vector3::Dot(e1, p);
    if (std::fabs(det) < 1e-12f) continue;
    const float inv = 1.0f / det;
    const Vector3 s0 = ray.origin - a;
    const float u = Vector3::Dot(s0, p) * inv;
    if (u < 0.0f || u > 1.0f) continue;
    const Vector3 q = Vector3::Cross(s0, e1);
    const float v = Vector3::Dot(ray.direction, q) * inv;
    if (v < 0.0f || u + v > 1.0f) continue;
    const float d = Vector3::Dot(e2, q) * inv;
    if (d >= 0.0f && d < best) best = d;
  }
  if (!std::isfinite(best) || best > maxDistance) return false;
  hit.collider = const_cast<MeshCollider*>(this);
  hit.point = ray.GetPoint(best);
  hit.distance = best;
  return true;
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
  bool found = false;
  const std::vector<Collider*> colliders = Collider::Active();
  for (const Collider* c : colliders) {
    RaycastHit h;
    if (!OnMask(c, layerMask) || !c->Raycast(ray, h, maxDistance)) continue;
    if (!found || h.distance < hit.distance) hit = h;
    found = true;
  }
  return found;
}

}  // namespace engine
