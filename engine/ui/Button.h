// Button: calls its click listeners when clicked with the left button, or
// submitted, while active and interactable. A template's "onClick" list
// gives its authored listeners (PersistentCall.h).
#pragma once

#include <vector>

#include "engine/ui/PersistentCall.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
 public:
  class ButtonClickedEvent : public UIEvent<> {};

  Button() = default;
  std::string TypeName() const override { return "Button"; }
  void Transfer(Serializer& s) override;

  ButtonClickedEvent& onClick() { return m_onClick; }
  const ButtonClickedEvent& onClick() const { return m_onClick; }

  void OnPointerClick(PointerEventData& eventData) override;
  // Return on the selected button presses it like a click.
  void OnSubmit(BaseEventData& eventData) override;

 private:
  // The listeners, when the button may be pressed now.
  void Press();

  ButtonClickedEvent m_onClick;
  std::vector<PersistentCall> m_authoredCalls;
};

}  // namespace engine
