/*
 * Turns pointer events on UI areas into camera turns, object moves and callbacks that name what a
 * camera ray hit. The drags that move something scale pixels by two sizes read in Start, the
 * screen in pixels and the UI root in its own units, so a later resize does not reach them. In the
 * two areas that cast rays, a flag raised at drag begin and lowered at drag end keeps a release
 * from being tested as a click on an object. Callbacks are optional, and an unset one is skipped.
 */
#include "ui/Interactive3D.h"

#include "core/GameConfig.h"
#include "core/GameData.h"
#include "engine/Application.h"
#include "engine/LayerMask.h"
#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/Serializer.h"

namespace Lumora::GameFramework {

using engine::Vector2;
using engine::Vector3;

namespace {

// A missing root gives a zero size, which turns every drag scaled by it into no movement instead
// of failing.
Vector2 RootSize(const engine::RectTransform* rect) {
  if (!rect) return Vector2::Zero();
  const engine::Rect r = rect->rect();
  return Vector2(r.width, r.height);
}

}  // namespace

// --- BeautyInteractive -------------------------------------------------------

void BeautyInteractive::Transfer(engine::Serializer& s) {
  // The drag flags and the two sizes are left out: they are run-time state, set by the drag
  // handlers and Start.
  s.Field("beautyCamera", beautyCamera);
  s.Field("horizontalCameraRoot", horizontalCameraRoot);
  s.Field("verticalCameraRoot", verticalCameraRoot);
  s.Field("rotateFactorH", rotateFactorH);
  s.Field("rotateFactorV", rotateFactorV);
  s.Field("upAngleLimit", upAngleLimit);
  s.Field("downAngleLimit", downAngleLimit);
  s.Field("isCanInteractive", isCanInteractive);
}

void BeautyInteractive::Start() {
  screenPixelRect = Vector2(static_cast<float>(GameConfig::width), static_cast<float>(GameConfig::height));
  screenRect = RootSize(GameConfig::gameData ? GameConfig::gameData->MainUIRoot.Get() : nullptr);
}

void BeautyInteractive::SetCamera(engine::Camera* camera, engine::Transform* cameraHorizontalRoot,
                                  engine::Transform* cameraVerticalRoot) {
  engine::Debug::Log("SetCamera  ");
  beautyCamera = camera;
  horizontalCameraRoot = cameraHorizontalRoot;
  verticalCameraRoot = cameraVerticalRoot;
}

void BeautyInteractive::SetParams(float rotateFactorH_, float rotateFactorV_, float upAngleLimit_,
                                  float downAngleLimit_) {
  rotateFactorH = rotateFactorH_;
  rotateFactorV = rotateFactorV_;
  upAngleLimit = upAngleLimit_;
  downAngleLimit = downAngleLimit_;
}

// The callbacks of both components are called through copies, as a script
// may clear or replace one from inside it; nothing of the component is
// touched after a call unless it is checked to be alive.

void BeautyInteractive::OnBeginDrag(engine::PointerEventData&) {
  isInDrag = true;
  // Decided once per drag: roots assigned after the drag began take effect with the next one.
  isCanSlideCamera = horizontalCameraRoot && verticalCameraRoot;
  if (const auto call = OnDragBegin) call();
}

void BeautyInteractive::OnDrag(engine::PointerEventData& eventData) {
  // The horizontal root is checked again because it can go away during the drag; the width check
  // prevents a division by zero.
  if (!isCanSlideCamera || !isCanInteractive || !horizontalCameraRoot || screenPixelRect.x == 0.0f) return;
  // The minus sign turns the root against the drag. With a 1000 pixel screen, a root 500 units
  // wide and a factor of 0.2, a drag of 20 pixels gives -20 / 1000 * 500 * 0.2 = -2 degrees.
  const float degrees = -eventData.delta.x / screenPixelRect.x * screenRect.x * rotateFactorH;
  horizontalCameraRoot->Rotate(Vector3(0.0f, degrees, 0.0f));
}

void BeautyInteractive::OnEndDrag(engine::PointerEventData&) { isInDrag = false; }

void BeautyInteractive::OnPointerClick(engine::PointerEventData& eventData) {
  // The event system clicks before it ends a drag, so a release that ends a
  // drag tests nothing here.
  if (!isInDrag && beautyCamera) {
    const float scale = resolutionScale ? resolutionScale() : 1.0f;
    // Brings the pointer into the scaled render's pixels: at a scale of 0.5, (800, 600) becomes
    // (400, 300). OnClick below still receives the unscaled position.
    const Vector2 p = eventData.position * scale;
    const engine::Ray ray = beautyCamera->ScreenPointToRay(Vector3(p.x, p.y, 0.0f));
    const int layer = engine::LayerMask::NameToLayer(kExhibitLayer);
    engine::RaycastHit hit;
    // An unknown layer name yields a negative index, which must not reach the shift. The mask
    // holds that single layer, so objects on other layers neither block the ray nor count as hits.
    if (layer >= 0 && engine::Physics::Raycast(ray, hit, kClickRayDistance, 1 << layer) && hit.collider &&
        OnClickTarget) {
      // The target's handler may destroy this area at once: the click ends there.
      const engine::Ref<BeautyInteractive> self(this);
      const auto call = OnClickTarget;
      call(hit.collider->gameObject()->Name());
      if (!self) return;
    }
  }
  // Runs for a click that hit a target, one that hit nothing and a release that ends a drag alike.
  if (const auto call = OnClick) call(eventData.position);
}

// --- SimpleInteractive3D -----------------------------------------------------

void SimpleInteractive3D::Transfer(engine::Serializer& s) {
  s.Field("_3DCamera", _3DCamera);
  s.Field("layerMask", layerMask);
  s.Field("rayDistance", rayDistance);
  s.Field("isEnableClick", isEnableClick);
  s.Field("isEnableDrag", isEnableDrag);
  s.Field("isEnableDragging", isEnableDragging);
  s.Field("isEnableDraggingRaycast", isEnableDraggingRaycast);
}

// Precondition: _3DCamera is set. The callers check it first.
engine::Ray SimpleInteractive3D::RayAt(const Vector2& screen) const {
  return _3DCamera->ScreenPointToRay(Vector3(screen.x, screen.y, 0.0f));
}

// An object whose own name is empty can't be told from a miss, and OnClickTarget is not called for
// it.
std::string SimpleInteractive3D::HitName(const engine::Ray& ray) const {
  engine::RaycastHit hit;
  if (engine::Physics::Raycast(ray, hit, rayDistance, layerMask) && hit.collider) {
    return hit.collider->gameObject()->Name();
  }
  return {};
}

void SimpleInteractive3D::OnBeginDrag(engine::PointerEventData& eventData) {
  // A second begin before the end, as from another finger, is ignored, so OnDragBegin is not
  // repeated within one drag.
  if (!isEnableDrag || isInDrag) return;
  // Raised before the camera check, so the drag still holds back clicks when there is no camera to
  // report a ray.
  isInDrag = true;
  if (!_3DCamera) return;
  const engine::Ray ray = RayAt(eventData.position);
  if (const auto call = OnDragBegin) call(HitName(ray), ray.origin, ray.direction);
}

void SimpleInteractive3D::OnDrag(engine::PointerEventData& eventData) {
  // Depends on isEnableDragging alone: with isEnableDrag off, OnDragging can be called without an
  // OnDragBegin or OnDragEnd around it.
  if (!isEnableDragging || !_3DCamera) return;
  const engine::Ray ray = RayAt(eventData.position);
  if (const auto call = OnDragging) {
    // The physics query on each move is made only on request; otherwise the name is empty even
    // over an object.
    call(isEnableDraggingRaycast ? HitName(ray) : std::string(), ray.origin, ray.direction);
  }
}

void SimpleInteractive3D::OnEndDrag(engine::PointerEventData& eventData) {
  if (!isEnableDrag) return;
  isInDrag = false;
  if (!_3DCamera) return;
  const engine::Ray ray = RayAt(eventData.position);
  if (const auto call = OnDragEnd) call(HitName(ray), ray.origin, ray.direction);
}

void SimpleInteractive3D::OnPointerClick(engine::PointerEventData& eventData) {
  if (!isEnableClick || isInDrag || !_3DCamera) return;
  const std::string name = HitName(RayAt(eventData.position));
  if (name.empty()) return;
  if (const auto call = OnClickTarget) call(name);
}

// --- CommonScrollMoveObjectController ----------------------------------------

void CommonScrollMoveObjectController::Transfer(engine::Serializer& s) {
  s.Field("moveXObj", moveXObj);
  s.Field("moveZObj", moveZObj);
  s.Field("speedFactorX", speedFactorX);
  s.Field("speedFactorZ", speedFactorZ);
  s.Field("mainUIRoot", mainUIRoot);
}

void CommonScrollMoveObjectController::Start() {
  screenPixelRect = Vector2(static_cast<float>(engine::Screen::Width()), static_cast<float>(engine::Screen::Height()));
  screenRect = RootSize(mainUIRoot.Get());
}

void CommonScrollMoveObjectController::OnDrag(engine::PointerEventData& eventData) {
  if (moveXObj && screenPixelRect.x != 0.0f) {
    Vector3 p = moveXObj->Position();
    // With a 1000 pixel screen, a root 2000 units wide and a factor of 0.5, 5 pixels move the
    // object by 5 / 1000 * 2000 * 0.5 = 5. The default factor of 0 leaves it in place.
    p.x += eventData.delta.x / screenPixelRect.x * screenRect.x * speedFactorX;
    moveXObj->SetPosition(p);
  }
  if (moveZObj && screenPixelRect.y != 0.0f) {
    // Read anew after the x move was written, so one object may serve as both targets and keep
    // both changes.
    Vector3 p = moveZObj->Position();
    p.z += eventData.delta.y / screenPixelRect.y * screenRect.y * speedFactorZ;
    moveZObj->SetPosition(p);
  }
}

}  // namespace Lumora::GameFramework
