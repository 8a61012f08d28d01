/*
 * Finds or adds an object's listener and tells a still click from a moved one by comparing the
 * release with the stored _clickPoint.
 */
#include "ui/EventTriggerListener.h"

#include "engine/GameObject.h"

namespace Lumora::GameFramework {

namespace {
// The engine's equality of 2D vectors.
constexpr float kSamePoint = 9.9999994e-11f;
}  // namespace

EventTriggerListener* EventTriggerListener::Get(engine::GameObject* go) {
  if (!go || go->IsDestroying()) return nullptr;
  return go->GetOrAddComponent<EventTriggerListener>();
}

EventTriggerListener* EventTriggerListener::Get(const engine::Component* component) {
  return component && !component->IsDestroying() ? Get(component->gameObject()) : nullptr;
}

void EventTriggerListener::OnPointerDown(engine::PointerEventData& e) {
  _clickPoint = e.position;
  Raise(onDown, e);
}

void EventTriggerListener::OnPointerUp(engine::PointerEventData& e) {
  // The click goes first; if its callback destroys the listener, onUp is skipped. A move of one
  // unit gives 1, far above the limit.
  if ((_clickPoint - e.position).SqrMagnitude() < kSamePoint && !Raise(onPointClick, e)) return;
  Raise(onUp, e);
}

}  // namespace Lumora::GameFramework
