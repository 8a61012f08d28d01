/*
 * Adds a listener to each of the controller's two callback slots by moving the old handler into a
 * new lambda, so several components can stack on one slot. Arguments reach the earlier handler and
 * are dropped before the authored event.
 */
#include "fx/avatar/CustomAnimatorControllerEngineEvent.h"

#include <utility>

#include "engine/GameObject.h"

namespace Lumora::GameFramework {

void CustomAnimatorControllerEngineEvent::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("customAnimatorController", customAnimatorController);
  engine::PersistentCalls::Transfer(s, "onClipPlayEnd", m_endCalls, onClipPlayEnd);
  engine::PersistentCalls::Transfer(s, "onTriggerEvent", m_triggerCalls, onTriggerEvent);
}

void CustomAnimatorControllerEngineEvent::Start() {
  // A reference that is already set wins; the lookup on this object only fills an empty one.
  if (!customAnimatorController) customAnimatorController = GetComponent<CustomAnimatorController>();
  CustomAnimatorController* c = customAnimatorController.Get();
  if (!c) return;
  // The handlers chain onto what was set; once this component is gone only
  // the earlier handler runs.
  c->onClipPlayEnd = [previous = std::move(c->onClipPlayEnd),
                      raise = m_lifetime.Guard([this](const std::string&) { onClipPlayEnd.Invoke(); })](std::string clip) {
    // An empty std::function throws when called, so a slot nobody had set must be tested first.
    if (previous) previous(clip);
    raise(clip);
  };
  c->onEventTrigger =
      [previous = std::move(c->onEventTrigger),
       raise = m_lifetime.Guard([this](const std::string&, const std::string&, int) { onTriggerEvent.Invoke(); })](
          std::string clip, std::string param1, int param2) {
        if (previous) previous(clip, param1, param2);
        raise(clip, param1, param2);
      };
}

}  // namespace Lumora::GameFramework
