// UI areas whose drags and clicks act on a 3D scene behind them:
//   BeautyInteractive                  turns an exhibit camera's horizontal
//                                      root with sideways drags; reports
//                                      clicks and the exhibit model they hit
//   SimpleInteractive3D                reports the camera ray and the object
//                                      it hits for drags and clicks
//   CommonScrollMoveObjectController   moves one object along world x and one
//                                      along world z with the drag
// Drag distances in pixels become UI units of the main UI root. Main thread.
#pragma once

#include <functional>
#include <string>

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/Vector.h"
#include "engine/ui/EventData.h"
#include "engine/ui/RectTransform.h"

namespace Lumora::GameFramework {

class BeautyInteractive : public engine::Behaviour,
                          public engine::IBeginDragHandler,
                          public engine::IDragHandler,
                          public engine::IEndDragHandler,
                          public engine::IPointerClickHandler {
 public:
  std::string TypeName() const override { return "BeautyInteractive"; }
  void Transfer(engine::Serializer& s) override;

  // The render-resolution scale of the post-processing stack, which sits in
  // a higher layer (render fills it in); none reads as 1.
  static inline std::function<float()> resolutionScale;
  static constexpr float kClickRayDistance = 15.0f;
  static constexpr const char* kExhibitLayer = "3DExhibit";

  void SetCamera(engine::Camera* camera, engine::Transform* cameraHorizontalRoot, engine::Transform* cameraVerticalRoot);
  void SetParams(float rotateFactorH_, float rotateFactorV_, float upAngleLimit_, float downAngleLimit_);
  void SetInteractiveState(bool on) { isCanInteractive = on; }

  void OnBeginDrag(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnEndDrag(engine::PointerEventData& eventData) override;
  void OnPointerClick(engine::PointerEventData& eventData) override;

  engine::Ref<engine::Camera> beautyCamera;
  engine::Ref<engine::Transform> horizontalCameraRoot;
  // Only has to be set for horizontal turning; the vertical factor and
  // limits are stored, nothing turns vertically.
  engine::Ref<engine::Transform> verticalCameraRoot;
  float rotateFactorH = 1.0f;
  float rotateFactorV = 1.0f;
  float upAngleLimit = 60.0f;
  float downAngleLimit = 15.0f;
  bool isInDrag = false;
  bool isCanSlideCamera = false;
  engine::Vector2 screenPixelRect;
  engine::Vector2 screenRect;
  bool isCanInteractive = true;
  std::function<void()> OnDragBegin;
  std::function<void(const std::string&)> OnClickTarget;
  std::function<void(engine::Vector2)> OnClick;

 protected:
  void Start() override;
};

class SimpleInteractive3D : public engine::Behaviour,
                            public engine::IBeginDragHandler,
                            public engine::IDragHandler,
                            public engine::IEndDragHandler,
                            public engine::IPointerClickHandler {
 public:
  // (hit name or empty, ray origin, ray direction)
  using RayAction = std::function<void(const std::string&, engine::Vector3, engine::Vector3)>;

  std::string TypeName() const override { return "SimpleInteractive3D"; }
  void Transfer(engine::Serializer& s) override;

  void Set3DCamera(engine::Camera* camera) { _3DCamera = camera; }

  void OnBeginDrag(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnEndDrag(engine::PointerEventData& eventData) override;
  void OnPointerClick(engine::PointerEventData& eventData) override;

  engine::Ref<engine::Camera> _3DCamera;
  int layerMask = ~0;
  float rayDistance = 100.0f;
  bool isEnableClick = true;
  bool isEnableDrag = false;
  bool isEnableDragging = false;
  bool isEnableDraggingRaycast = false;
  std::function<void(const std::string&)> OnClickTarget;
  RayAction OnDragBegin;
  RayAction OnDragEnd;
  RayAction OnDragging;
  bool isInDrag = false;

 private:
  // The ray under the pointer and the name of the first object it hits ("" for none).
  engine::Ray RayAt(const engine::Vector2& screen) const;
  std::string HitName(const engine::Ray& ray) const;
};

class CommonScrollMoveObjectController : public engine::Behaviour,
                                         public engine::IBeginDragHandler,
                                         public engine::IDragHandler,
                                         public engine::IEndDragHandler,
                                         public engine::IPointerDownHandler,
                                         public engine::IPointerUpHandler {
 public:
  std::string TypeName() const override { return "CommonScrollMoveObjectController"; }
  void Transfer(engine::Serializer& s) override;

  // Taken so the element receives the drag; they do nothing.
  void OnBeginDrag(engine::PointerEventData&) override {}
  void OnEndDrag(engine::PointerEventData&) override {}
  void OnPointerDown(engine::PointerEventData&) override {}
  void OnPointerUp(engine::PointerEventData&) override {}
  void OnDrag(engine::PointerEventData& eventData) override;

  engine::Ref<engine::Transform> moveXObj;
  engine::Ref<engine::Transform> moveZObj;
  float speedFactorX = 0.0f;
  float speedFactorZ = 0.0f;
  engine::Ref<engine::RectTransform> mainUIRoot;
  engine::Vector2 screenPixelRect;
  engine::Vector2 screenRect;

 protected:
  void Start() override;
};

}  // namespace Lumora::GameFramework
