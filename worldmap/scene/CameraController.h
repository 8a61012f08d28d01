// A camera rig steered by touches: a one-finger drag pans ItemOffset so the
// ground point first touched stays under the finger, a pinch zooms the
// camera (its size when orthographic, ItemZoom's local z when perspective).
#pragma once

#include <string>

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Transform.h"
#include "engine/Vector.h"
#include "engine/gesture/GestureSubscription.h"
#include "engine/gesture/TouchGestures.h"

namespace Lumora::GameFramework {

class CameraController : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "CameraController"; }
  void Transfer(engine::Serializer& s) override;

  void Reset();
  // The first physics hit through the main camera; (0, 0, 0) on a miss.
  static engine::Vector3 ScreenToWorldPoint(const engine::Vector2& posScreen);

  void OnDragStart(const engine::gesture::Gesture& g);
  void OnDrag(const engine::gesture::Gesture& g);
  void OnDragEnd(const engine::gesture::Gesture& g);
  void OnPinch(const engine::gesture::Gesture& g);

  bool InDrag() const { return m_inDrag; }
  bool InPinch() const { return m_inPinch; }

  engine::Ref<engine::Transform> ItemOffset;
  engine::Ref<engine::Transform> ItemZoom;
  engine::Ref<engine::Camera> camera;
  float CameraZoomMin = -6.0f;
  float CameraZoomMax = 2.0f;
  float MoveSpeed = 1.0f;
  float ZoomSpeed = 1.0f;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Vector3 m_posTouchBegan;
  bool m_inDrag = false;
  bool m_inPinch = false;
  engine::gesture::GestureSubscription<CameraController> m_gestures;
};

}  // namespace Lumora::GameFramework
