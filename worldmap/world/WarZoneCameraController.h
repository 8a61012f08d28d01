// The touch camera of a war-zone scene, driven by the gesture package's
// events: a one-finger drag pans both camera roots over the ground, a pinch
// zooms both cameras, and zooming past ZoomSwitch switches from the big
// map's root to the mini map's. The camera never rests between ZoomSwitch
// and ZoomMinMap; a tap in the mini map flies back into the big map.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Transform.h"
#include "engine/Vector.h"
#include "engine/gesture/GestureSubscription.h"
#include "engine/gesture/TouchGestures.h"

namespace Lumora::GameFramework {

class WarZoneCameraController : public engine::Behaviour {
 public:
  static constexpr float kTweenTime = 0.2f;

  std::string TypeName() const override { return "WarZoneCameraController"; }
  void Transfer(engine::Serializer& s) override;

  // The gesture handlers.
  void OnDragStart(const engine::gesture::Gesture& g);
  void OnDrag(const engine::gesture::Gesture& g);
  void OnDragEnd(const engine::gesture::Gesture& g);
  void OnPinch(const engine::gesture::Gesture& g);
  void OnSimpleTap(const engine::gesture::Gesture& g);
  // The roots' switch; a pending one is completed before another starts.
  void ShowMiniMap(bool show, bool immediate);
  // Under the finger through BigCamera: the hit point less the hit object's
  // local position; (0, 0, 0) on a miss.
  engine::Vector3 GroundPoint(const engine::Vector2& screen) const;

  bool InPinch() const { return m_inPinch; }
  bool InMinMap() const { return m_inMinMap; }
  int32_t PinchTween() const { return m_pinchTween; }
  int32_t PendingSwitch() const { return m_tweenId; }
  float ZoomSpeedNow() const { return m_zoomSpeed; }

  engine::Ref<engine::Transform> BigCameraRoot;
  engine::Ref<engine::Transform> MipCameraRoot;
  engine::Ref<engine::Camera> BigCamera;
  engine::Ref<engine::Camera> MipCamera;
  float ZoomMin = -700.0f;
  float ZoomMax = 5.0f;
  float ZoomSwitch = 10.0f;
  float ZoomMinMap = 100.0f;
  float ZoomSpeedBigMap = 2.0f;
  float ZoomSpeedMinMap = 20.0f;
  engine::Vector4 Area;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Vector3 ClampToArea(const engine::Vector3& p) const;
  void SetSizes(float size);
  void CompletePendingSwitch();

  bool m_inPinch = false;
  bool m_inMinMap = false;
  int32_t m_pinchTween = 0;
  engine::Vector3 m_touchBeginPos;
  float m_zoomSpeed = 2.0f;
  int32_t m_tweenId = 0;
  std::function<void()> m_pendingSwitch;
  engine::gesture::GestureSubscription<WarZoneCameraController> m_gestures;
};

}  // namespace Lumora::GameFramework
