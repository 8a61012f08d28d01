// Physics queries (nothing is simulated): 2D point picks over the 2D
// colliders and 3D ray casts against box and sphere colliders, by layer
// mask and distance. Only enabled colliders on active objects take part.
#pragma once

#include <limits>
#include <vector>

#include "engine/Component.h"
#include "engine/PolygonCollider2D.h"
#include "engine/Ray.h"
#include "engine/Vector.h"

namespace engine {

class BoxCollider2D : public Collider2D {
 public:
  std::string TypeName() const override { return "BoxCollider2D"; }
  void Transfer(Serializer& s) override;
  Vector2 size{1.0f, 1.0f};
  bool OverlapPoint(const Vector2& worldPoint) const override;
};

class CircleCollider2D : public Collider2D {
 public:
  std::string TypeName() const override { return "CircleCollider2D"; }
  void Transfer(Serializer& s) override;
  float radius = 0.5f;
  bool OverlapPoint(const Vector2& worldPoint) const override;
};

struct RaycastHit2D {
  Collider2D* collider = nullptr;
  Vector2 point;
  float distance = 0.0f;
  explicit operator bool() const { return collider != nullptr; }
};

class Physics2D {
 public:
  // Every layer but "Ignore Raycast" (2).
  static constexpr int DefaultRaycastLayers = ~(1 << 2);
  // Only the start point is tested: a zero direction (the picks this client
  // makes) finds a collider that contains it, the first enabled.
  static RaycastHit2D Raycast(const Vector2& origin, const Vector2& direction,
                              float distance = std::numeric_limits<float>::infinity(),
                              int layerMask = DefaultRaycastLayers);
  static Collider2D* OverlapPoint(const Vector2& point, int layerMask = DefaultRaycastLayers);
};

class Collider;

struct RaycastHit {
  Collider* collider = nullptr;
  Vector3 point;
  float distance = 0.0f;
};

class Collider : public Behaviour {
 public:
  std::string TypeName() const override { return "Collider"; }
  void Transfer(Serializer& s) override;
  Vector3 center;
  // The nearest entry of the ray within maxDistance; a ray starting inside hits at 0.
  virtual bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const = 0;

  // Enabled colliders, in the order they were enabled.
  static const std::vector<Collider*>& Active();

 protected:
  Collider() = default;
  void OnEnable() override;
  void OnDisable() override;
};

class BoxCollider : public Collider {
 public:
  std::string TypeName() const override { return "BoxCollider"; }
  void Transfer(Serializer& s) override;
  Vector3 size{1.0f, 1.0f, 1.0f};
  bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const override;
};

class SphereCollider : public Collider {
 public:
  std::string TypeName() const override { return "SphereCollider"; }
  void Transfer(Serializer& s) override;
  float radius = 0.5f;
  bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const override;
};

class Mesh;

// Every triangle of a mesh, both faces, in the collider's space.
class MeshCollider : public Collider {
 public:
  std::string TypeName() const override { return "MeshCollider"; }
  void Transfer(Serializer& s) override;
  Mesh* sharedMesh() const;
  void SetSharedMesh(Mesh* mesh);
  bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const override;

 private:
  Ref<Mesh> m_mesh;
};

class Physics {
 public:
  static constexpr int DefaultRaycastLayers = ~(1 << 2);
  // The nearest hit among the colliders on the mask's layers.
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = std::numeric_limits<float>::infinity(),
                      int layerMask = DefaultRaycastLayers);
};

}  // namespace engine
