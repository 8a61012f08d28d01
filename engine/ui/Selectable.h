// Selectable: the base of controls that take pointer presses while they are
// interactable; it tracks whether the pointer is held down on it or hovers
// over it, and selects itself in the current event system when pressed.
#pragma once

#include "engine/Component.h"
#include "engine/ui/EventData.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

class Graphic;

class Selectable : public UIBehaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
 public:
  std::string TypeName() const override { return "Selectable"; }
  void Transfer(Serializer& s) override;

  bool interactable() const { return m_interactable; }
  void SetInteractable(bool value) { m_interactable = value; }
  // The graphic the control's look applies to.
  Graphic* targetGraphic() const { return m_targetGraphic.Get(); }
  void SetTargetGraphic(Graphic* graphic);

  // The flag and every enabled canvas group at and above the control.
  virtual bool IsInteractable() const;
  bool IsActive() const { return isActiveAndEnabled(); }
  // The left button is held down on the control.
  bool IsPressed() const { return m_pointerDown && IsActive() && IsInteractable(); }

  // The pointer is over the control while it takes input.
  bool IsHighlighted() const { return m_pointerInside && IsActive() && IsInteractable(); }
  bool HasSelection() const { return m_hasSelection; }

  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;
  void OnPointerEnter(PointerEventData& eventData) override;
  void OnPointerExit(PointerEventData& eventData) override;
  void OnSelect(BaseEventData& eventData) override;
  void OnDeselect(BaseEventData& eventData) override;

 protected:
  Selectable() = default;
  void OnDisable() override;

 private:
  bool m_interactable = true;
  Ref<Graphic> m_targetGraphic;
  bool m_pointerDown = false;
  bool m_pointerInside = false;
  bool m_hasSelection = false;
};

}  // namespace engine
