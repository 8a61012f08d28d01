// 2D colliders: shapes on an object's transform that answer whether a world
// point lies inside them (nothing is simulated). PolygonCollider2D is one
// closed outline in the object's local space (x, y), shifted by offset.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Vector.h"

namespace engine {

class Collider2D : public Behaviour {
 public:
  std::string TypeName() const override { return "Collider2D"; }
  void Transfer(Serializer& s) override;
  Vector2 offset;
  // The world point (x, y; z ignored) inside the shape; a disabled collider contains nothing.
  virtual bool OverlapPoint(const Vector2& worldPoint) const = 0;

  // Enabled 2D colliders, in the order they were enabled.
  static const std::vector<Collider2D*>& Active();

 protected:
  Collider2D() = default;
  void OnEnable() override;
  void OnDisable() override;
};

class PolygonCollider2D : public Collider2D {
 public:
  std::string TypeName() const override { return "PolygonCollider2D"; }
  void Transfer(Serializer& s) override;
  std::vector<Vector2> points;
  // Even-odd rule; fewer than three points or no area contains nothing.
  bool OverlapPoint(const Vector2& worldPoint) const override;
};

}  // namespace engine
