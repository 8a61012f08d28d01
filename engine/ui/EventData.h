// What the event system hands to pointer handlers: the raycast hit, the
// pointer's state, and the handler interfaces components implement to take
// pointer presses, releases and clicks.
#pragma once

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Vector.h"

namespace engine {

class Camera;
class GraphicRaycaster;

struct RaycastResult {
  Ref<GameObject> gameObject;   // the graphic's object
  Ref<GraphicRaycaster> module;  // the raycaster that found it
  float distance = 0.0f;
  int index = 0;         // order in which it was found
  int depth = 0;         // draw order within its root canvas (later is on top)
  int sortingOrder = 0;  // its canvas's sorting order
  int rootCanvasOrder = 0;  // hierarchy rank of its root canvas among the hits (later is on top)
  Vector2 screenPosition;
  Vector3 worldPosition;

  bool isValid() const { return static_cast<bool>(gameObject); }
};

enum class InputButton { Left = 0, Right = 1, Middle = 2 };

class PointerEventData {
 public:
  // -1 is the left mouse button; touches count from 0.
  int pointerId = -1;
  InputButton button = InputButton::Left;
  Vector2 position;
  Vector2 delta;
  Vector2 pressPosition;

  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  // The object under the press, the handler that took the press (down, else
  // click), the click handler, and the previous press handler.
  Ref<GameObject> rawPointerPress;
  Ref<GameObject> pointerPress;
  Ref<GameObject> pointerClick;
  Ref<GameObject> lastPress;

  bool eligibleForClick = false;
  int clickCount = 0;
  float clickTime = 0.0f;  // unscaled time of the last press

  bool used = false;
  void Use() { used = true; }

  // The cameras the current hit and the press hit were seen through (their
  // raycasters' event cameras); null for overlay canvases and without a hit.
  Camera* enterEventCamera() const;
  Camera* pressEventCamera() const;
};

class IEventSystemHandler {
 public:
  virtual ~IEventSystemHandler() = default;
};

class IPointerDownHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

class IPointerUpHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

class IPointerClickHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

}  // namespace engine
