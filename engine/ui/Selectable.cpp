#include "engine/ui/Selectable.h"

#include "engine/Serializer.h"
#include "engine/ui/CanvasGroup.h"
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
  m_pointerDown = true;
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
  if (eventData.button != InputButton::Left) return;
  m_pointerDown = false;
}

}  // namespace engine
