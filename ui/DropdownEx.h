// DropdownEx: the dropdown the scripts use. On top of the engine's: onClick
// after the engine's click (which opens the list), onHideClick whenever the
// dropdown becomes selected with no child "Blocker" (the engine puts its
// blocker under the root canvas and selects the dropdown again when the list
// closes, so it fires at the press that first selects it and at every
// close), item texts coloured by selection each time the blocker is made
// (with IsSetSelectTxtColor), and the selected item's text. Main thread.
#pragma once

#include <vector>

#include "engine/Color.h"
#include "engine/ui/Dropdown.h"

namespace Lumora::GameFramework {

class DropdownEx : public engine::Dropdown {
 public:
  class ButtonClickedEvent : public engine::UIEvent<> {};
  class ButtonHideEvent : public engine::UIEvent<> {};

  DropdownEx() = default;
  std::string TypeName() const override { return "DropdownEx"; }
  void Transfer(engine::Serializer& s) override;

  ButtonClickedEvent& onClick() { return m_OnClick; }
  void SetOnClick(const ButtonClickedEvent& e) { m_OnClick = e; }
  ButtonHideEvent& onHideClick() { return m_OnHideClick; }
  void SetOnHideClick(const ButtonHideEvent& e) { m_OnHideClick = e; }

  // The text of the first item below the dropdown (inactive ones searched
  // too) whose toggle is on and whose object is active; null when none.
  engine::Text* GetSelectDropdownItemText() const;
  void UpdateSelectItemColor() {}

  void OnPointerClick(engine::PointerEventData& eventData) override;
  void OnSelect(engine::BaseEventData& eventData) override;

  std::vector<engine::Ref<engine::DropdownItem>> dropdownItems;
  bool IsSetSelectTxtColor = false;
  engine::Color normalColor = engine::Color::White();
  engine::Color selectColor = engine::Color::White();

 protected:
  engine::GameObject* CreateBlocker(engine::Canvas* rootCanvas) override;

 private:
  ButtonClickedEvent m_OnClick;
  ButtonHideEvent m_OnHideClick;
};

}  // namespace Lumora::GameFramework
