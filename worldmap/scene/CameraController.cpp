#include "worldmap/scene/CameraController.h"

#include <algorithm>

#include "engine/Physics.h"
#include "engine/Serializer.h"
#include "engine/Time.h"

namespace Lumora::GameFramework {
namespace {

using engine::gesture::Gesture;
using engine::gesture::TouchGestures;

// std::clamp with the bounds read the right way round.
float ClampBetween(float v, float a, float b) { return std::clamp(v, std::min(a, b), std::max(a, b)); }

}  // namespace

void CameraController::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("ItemOffset", ItemOffset);
  s.Field("ItemZoom", ItemZoom);
  s.Field("camera", camera);
  s.Field("CameraZoomMin", CameraZoomMin);
  s.Field("CameraZoomMax", CameraZoomMax);
  s.Field("MoveSpeed", MoveSpeed);
  s.Field("ZoomSpeed", ZoomSpeed);
}

void CameraController::Start() {
  m_gestures.Subscribe(this, {
                                 {&TouchGestures::On_DragStart, &CameraController::OnDragStart},
                                 {&TouchGestures::On_Drag, &CameraController::OnDrag},
                                 {&TouchGestures::On_DragEnd, &CameraController::OnDragEnd},
                                 {&TouchGestures::On_Pinch, &CameraController::OnPinch},
                             });
}

void CameraController::OnDestroy() { m_gestures.Unsubscribe(); }

void CameraController::Reset() {
  if (engine::Transform* t = ItemOffset.Get()) t->SetLocalPosition(engine::Vector3(0.0f, 0.0f, 0.0f));
  if (engine::Transform* t = ItemZoom.Get()) t->SetLocalPosition(engine::Vector3(0.0f, 0.0f, 0.0f));
}

engine::Vector3 CameraController::ScreenToWorldPoint(const engine::Vector2& posScreen) {
  engine::Camera* main = engine::Camera::main();
  if (!main) return engine::Vector3(0.0f, 0.0f, 0.0f);
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(main->ScreenPointToRay(engine::Vector3(posScreen.x, posScreen.y, 0.0f)), hit)) {
    return engine::Vector3(0.0f, 0.0f, 0.0f);
  }
  return hit.point;
}

void CameraController::OnDragStart(const Gesture& g) {
  if (g.touchCount != 1) return;
  m_inDrag = true;
  m_inPinch = false;
  TouchGestures::SetEnablePinch(false);
  m_posTouchBegan = ScreenToWorldPoint(g.position);
}

void CameraController::OnDrag(const Gesture& g) {
  if (g.touchCount != 1 || m_inPinch) return;
  engine::Transform* offset = ItemOffset.Get();
  if (!offset) return;
  const engine::Vector3 p = ScreenToWorldPoint(g.position);
  offset->SetLocalPosition(offset->LocalPosition() + engine::Vector3((m_posTouchBegan.x - p.x) * MoveSpeed, 0.0f,
                                                                     (m_posTouchBegan.z - p.z) * MoveSpeed));
}

void CameraController::OnDragEnd(const Gesture& /*g*/) {
  m_inDrag = false;
  TouchGestures::SetEnablePinch(true);
}

void CameraController::OnPinch(const Gesture& g) {
  m_inPinch = true;
  engine::Camera* cam = camera.Get();
  if (!cam) return;
  if (cam->orthographic()) {
    const float size = cam->orthographicSize();
    cam->SetOrthographicSize(ClampBetween(size - g.deltaPinch * size * ZoomSpeed, CameraZoomMax, -CameraZoomMin));
    return;
  }
  engine::Transform* zoom = ItemZoom.Get();
  if (!zoom) return;
  engine::Vector3 local = zoom->LocalPosition();
  local.z = ClampBetween(local.z + g.deltaPinch * ZoomSpeed * engine::Time::DeltaTime(), CameraZoomMin, CameraZoomMax);
  zoom->SetLocalPosition(local);
}

}  // namespace Lumora::GameFramework
