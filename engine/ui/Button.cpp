/*
 * Funnels left clicks and submits through one check in Press before invoking m_onClick, which
 * Transfer also hands to PersistentCalls with the authored list.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::Transfer(Serializer& s) {
  Selectable::Transfer(s);
  PersistentCalls::Transfer(s, "onClick", m_authoredCalls, m_onClick);
}

void Button::OnPointerClick(PointerEventData& eventData) {
  if (eventData.button != InputButton::Left) return;
  Press();
}

void Button::OnSubmit(BaseEventData&) { Press(); }

void Button::Press() {
  if (!IsActive() || !IsInteractable()) return;
  m_onClick.Invoke();
}

}  // namespace engine
