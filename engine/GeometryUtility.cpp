/*
 * Derives normalised frustum planes from the rows of a view-projection matrix and tests boxes
 * against them.
 */
#include "engine/GeometryUtility.h"

#include <cmath>

#include "engine/Camera.h"

namespace engine {
namespace {

Plane FromRow(const Vector4& row) {
  const Vector3 n(row.x, row.y, row.z);
  const float length = n.Magnitude();
  if (length <= 0.0f) return Plane();
  Plane p;
  p.normal = n * (1.0f / length);
  // Dividing w by the same length as the normal keeps the plane in place and turns its distance
  // into world units.
  p.distance = row.w / length;
  return p;
}

}  // namespace

void GeometryUtility::CalculateFrustumPlanes(const Matrix4x4& m, std::array<Plane, 6>& planes) {
  const Vector4 r0 = m.GetRow(0), r1 = m.GetRow(1), r2 = m.GetRow(2), r3 = m.GetRow(3);
  planes[0] = FromRow(r3 + r0);
  planes[1] = FromRow(r3 - r0);
  planes[2] = FromRow(r3 + r1);
  planes[3] = FromRow(r3 - r1);
  planes[4] = FromRow(r3 + r2);
  planes[5] = FromRow(r3 - r2);
}

void GeometryUtility::CalculateFrustumPlanes(const Camera& camera, std::array<Plane, 6>& planes) {
  CalculateFrustumPlanes(camera.projectionMatrix() * camera.worldToCameraMatrix(), planes);
}

bool GeometryUtility::TestPlanesAABB(const std::array<Plane, 6>& planes, const Bounds& bounds) {
  for (const Plane& p : planes) {
    // The box's half-size along the plane normal. With normal (1, 0, 0) and extents.x 2, a centre
    // at distance -1.5 gives 0.5 and passes; at -3 it gives -1 and fails.
    const float reach = std::abs(p.normal.x) * bounds.extents.x + std::abs(p.normal.y) * bounds.extents.y +
                        std::abs(p.normal.z) * bounds.extents.z;
    if (p.GetDistanceToPoint(bounds.center) + reach < 0.0f) return false;
  }
  return true;
}

}  // namespace engine
