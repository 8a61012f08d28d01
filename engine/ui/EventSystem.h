// EventSystem: turns pointer presses, moves, releases and wheel turns at
// screen points into the events of the handler interfaces (EventData.h) on
// the top-most raycast target under them, keeps the selected object and
// sends it update-selected every frame, and submit (Return), cancel (Escape)
// and move (the arrows) from the keys. Tests and the executable inject the
// pointer events, or touches through engine::Input (one pointer per finger
// id); the current event system handles them in its Update (the injected
// events of the frame before and of this one; older ones are dropped).
//
// Top-most: overlay canvases above those seen through cameras, and among
// cameras the higher depth; then the higher canvas sorting order, then the
// later root canvas in the hierarchy, then the later graphic in draw
// (hierarchy) order, then the nearer hit. A press
// goes to the nearest object at or above the hit that handles pointer-down
// (else the click handler); the release goes to that object, and a click
// follows when the release lands on the same click handler as the press.
//
// Drags: the nearest drag handler at or above the press hit is the drag
// object; it gets initialise-potential-drag at the press, begin drag once
// the pointer is kDragThreshold pixels from its press position, then a drag
// per move. When the drag object is not the press object, the press object
// gets its pointer-up at once and loses the click. At release: pointer-up,
// then the click when eligible, else a drop on the hit while dragging, then
// end drag. Enter and exit follow the hover; a touch sends its exits after
// its release. A press selects nothing itself (a selectable selects itself
// on pointer-down) but clears a selection the pressed object does not handle.
#pragma once

#include <unordered_map>
#include <vector>

#include "engine/Component.h"
#include "engine/ui/EventData.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

class EventSystem : public UIBehaviour {
 public:
  EventSystem() = default;
  std::string TypeName() const override { return "EventSystem"; }

  // The first enabled event system; null when there is none.
  static EventSystem* current();

  // Pixels a press must move before its drag begins.
  static constexpr float kDragThreshold = 10.0f;

  static void InjectPointerDown(const Vector2& screenPosition, int pointerId = -1);
  static void InjectPointerUp(const Vector2& screenPosition, int pointerId = -1);
  // A pointer moved (held or hovering) to the position.
  static void InjectPointerMove(const Vector2& screenPosition, int pointerId = -1);
  // The wheel turned by delta with the mouse at the position.
  static void InjectScroll(const Vector2& screenPosition, const Vector2& delta);
  // Down and up at the same point, handled in the same frame.
  static void InjectClick(const Vector2& screenPosition, int pointerId = -1);

  // Every hit of every enabled raycaster, top-most first; results is emptied first.
  void RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const;

  // Whether the pointer (-1 the mouse) is over a UI object.
  bool IsPointerOverGameObject(int pointerId = -1) const;

  GameObject* currentSelectedGameObject() const { return m_selected.Get(); }
  // Deselects the old object and selects the new one (null: none); ignored
  // while a selection change is under way.
  void SetSelectedGameObject(GameObject* selected, BaseEventData* eventData = nullptr);
  bool alreadySelecting() const { return m_selecting; }

  // Handles the injected events now (Update does it every frame).
  void ProcessInjectedEvents();

  // The state of a pointer that has been seen; null otherwise.
  const PointerEventData* GetPointer(int pointerId) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  // kind: the injected event's kind (down, up, move, scroll).
  void HandlePointerEvent(int kind, const Vector2& position, int pointerId, const Vector2& scroll);
  void PointerDown(PointerEventData& p);
  void PointerUp(PointerEventData& p);
  void PointerMove(PointerEventData& p);
  void Drag(PointerEventData& p);
  void EnterAndExit(PointerEventData& p, GameObject* newEnter);
  void UpdateRaycast(PointerEventData& p, const Vector2& position);
  void SendSelectionEvents();

  std::unordered_map<int, PointerEventData> m_pointers;
  Ref<GameObject> m_selected;
  bool m_selecting = false;
};

}  // namespace engine
