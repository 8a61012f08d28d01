// EventSystem: turns pointer presses and releases at screen points into
// pointer-down, pointer-up and click events on the top-most raycast target
// under them. Tests and the executable inject the pointer events; the
// current event system handles them in its Update (the events of the frame
// before and of this one; older ones are dropped).
//
// Top-most: overlay canvases above those seen through cameras, and among
// cameras the higher depth; then the higher canvas sorting order, then the
// later root canvas in the hierarchy, then the later graphic in draw
// (hierarchy) order, then the nearer hit. A press
// goes to the nearest object at or above the hit that handles pointer-down
// (else the click handler); the release goes to that object, and a click
// follows when the release lands on the same click handler as the press.
#pragma once

#include <unordered_map>
#include <vector>

#include "engine/Component.h"
#include "engine/ui/EventData.h"

namespace engine {

class EventSystem : public Behaviour {
 public:
  EventSystem() = default;
  std::string TypeName() const override { return "EventSystem"; }

  // The first enabled event system; null when there is none.
  static EventSystem* current();

  static void InjectPointerDown(const Vector2& screenPosition, int pointerId = -1);
  static void InjectPointerUp(const Vector2& screenPosition, int pointerId = -1);
  // Down and up at the same point, handled in the same frame.
  static void InjectClick(const Vector2& screenPosition, int pointerId = -1);

  // Every hit of every enabled raycaster, top-most first.
  void RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const;

  // Handles the injected events now (Update does it every frame).
  void ProcessInjectedEvents();

  // The state of a pointer that has been seen; null otherwise.
  const PointerEventData* GetPointer(int pointerId) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void PointerDown(PointerEventData& p);
  void PointerUp(PointerEventData& p);
  void UpdateRaycast(PointerEventData& p, const Vector2& position);

  std::unordered_map<int, PointerEventData> m_pointers;
};

}  // namespace engine
