/*
 * Converts between world, screen, UI and ground positions, and adjusts camera settings. UI lookups
 * run in two stages: a camera projects the world point to the screen, then a camera and a
 * rectangle turn that screen point into a UI point; functions that use the main UI first check
 * GameConfig::IsInited and work from zero until it is set. Ground lookups cut a camera ray with
 * the shared plane ms_plane. The visibility test keeps the ground corners of the view in static
 * state, computed on the first call of a frame and reused by later ones until ResetState or a new
 * frame.
 */
#include "facade/EngineExtension.h"

#include "core/GameConfig.h"
#include "core/GameData.h"
#include "core/MeshHelper.h"
#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/LayerMask.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Lumora::GameFramework {

// The ground is the horizontal plane through the origin, y = 0. ScreenToWorldPoint assumes the
// same height in its own arithmetic, so moving the plane means changing both.
engine::Plane EngineExtension::ms_plane(engine::Vector3::Up().Normalized(), 0.0f);
// World (x, z) of the ground under the view corners, in the order left-bottom, left-top,
// right-top, right-bottom. That order walks round the outline, as the polygon test needs.
std::array<engine::Vector2, 4> EngineExtension::CameraFov{};
// Number of the frame in which CameraFov was last computed, not an angle.
int EngineExtension::_CameraFov = 0;

// Clears the corners along with the frame stamp, since a corner that misses the ground would
// otherwise carry its old point into the next computation.
void EngineExtension::ResetState() {
  CameraFov = {};
  _CameraFov = 0;
}

namespace {

using engine::Camera;
using engine::RectTransformUtility;
using engine::Vector2;
using engine::Vector3;

// Dereferences gameData, as MainUIRoot does, so the functions that reach either one check
// GameConfig::IsInited beforehand.
Camera* MainUICamera() { return GameConfig::gameData->MainUI->worldCamera(); }

engine::RectTransform* MainUIRoot() { return GameConfig::gameData->MainUIRoot.operator->(); }

Vector2 Project(const Camera* camera, const Vector3& world) {
  return RectTransformUtility::WorldToScreenPoint(camera, world);
}

Vector2 ToLocal(const engine::RectTransform* rect, const Vector2& screen, const Camera* camera) {
  Vector2 local;
  RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, screen, camera, local);
  return local;
}

Vector3 ToWorld(const engine::RectTransform* rect, const Vector2& screen, const Camera* camera) {
  Vector3 world;
  RectTransformUtility::ScreenPointToWorldPointInRectangle(rect, screen, camera, world);
  return world;
}

// The world point seen through `projection`, as a local point of the main UI root.
Vector2 InMainRoot(engine::Transform* tran, const Camera* projection) {
  // Two cameras may be involved: projection decides where on the screen the point appears, and the
  // main UI camera maps that spot into the root.
  const Vector3 p = EngineExtension::Need(tran).Position();
  return ToLocal(MainUIRoot(), Project(projection, p), MainUICamera());
}

bool GroundHit(const engine::Ray& ray, Vector3& hit) {
  float enter = 0.0f;
  // hit is written on success alone, so callers decide what a miss leaves behind.
  if (!EngineExtension::ms_plane.Raycast(ray, enter)) return false;
  hit = ray.GetPoint(enter);
  return true;
}

bool GroundUnderScreenPoint(const Camera& camera, float sx, float sy, Vector2& xz) {
  Vector3 hit;
  if (!GroundHit(camera.ScreenPointToRay({sx, sy, 0.0f}), hit)) return false;
  // The second component holds world z, since height is 0 on the ground.
  xz = {hit.x, hit.z};
  return true;
}

}  // namespace

// ---------------------------------------------------------------- UI positions of world objects

engine::Vector2 EngineExtension::GetUIPosition(const Vector3& targetPos, engine::Canvas* canvas) {
  // Tested before Need, so until set-up is done even a null canvas just gives zero.
  if (!GameConfig::IsInited) return Vector2::Zero();
  engine::Canvas& c = Need(canvas);
  const Camera* camera = c.worldCamera();
  return ToLocal(c.rectTransform(), Project(camera, targetPos), camera);
}

engine::Vector2 EngineExtension::GetUIPosition(Transform* tran) {
  if (!GameConfig::IsInited) return Vector2::Zero();
  return InMainRoot(tran, MainUICamera());
}

engine::Vector2 EngineExtension::GetUIPosition(Transform* tran, RectTransform* parent) {
  if (!GameConfig::IsInited) return Vector2::Zero();
  const Camera* camera = MainUICamera();
  const Vector3 p = Need(tran).Position();
  return ToLocal(&Need(parent), Project(camera, p), camera);
}

engine::Vector2 EngineExtension::GetUIPosition(Transform* tran, engine::Canvas* canvas) {
  if (!GameConfig::IsInited) return Vector2::Zero();
  return GetUIPosition(Need(tran).Position(), canvas);
}

engine::Vector2 EngineExtension::GetUIPosition(Transform* tran, engine::Camera* camera) {
  if (!GameConfig::IsInited) return Vector2::Zero();
  return InMainRoot(tran, camera);
}

engine::Vector2 EngineExtension::GetUIPosition(Component* cmpt) {
  if (!GameConfig::IsInited) return Vector2::Zero();
  // The cast names the Transform overload outright, so the call cannot come back to this one.
  return GetUIPosition(static_cast<Transform*>(&RectOf(cmpt)));
}

engine::Vector2 EngineExtension::GetUIPositionOtherUI(Transform* tran, engine::Camera* camera) {
  return GetUIPosition(tran, camera);
}

engine::Vector2 EngineExtension::GetMainUIPosition(Transform* tran, engine::Canvas* canvas) {
  if (!GameConfig::IsInited) return Vector2::Zero();
  // Projects with the given canvas's camera but measures in the main UI root, whereas
  // GetUIPosition with a canvas measures in that canvas.
  return InMainRoot(tran, Need(canvas).worldCamera());
}

engine::Vector3 EngineExtension::GetUIWorldPosition(Transform* tran, engine::Camera* camera) {
  if (!GameConfig::IsInited) return Vector3::Zero();
  const Vector3 p = Need(tran).Position();
  // Same two stages as GetUIPosition, but the result is a world point on the plane of the main UI
  // root instead of a local one.
  return ToWorld(MainUIRoot(), Project(camera, p), MainUICamera());
}

engine::Vector3 EngineExtension::GetUIWorldPosition(Transform* tran, engine::Canvas* canvas) {
  if (!GameConfig::IsInited) return Vector3::Zero();
  const Vector3 p = Need(tran).Position();
  return ToWorld(MainUIRoot(), Project(Need(canvas).worldCamera(), p), MainUICamera());
}

// ---------------------------------------------------------------- other UI placement

engine::Vector2 EngineExtension::GetUIScreenPosition(Transform* tran) {
  if (!GameConfig::IsInited) return Vector2::Zero();
  return Project(MainUICamera(), Need(tran).Position());
}

engine::Vector4 EngineExtension::GetUIBorder(Component* cmpt) {
  RectTransform& rect = RectOf(cmpt);
  const Vector2 p = GetUIPosition(static_cast<Transform*>(&rect));
  const engine::Rect r = rect.rect();
  const Vector2 pivot = rect.pivot();
  // Left, bottom, right, top, found by stepping out from the pivot without applying scale. With p
  // (100, 50), size 200 by 80 and pivot (0.5, 0.25) the result is (0, 30, 200, 110).
  return {p.x - r.width * pivot.x, p.y - r.height * pivot.y, p.x + r.width * (1.0f - pivot.x),
          p.y + r.height * (1.0f - pivot.y)};
}

void EngineExtension::SetUIPositionBy3DCamera(RectTransform* rectTran, engine::Camera* camera3D,
                                              engine::Camera* uiCamera, engine::Canvas* canvas, float worldPosX,
                                              float worldPosY, float worldPosZ) {
  RectTransform& r = Need(rectTran);
  const Vector2 screen = Project(camera3D, {worldPosX, worldPosY, worldPosZ});
  // The canvas-local point is written as an anchored position, which is measured from the anchors;
  // the two agree for a direct child of the canvas anchored at the canvas pivot.
  r.SetAnchoredPosition(ToLocal(Need(canvas).rectTransform(), screen, uiCamera));
}

void EngineExtension::SetUIPositionBy3DCamera(Transform* tran, engine::Camera* camera3D, engine::Camera* uiCamera,
                                              engine::Canvas* canvas, float worldPosX, float worldPosY,
                                              float worldPosZ) {
  // A plain Transform has no anchored position, so it is left where it is, without an error.
  if (auto* rect = dynamic_cast<RectTransform*>(&Need(tran))) {
    SetUIPositionBy3DCamera(rect, camera3D, uiCamera, canvas, worldPosX, worldPosY, worldPosZ);
  }
}

void EngineExtension::SetUIPosByWorldPos(RectTransform* rectTran, engine::Camera* camera3D, engine::Camera* uiCamera,
                                         RectTransform* rectangle, float worldPosX, float worldPosY,
                                         float worldPosZ) {
  RectTransform& r = Need(rectTran);
  const Vector2 screen = Project(camera3D, {worldPosX, worldPosY, worldPosZ});
  const Vector2 local = ToLocal(&Need(rectangle), screen, uiCamera);
  // Written as a local position, so it lines up when rectangle is the parent of rectTran. Depth is
  // flattened to 0.
  r.SetLocalPosition({local.x, local.y, 0.0f});
}

// ---------------------------------------------------------------- camera settings

float EngineExtension::GetCameraOrthographicSize(engine::Camera* camera) { return Need(camera).orthographicSize(); }

void EngineExtension::SetCameraOrthographicSize(engine::Camera* camera, float size) {
  Need(camera).SetOrthographicSize(size);
}

void EngineExtension::SetCameraCullingMaskNothing(engine::Camera* camera) { Need(camera).SetCullingMask(0); }

void EngineExtension::SetCameraCullingMaskOneLayer(engine::Camera* camera, const std::string& layerName) {
  Camera& c = Need(camera);
  // The shift count wraps as the engine's does, so -1 (unknown) is layer 31.
  const int index = engine::LayerMask::NameToLayer(layerName);
  // Replaces the whole mask with one bit, so layer 5 gives 32. The shift is done unsigned because
  // bit 31 does not fit a signed 1.
  c.SetCullingMask(static_cast<int>(1u << (static_cast<unsigned>(index) & 31u)));
}

void EngineExtension::SetCameraCullingMask(engine::Camera* camera, int cullingMask) {
  Need(camera).SetCullingMask(cullingMask);
}

// ---------------------------------------------------------------- screen, viewport and ground

void EngineExtension::ScreenToWorldPoint(engine::Camera* camera, float x, float y, Vector3& posOut) {
  // A null or disabled camera leaves posOut as the caller had it.
  if (!camera || !camera->enabled()) return;
  const Vector3 w = camera->ScreenToWorldPoint({x, y, 99.0f});
  if (camera->orthographic()) {
    posOut = w;
    return;
  }
  const Vector3 c = camera->transform()->Position();
  // w lies on the sight line through the pixel; s is the fraction of the way from w back to the
  // camera at which y reaches 0. With the camera at (0, 10, 0) and w at (40, -30, 80), s is 30 /
  // 40 = 0.75 and the result is (10, 0, 20). An orthographic camera has parallel sight lines, so
  // it returned before this step.
  const float s = -w.y / (c.y - w.y);
  posOut = {w.x + (c.x - w.x) * s, 0.0f, w.z + (c.z - w.z) * s};
}

void EngineExtension::ScreenToWorldPoint(engine::Camera* camera, const Vector2& posIn, Vector3& posOut) {
  ScreenToWorldPoint(camera, posIn.x, posIn.y, posOut);
}

void EngineExtension::ScreenToWorldPoint(engine::Camera* camera, float inX, float inY, float& outX, float& outY,
                                         float& outZ) {
  // Zeroed first because the call below may leave it alone, in which case the outputs become 0, 0,
  // 0.
  Vector3 p = Vector3::Zero();
  ScreenToWorldPoint(camera, inX, inY, p);
  outX = p.x;
  outY = p.y;
  outZ = p.z;
}

bool EngineExtension::GetInsectionFromViewPoint(engine::Camera* camera, const Vector3& pos, Vector3& intersection) {
  Vector3 hit;
  if (GroundHit(Need(camera).ViewportPointToRay(pos), hit)) {
    intersection = hit;
    return true;
  }
  // A miss overwrites the output with zero, so the return value is what tells it from a hit at the
  // origin.
  intersection = Vector3::Zero();
  return false;
}

void EngineExtension::GetCameraFovPositionEx(engine::Camera* m_camera, float width, float height, float offset,
                                             float& ld_x, float& ld_y, float& lu_x, float& lu_y, float& ru_x,
                                             float& ru_y, float& rd_x, float& rd_y) {
  // A corner whose ray misses the ground is skipped in the loop and keeps this 0, 0. The y outputs
  // carry world z.
  ld_x = ld_y = lu_x = lu_y = ru_x = ru_y = rd_x = rd_y = 0.0f;
  const Camera& camera = Need(m_camera);
  // A positive offset widens the area beyond the screen: 1920 by 1080 with offset 10 puts left-top
  // at (-10, 1090) and right-bottom at (1930, -10). The rows must stay in step with outs.
  const float corners[4][2] = {
      {-offset, -offset}, {-offset, height + offset}, {width + offset, height + offset}, {width + offset, -offset}};
  float* outs[4][2] = {{&ld_x, &ld_y}, {&lu_x, &lu_y}, {&ru_x, &ru_y}, {&rd_x, &rd_y}};
  for (int i = 0; i < 4; ++i) {
    Vector2 xz;
    if (!GroundUnderScreenPoint(camera, corners[i][0], corners[i][1], xz)) continue;
    *outs[i][0] = xz.x;
    *outs[i][1] = xz.y;
  }
}

void EngineExtension::GetCameraFovPosition(engine::Camera* m_camera, float offset, float& ld_x, float& ld_y,
                                           float& lu_x, float& lu_y, float& ru_x, float& ru_y, float& rd_x,
                                           float& rd_y) {
  GetCameraFovPositionEx(m_camera, static_cast<float>(engine::Screen::Width()),
                         static_cast<float>(engine::Screen::Height()), offset, ld_x, ld_y, lu_x, lu_y, ru_x, ru_y,
                         rd_x, rd_y);
}

bool EngineExtension::IsInCameraFovEx(engine::Camera* m_camera, float x, float z, float top, float bot, float left,
                                      float right) {
  const int frame = engine::Time::FrameCount();
  // Corners are computed once per frame, so many points can be tested cheaply. Later calls in the
  // same frame reuse them, whatever camera or margins they pass.
  if (_CameraFov != frame) {
    _CameraFov = frame;
    const Camera& camera = Need(m_camera);
    const float w = static_cast<float>(engine::Screen::Width());
    const float h = static_cast<float>(engine::Screen::Height());
    // Margins shrink the area here, unlike the offset above: 1920 by 1080 with left 10, bot 20,
    // top 30, right 40 runs from (10, 20) to (1880, 1050).
    const float corners[4][2] = {{left, bot}, {left, h - top}, {w - right, h - top}, {w - right, bot}};
    for (int i = 0; i < 4; ++i) {
      Vector2 xz;
      // A corner that misses the ground keeps its earlier point.
      if (GroundUnderScreenPoint(camera, corners[i][0], corners[i][1], xz)) CameraFov[static_cast<size_t>(i)] = xz;
    }
  }
  return MeshHelper::IsInPolygon(CameraFov, x, z);
}

bool EngineExtension::IsInCameraFov(engine::Camera* m_camera, float x, float z) {
  // Zero margins mean the full screen, but the corners are shared with IsInCameraFovEx, so
  // whichever is called first in a frame sets them for both.
  return IsInCameraFovEx(m_camera, x, z, 0.0f, 0.0f, 0.0f, 0.0f);
}

}  // namespace Lumora::GameFramework
