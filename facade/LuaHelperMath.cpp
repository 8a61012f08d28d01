// The facade's rotation math and coordinate conversion: pure computations on
// cameras and transforms; the only state is the two planes.
#include <cmath>

#include "core/GameConfig.h"
#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Mathf.h"
#include "engine/Quaternion.h"
#include "engine/Transform.h"
#include "facade/LuaHelper.h"
#include "worldmap/core/MapDefine.h"

namespace Lumora::GameFramework {

namespace {

using engine::Vector2;
using engine::Vector3;

// The depths at which a screen point becomes a world point.
constexpr float kOrthographicDepth = 4.0f;
// The perspective result does not depend on this depth: it only fixes a second point on the line
// of sight, which ScreenToWorldPoint then follows to y = 0.
constexpr float kPerspectiveDepth = 99.0f;

// Turns a null camera into an exception that carries the calling entry's name, so the projection
// entries below can use the result as a reference without a test of their own.
engine::Camera& CameraOf(engine::Camera* camera, const char* entry) {
  if (!camera) throw engine::NullReferenceError(fmt::format("{}: camera is null or destroyed", entry));
  return *camera;
}

// The screen point's ray on the plane; false when parallel or behind.
bool CastOnPlane(const engine::Camera& camera, const engine::Plane& plane, float sx, float sy, Vector3& hit) {
  const engine::Ray ray = camera.ScreenPointToRay({sx, sy, 0.0f});
  // How fast the ray nears the plane per unit travelled. Zero means it runs along the plane, and
  // the division below would have no finite result.
  const float denominator = Vector3::Dot(ray.direction, plane.normal);
  if (engine::Mathf::Approximately(denominator, 0.0f)) return false;
  // Solves Dot(normal, point) + plane.distance = 0 along the ray. From y = 10 straight down onto
  // normal (0, 1, 0) with distance 0: the denominator is -1 and the result (-10 - 0) / -1 = 10.
  const float distance = (-Vector3::Dot(ray.origin, plane.normal) - plane.distance) / denominator;
  if (distance <= 0.0f) return false;
  // Written on success alone, so a caller must test the return value before it reads the hit.
  hit = ray.GetPoint(distance);
  return true;
}

}  // namespace

// Turns the vector about the Z axis, which means its z component stays as it was.
Vector3 LuaHelper::AngleAxis(const Vector3& direct, float angle) {
  return engine::Quaternion::AngleAxis(angle, Vector3::Forward()) * direct;
}

void LuaHelper::AngleAxisXYZ(float angleX, float angleY, float angleZ, float x, float y, float z, float& newX,
                             float& newY, float& newZ) {
  const Vector3 v = engine::Quaternion::Euler(angleX, angleY, angleZ) * Vector3{x, y, z};
  newX = v.x;
  newY = v.y;
  newZ = v.z;
}

// The angle carries no sign, so swapping the two vectors gives the same result;
// CalculateVectorRotatedAngel below adds the direction of the turn.
float LuaHelper::GetVectorAngleXYZ(float v1x, float v1y, float v1z, float v2x, float v2y, float v2z) {
  return Vector3::Angle({v1x, v1y, v1z}, {v2x, v2y, v2z});
}

float LuaHelper::CalculateVectorRotatedAngel(float x1, float z1, float x2, float z2) {
  const float a = Vector2::Angle({x1, z1}, {x2, z2});
  // The 2D cross product gives the side: (1, 0) to (0, 1) yields +1 and so +90, the reverse order
  // yields -1 and so -90. Opposite vectors, with a product of 0, take the positive branch.
  float signedAngle = x1 * z2 - z1 * x2 >= 0.0f ? a : -a;
  // Rewrites a positive turn as the equivalent negative one, so results run from 0 down towards
  // -360: +90 becomes -270, -90 stays, and 0 stays 0.
  if (signedAngle > 0.0f) signedAngle -= 360.0f;
  return signedAngle;
}

float LuaHelper::HeadingAngle(engine::Transform* transform, float targetX, float targetZ) {
  if (!transform) throw engine::NullReferenceError("HeadingAngle: transform is null or destroyed");
  // The target is compared with the local position, so targetX and targetZ must be given in the
  // space of the transform's parent. Height plays no part.
  const Vector3& local = transform->LocalPosition();
  const engine::Quaternion parentRotation =
      transform->Parent() ? transform->Parent()->Rotation() : engine::Quaternion::Identity();
  // The parent's rotation is applied to the offset, so the heading is measured after the parent's
  // turn; without a parent the identity leaves the offset unchanged.
  const Vector3 d = (parentRotation * Vector3{targetX - local.x, 0.0f, targetZ - local.z}).Normalized();
  const float a = Vector3::Angle(d, Vector3::Forward());
  // Angle is unsigned, so the sign of d.x unfolds it to a full circle: a target towards +X gives
  // 90, one towards -X gives 360 - 90 = 270. Straight ahead d.x is 0 and the result is 360, not 0.
  return d.x > 0.0f ? a : 360.0f - a;
}

float LuaHelper::CalculateRotateAngleTowardsTarget(engine::GameObject* sourceGameObject, float targetPosX,
                                                   float targetPosZ) {
  // Tested here as well as in HeadingAngle, because the object must exist before its transform can
  // be fetched, and the message then names this entry.
  if (!sourceGameObject) {
    throw engine::NullReferenceError("CalculateRotateAngleTowardsTarget: sourceGameObject is null or destroyed");
  }
  return HeadingAngle(sourceGameObject->transform(), targetPosX, targetPosZ);
}

Vector3 LuaHelper::ScreenToWorldPoint(engine::Camera* camera, float x, float y) {
  if (!camera) return {};
  const Vector3 p = camera->transform()->Position();
  // An orthographic camera returns the point at the fixed depth as it is, with its own y; the
  // projection to y = 0 below is for perspective cameras.
  if (camera->orthographic()) return camera->ScreenToWorldPoint({x, y, kOrthographicDepth});
  const Vector3 w = camera->ScreenToWorldPoint({x, y, kPerspectiveDepth});
  // The share of the way from w back to the camera at which y is 0. Camera at y = 10 and w.y = -10
  // give 0.5, the midpoint. With the camera at 200 and w.y = 100 it is -1: the ground lies beyond
  // w, at twice its distance.
  const float t = 0.0f - w.y / (p.y - w.y);
  return {w.x + (p.x - w.x) * t, 0.0f, w.z + (p.z - w.z) * t};
}

void LuaHelper::ScreenToWorldPointForOrthoCam(engine::Camera* camera, float posScreen_x, float posScreen_y, float& x,
                                              float& y, float& z) {
  // Cleared first, so a null camera or a missed plane gives (0, 0, 0), which a caller cannot tell
  // from a hit at the origin. After a hit y still stays 0, as just x and z are copied.
  x = y = z = 0.0f;
  Vector3 hit;
  if (!camera || !CastOnPlane(*camera, plane, posScreen_x, posScreen_y, hit)) return;
  x = hit.x;
  z = hit.z;
}

void LuaHelper::ScreenToWorldPointForOrthoCam2D(engine::Camera* camera, float posScreen_x, float posScreen_y, float& x,
                                                float& y, float& z) {
  x = y = z = 0.0f;
  Vector3 hit;
  // Same cast as above but against plane_2d, and here the hit's y is handed out too.
  if (!camera || !CastOnPlane(*camera, plane_2d, posScreen_x, posScreen_y, hit)) return;
  x = hit.x;
  y = hit.y;
  z = hit.z;
}

Vector3 LuaHelper::GetCameraRayPosition(engine::Camera* camera, const Vector3& position) {
  if (!camera) return {};
  const Vector3 euler = camera->transform()->EulerAngles();
  const float h = camera->transform()->Position().z;
  // std::sin and std::tan work in radians, while the Euler angles are in degrees.
  constexpr float kToRadians = 3.1415927f / 180.0f;
  const float pitch = euler.x * kToRadians;
  const float roll = euler.z * kToRadians;
  const float s = std::sin(roll) * (h / std::tan(pitch));
  return {position.x - s, 0.0f, position.z - s};
}

void LuaHelper::WorldToScreenPoint(engine::Camera* camera, float wx, float wy, float wz, float& sx, float& sy) {
  const Vector3 s = CameraOf(camera, "WorldToScreenPoint").WorldToScreenPoint({wx, wy, wz});
  sx = s.x;
  sy = s.y;
}

bool LuaHelper::IsPointInsideCamera(engine::Camera* main, float x, float y, float z) {
  const Vector3 s = CameraOf(main, "IsPointInsideCamera").WorldToScreenPoint({x, y, z});
  // Measured against the configured GameDefine::ScreenSize with the edges included, whereas
  // IsPosInsideScreen uses the engine's current screen size and leaves the edges out.
  return s.x >= 0.0f && s.x <= GameDefine::ScreenSize.x && s.y >= 0.0f && s.y <= GameDefine::ScreenSize.y;
}

bool LuaHelper::IsPosInsideScreen(engine::Camera* main, float x, float y, float z) {
  const Vector3 s = CameraOf(main, "IsPosInsideScreen").WorldToScreenPoint({x, y, z});
  return s.x > 0.0f && s.x < static_cast<float>(engine::Screen::Width()) && s.y > 0.0f &&
         s.y < static_cast<float>(engine::Screen::Height());
}

bool LuaHelper::IsPosInsideCameraViewPort(engine::Camera* main, float x, float y, float z) {
  const Vector3 v = CameraOf(main, "IsPosInsideCameraViewPort").WorldToViewportPoint({x, y, z});
  // Viewport coordinates run from 0 to 1 across the view, so this accepts a margin around it: 0.4
  // of the width on both sides, 0.15 of the height below and 0.05 above. A point at x = 1.2 still
  // counts as inside.
  return v.x >= -0.4f && v.x <= 1.4f && v.y >= -0.15f && v.y <= 1.05f;
}

// Tests the distance to a segment, so the shape is a band with rounded ends rather than a strict
// rectangle. On false the output position is (0, 0).
bool LuaHelper::IsPointInRectangle(float centerStartX, float centerStartY, float centerEndX, float centerEndY,
                                   float pointX, float pointY, float rectHalfHeight, Vector2& centralAxisPosition) {
  centralAxisPosition = {0.0f, 0.0f};
  const Vector2 s{centerStartX, centerStartY};
  const Vector2 d = Vector2{centerEndX, centerEndY} - s;
  const Vector2 p{pointX, pointY};
  const float a = Vector2::Dot(d, p - s);
  const float b = Vector2::Dot(d, d);
  // A zero-length segment: the disc around its start (a / b would be 0 / 0).
  const float foot = b == 0.0f ? 0.0f : a / b;
  // The distance test uses the clamped foot, the output the unclamped one. Segment (0, 0) to (10,
  // 0), point (12, 0), half height 3: foot = 120 / 100 = 1.2, t = 1, the distance 2 passes, and
  // centralAxisPosition becomes (12, 0), past the segment's end.
  const float t = engine::Mathf::Clamp(foot, 0.0f, 1.0f);
  // Squares are compared to spare the root; a distance equal to rectHalfHeight counts as inside.
  if ((p - (s + d * t)).SqrMagnitude() > rectHalfHeight * rectHalfHeight) return false;
  centralAxisPosition = s + d * foot;
  return true;
}

float LuaHelper::GetTerrainCameraViewOffset() { return static_cast<float>(MapDefine::CameraViewOffset); }

}  // namespace Lumora::GameFramework
