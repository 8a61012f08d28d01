/*
 * Turns touch gestures into movement and zoom of two cameras that are kept at the same position
 * and size, and decides which camera root is active. Start subscribes the handlers and OnDestroy
 * takes them off again. Two tween ids carry the state between events: m_pinchTween blocks pinches
 * and taps while an animated zoom or flight runs, and m_tweenId marks a root switch whose second
 * half is still to come. Tween callbacks hold a Ref instead of this, so one that fires after the
 * controller is gone finds null and does nothing.
 */
#include "worldmap/world/WarZoneCameraController.h"

#include <algorithm>
#include <utility>

#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/Serializer.h"
#include "engine/Time.h"
#include "engine/TweenPackage.h"

namespace Lumora::GameFramework {
namespace {

using engine::gesture::Gesture;
using engine::gesture::TouchGestures;

void SetActive(engine::Transform* t, bool active) {
  if (t) t->gameObject()->SetActive(active);
}

}  // namespace

void WarZoneCameraController::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("BigCameraRoot", BigCameraRoot);
  s.Field("MipCameraRoot", MipCameraRoot);
  s.Field("BigCamera", BigCamera);
  s.Field("MipCamera", MipCamera);
  s.Field("ZoomMin", ZoomMin);
  s.Field("ZoomMax", ZoomMax);
  s.Field("ZoomSwitch", ZoomSwitch);
  s.Field("ZoomMinMap", ZoomMinMap);
  s.Field("ZoomSpeedBigMap", ZoomSpeedBigMap);
  s.Field("ZoomSpeedMinMap", ZoomSpeedMinMap);
  s.Field("Area", Area);
}

void WarZoneCameraController::Start() {
  m_gestures.Subscribe(this, {
                                 {&TouchGestures::On_DragStart, &WarZoneCameraController::OnDragStart},
                                 {&TouchGestures::On_Drag, &WarZoneCameraController::OnDrag},
                                 {&TouchGestures::On_DragEnd, &WarZoneCameraController::OnDragEnd},
                                 {&TouchGestures::On_Pinch, &WarZoneCameraController::OnPinch},
                                 {&TouchGestures::On_SimpleTap, &WarZoneCameraController::OnSimpleTap},
                             });
}

void WarZoneCameraController::OnDestroy() {
  if (m_pinchTween != 0) engine::TweenPackage::Cancel(m_pinchTween);
  if (m_tweenId != 0) engine::TweenPackage::Cancel(m_tweenId);
  m_pinchTween = m_tweenId = 0;
  // The second half of a pending switch is dropped, not run, since the scene is going away.
  m_pendingSwitch = nullptr;
  m_gestures.Unsubscribe();
}

engine::Vector3 WarZoneCameraController::GroundPoint(const engine::Vector2& screen) const {
  engine::Camera* camera = BigCamera.Get();
  if (!camera) return engine::Vector3(0.0f, 0.0f, 0.0f);
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(camera->ScreenPointToRay(engine::Vector3(screen.x, screen.y, 0.0f)), hit) ||
      !hit.collider) {
    return engine::Vector3(0.0f, 0.0f, 0.0f);
  }
  // Taking off the collider's local position gives a point relative to the ground object, the
  // space in which the roots' local positions are compared and set.
  return hit.point - hit.collider->transform()->LocalPosition();
}

engine::Vector3 WarZoneCameraController::ClampToArea(const engine::Vector3& p) const {
  // Area.x and Area.z bound both axes; a reversed pair is read the right way round.
  const float lo = std::min(Area.x, Area.z);
  // std::clamp is undefined when its lower bound exceeds the upper, so the pair is sorted first.
  // With bounds -50 and 50, the point (60, 2, -70) becomes (50, 2, -50); y passes through.
  const float hi = std::max(Area.x, Area.z);
  return engine::Vector3(std::clamp(p.x, lo, hi), p.y, std::clamp(p.z, lo, hi));
}

void WarZoneCameraController::OnDragStart(const Gesture& g) {
  if (g.touchCount != 1) return;
  m_inPinch = false;
  // Pinching stays off for the length of the drag; OnDragEnd turns it on again.
  TouchGestures::SetEnablePinch(false);
  // The ground point that was grabbed; OnDrag measures from it and does not update it.
  m_touchBeginPos = GroundPoint(g.position);
}

void WarZoneCameraController::OnDragEnd(const Gesture& /*g*/) { TouchGestures::SetEnablePinch(true); }

void WarZoneCameraController::OnDrag(const Gesture& g) {
  // Once a pinch has begun, m_inPinch holds until the next one-finger OnDragStart, so a finger
  // left on the screen after a pinch does not pan.
  if (g.touchCount != 1 || m_inPinch) return;
  engine::Transform* big = BigCameraRoot.Get();
  if (!big) return;
  const engine::Vector3 p = GroundPoint(g.position);
  // The root moves against the finger: if the drag began over x = 10 and the finger is now over x
  // = 7, the root goes 3 further along x, as if the ground were pulled along.
  const engine::Vector3 moved =
      ClampToArea(big->LocalPosition() + engine::Vector3(m_touchBeginPos.x - p.x, 0.0f, m_touchBeginPos.z - p.z));
  big->SetLocalPosition(moved);
  // Both roots share one position, so a switch between them shows the same place.
  if (engine::Transform* mip = MipCameraRoot.Get()) mip->SetLocalPosition(moved);
}

void WarZoneCameraController::SetSizes(float size) {
  if (engine::Camera* big = BigCamera.Get()) big->SetOrthographicSize(size);
  if (engine::Camera* mip = MipCamera.Get()) mip->SetOrthographicSize(size);
}

void WarZoneCameraController::OnPinch(const Gesture& g) {
  m_inPinch = true;
  // A running snap or flight owns the camera size; a pinch during it is noted in m_inPinch but
  // changes no size.
  if (m_pinchTween != 0) return;
  engine::Camera* big = BigCamera.Get();
  if (!big) return;
  // A positive deltaPinch makes the size smaller, which zooms in: 30 at speed 2 and a frame of
  // 0.02 s takes 1.2 off.
  const float d = g.deltaPinch * m_zoomSpeed * engine::Time::DeltaTime();
  const float size = std::clamp(big->orthographicSize() - d, std::min(ZoomMin, ZoomMax), std::max(ZoomMin, ZoomMax));
  // Both comparisons are strict, so a size exactly at either end may rest there. With 10 and 100
  // as the ends, a size of 40 animates to 100 when zooming out and to 10 otherwise.
  if (ZoomSwitch < size && size < ZoomMinMap) {
    // Never at rest between the two: on to the mini map when zooming out.
    const float to = d < 0.0f ? ZoomMinMap : ZoomSwitch;
    engine::Ref<WarZoneCameraController> self(this);
    m_pinchTween = engine::TweenPackage::Value(gameObject(), size, to, kTweenTime)
                       .SetOnUpdate([self](float v) {
                         if (WarZoneCameraController* c = self.Get()) c->SetSizes(v);
                       })
                       .SetOnComplete([self] {
                         if (WarZoneCameraController* c = self.Get()) c->m_pinchTween = 0;
                       })
                       .id();
  } else {
    SetSizes(size);
  }
  const bool show = size > ZoomSwitch;
  m_zoomSpeed = show ? ZoomSpeedMinMap : ZoomSpeedBigMap;
  // Pinch events arrive many times in a row; ShowMiniMap is called just when the side changes, or
  // each event would start the switch anew.
  if (show != m_inMinMap) {
    m_inMinMap = show;
    ShowMiniMap(show, false);
  }
}

// Runs the rest of a delayed switch early. The id and the action are cleared before the action is
// called, so the controller already reads as having no switch pending while it runs.
void WarZoneCameraController::CompletePendingSwitch() {
  if (m_tweenId == 0) return;
  engine::TweenPackage::Cancel(m_tweenId);
  m_tweenId = 0;
  auto action = std::move(m_pendingSwitch);
  m_pendingSwitch = nullptr;
  if (action) action();
}

// The delayed form turns the wanted root on at once and the other off after kTweenTime, so both
// are active for 0.2 s and there is no gap without a picture. The immediate form sets both at once
// without a timer.
void WarZoneCameraController::ShowMiniMap(bool show, bool immediate) {
  if (immediate) {
    SetActive(BigCameraRoot.Get(), !show);
    SetActive(MipCameraRoot.Get(), show);
    return;
  }
  CompletePendingSwitch();
  engine::Ref<WarZoneCameraController> self(this);
  if (show) {
    SetActive(MipCameraRoot.Get(), true);
    m_pendingSwitch = [self] {
      if (WarZoneCameraController* c = self.Get()) SetActive(c->BigCameraRoot.Get(), false);
    };
  } else {
    SetActive(BigCameraRoot.Get(), true);
    m_pendingSwitch = [self] {
      if (WarZoneCameraController* c = self.Get()) SetActive(c->MipCameraRoot.Get(), false);
    };
  }
  m_tweenId = engine::TweenPackage::DelayedCall(kTweenTime, [self] {
                WarZoneCameraController* c = self.Get();
                if (!c) return;
                // Cleared first, so that a later CompletePendingSwitch does not cancel or repeat a
                // switch that has finished.
                c->m_tweenId = 0;
                auto action = std::move(c->m_pendingSwitch);
                c->m_pendingSwitch = nullptr;
                if (action) action();
              }).id();
}

void WarZoneCameraController::OnSimpleTap(const Gesture& g) {
  if (g.touchCount != 1 || m_pinchTween != 0) return;
  engine::Camera* big = BigCamera.Get();
  engine::Transform* root = BigCameraRoot.Get();
  if (!big || !big->orthographic() || !root) return;
  // At or below ZoomSwitch the big map is already showing, and a tap has nothing to do here.
  if (big->orthographicSize() <= ZoomSwitch) return;
  // ShowMiniMap does not touch this flag, so it is set by hand; OnPinch compares against it to
  // notice the next change of side.
  m_inMinMap = false;
  const engine::Vector3 target = ClampToArea(GroundPoint(g.position));
  engine::Ref<WarZoneCameraController> self(this);
  // The flight has two stages of kTweenTime each: first the root moves to the tapped point, then
  // the roots switch while the size runs down to ZoomMin. The second tween's id replaces the first
  // inside the completion callback, so m_pinchTween goes back to 0 at the end of the second stage
  // and gestures stay blocked until then.
  m_pinchTween = engine::TweenPackage::MoveLocal(root->gameObject(), target, kTweenTime)
                     .SetOnComplete([self] {
                       WarZoneCameraController* c = self.Get();
                       if (!c) return;
                       c->ShowMiniMap(false, false);
                       engine::Camera* cam = c->BigCamera.Get();
                       // Without a camera the tween runs from ZoomMin to ZoomMin, and its
                       // completion still frees m_pinchTween.
                       const float from = cam ? cam->orthographicSize() : c->ZoomMin;
                       c->m_pinchTween = engine::TweenPackage::Value(c->gameObject(), from, c->ZoomMin, kTweenTime)
                                             .SetOnUpdate([self](float v) {
                                               if (WarZoneCameraController* o = self.Get()) o->SetSizes(v);
                                             })
                                             .SetOnComplete([self] {
                                               if (WarZoneCameraController* o = self.Get()) o->m_pinchTween = 0;
                                             })
                                             .id();
                     })
                     .id();
}

}  // namespace Lumora::GameFramework
