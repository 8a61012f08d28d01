/*
 * Adds script events and selection colours around the engine dropdown's own steps. The click and
 * select overrides run the engine's step first and then raise their event, while CreateBlocker
 * colours the items before handing over to the engine. Colouring and the selected-text lookup
 * share ItemOn, so they agree on which item counts as selected.
 */
#include "ui/DropdownEx.h"

#include "engine/GameObject.h"
#include "engine/Serializer.h"
#include "engine/Transform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace Lumora::GameFramework {

namespace {

bool ItemOn(const engine::DropdownItem* item) {
  const engine::Toggle* t = item->toggle.Get();
  // activeSelf is the item's own flag, so an inactive parent does not rule the item out.
  return t && t->isOn() && item->gameObject()->activeSelf();
}

}  // namespace

void DropdownEx::Transfer(engine::Serializer& s) {
  engine::Dropdown::Transfer(s);
  s.Field("IsSetSelectTxtColor", IsSetSelectTxtColor);
  s.Field("normalColor", normalColor);
  s.Field("selectColor", selectColor);
}

void DropdownEx::OnPointerClick(engine::PointerEventData& eventData) {
  engine::Dropdown::OnPointerClick(eventData);
  m_OnClick.Invoke();
}

void DropdownEx::OnSelect(engine::BaseEventData& eventData) {
  engine::Dropdown::OnSelect(eventData);
  if (!transform()->Find("Blocker")) m_OnHideClick.Invoke();
}

engine::GameObject* DropdownEx::CreateBlocker(engine::Canvas* rootCanvas) {
  if (IsSetSelectTxtColor) {
    // The list is replaced at each call; with the flag off, dropdownItems keeps its earlier
    // contents.
    std::vector<engine::DropdownItem*> found;
    gameObject()->GetComponentsInChildren<engine::DropdownItem>(found, true);
    dropdownItems.assign(found.begin(), found.end());
    for (engine::DropdownItem* item : found) {
      if (engine::Text* t = item->text.Get()) t->SetColor(ItemOn(item) ? selectColor : normalColor);
    }
  }
  return engine::Dropdown::CreateBlocker(rootCanvas);
}

engine::Text* DropdownEx::GetSelectDropdownItemText() const {
  std::vector<engine::DropdownItem*> found;
  gameObject()->GetComponentsInChildren<engine::DropdownItem>(found, true);
  for (engine::DropdownItem* item : found) {
    if (ItemOn(item)) return item->text.Get();
  }
  return nullptr;
}

}  // namespace Lumora::GameFramework
