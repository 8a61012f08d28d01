#include "engine/ui/Selectable.h"

#include "engine/Serializer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace engine {

void Selectable::Transfer(Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("interactable", m_interactable);
  s.Field("targetGraphic", m_targetGraphic);
}

bool Selectable::IsInteractable() const {
  return m_interactable && CanvasGroup::AllowsInteraction(gameObject());
}

void Selectable::SetTargetGraphic(Graphic* graphic) { m_targetGraphic = graphic; }

void Selectable::OnPointerDown(PointerEventData& eventData) {
  if (eventData.button != InputButton::Left) return;
  if (IsInteractable()) {
    if (EventSystem* system = EventSystem::current()) system->SetSelectedGameObject(gameObject(), &eventData);
  }
  m_pointerDown = true;
}

void Selectable::OnPointerEnter(PointerEventData&) { m_pointerInside = true; }

void Selectable::OnPointerExit(PointerEventData&) { m_pointerInside = false; }

void Selectable::OnSelect(BaseEventData&) { m_hasSelection = true; }

void Selectable::OnDeselect(BaseEventData&) { m_hasSelection = false; }

void Selectable::OnDisable() {
  m_pointerDown = false;
  m_pointerInside = false;
  m_hasSelection = false;
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
  if (eventData.button != InputButton::Left) return;
  m_pointerDown = false;
}

}  // namespace engine
