// Frustum planes of a camera or a view-projection matrix, and the
// planes-against-box test of frustum culling.
#pragma once

#include <array>

#include "engine/Bounds.h"
#include "engine/Matrix4x4.h"
#include "engine/Ray.h"

namespace engine {

class Camera;

class GeometryUtility {
 public:
  // Left, right, bottom, top, near, far; normals point into the frustum.
  static void CalculateFrustumPlanes(const Matrix4x4& worldToProjection, std::array<Plane, 6>& planes);
  static void CalculateFrustumPlanes(const Camera& camera, std::array<Plane, 6>& planes);
  // False only when the box lies wholly behind one of the planes: a box
  // crossing a plane counts as inside.
  static bool TestPlanesAABB(const std::array<Plane, 6>& planes, const Bounds& bounds);
};

}  // namespace engine
