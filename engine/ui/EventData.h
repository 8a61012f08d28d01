// What the event system hands to handlers: the raycast hit, the pointer's
// state, base and axis event data, and the seventeen handler interfaces
// components implement to take pointer, drag, selection and navigation
// events.
#pragma once

#include <vector>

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

enum class MoveDirection { Left = 0, Up = 1, Right = 2, Down = 3, None = 4 };

class EventSystem;

// Whether a handler used the event: what any event data has.
class AbstractEventData {
 public:
  AbstractEventData() = default;
  virtual ~AbstractEventData() = default;
  AbstractEventData(const AbstractEventData&) = default;
  AbstractEventData& operator=(const AbstractEventData&) = default;

  bool used = false;
  void Use() { used = true; }
  void Reset() { used = false; }
};

// What every event carries: the event system it came from, and whether a
// handler used it.
class BaseEventData : public AbstractEventData {
 public:
  BaseEventData() = default;
  explicit BaseEventData(EventSystem* system) : eventSystem(system) {}

  EventSystem* eventSystem = nullptr;
  // The event system's selected object; null without one.
  GameObject* selectedObject() const;
};

// A navigation move: the axes and the direction they give.
class AxisEventData : public BaseEventData {
 public:
  using BaseEventData::BaseEventData;
  Vector2 moveVector;
  MoveDirection moveDir = MoveDirection::None;
};

class PointerEventData : public BaseEventData {
 public:
  using BaseEventData::BaseEventData;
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
  // The drag handler taken at the press, and the object the pointer is over
  // (its enter target).
  Ref<GameObject> pointerDrag;
  Ref<GameObject> pointerEnter;
  // Objects that got an enter and no exit yet, the enter target first.
  std::vector<Ref<GameObject>> hovered;

  bool eligibleForClick = false;
  int clickCount = 0;
  float clickTime = 0.0f;  // unscaled time of the last press
  bool dragging = false;
  bool useDragThreshold = true;
  Vector2 scrollDelta;

  bool IsPointerMoving() const { return delta.SqrMagnitude() > 0.0f; }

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

class IPointerEnterHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};

class IPointerExitHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnPointerExit(PointerEventData& eventData) = 0;
};

class IInitializePotentialDragHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};

class IBeginDragHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};

class IDragHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnDrag(PointerEventData& eventData) = 0;
};

class IEndDragHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

class IDropHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnDrop(PointerEventData& eventData) = 0;
};

class IScrollHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnScroll(PointerEventData& eventData) = 0;
};

class IUpdateSelectedHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnUpdateSelected(BaseEventData& eventData) = 0;
};

class ISelectHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnSelect(BaseEventData& eventData) = 0;
};

class IDeselectHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnDeselect(BaseEventData& eventData) = 0;
};

class IMoveHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnMove(AxisEventData& eventData) = 0;
};

class ISubmitHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnSubmit(BaseEventData& eventData) = 0;
};

class ICancelHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnCancel(BaseEventData& eventData) = 0;
};

}  // namespace engine
