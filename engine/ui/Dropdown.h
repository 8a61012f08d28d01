// Dropdown: a selectable showing one of its options. A click (or submit)
// shows the list: the template is copied beside itself as "Dropdown List",
// one item (a toggle with a text) per option, the current one on, and a
// full-screen "Blocker" goes under the root canvas behind it. Picking an item
// sets the value; picking, pressing the blocker or cancelling closes the list
// and selects the dropdown again.
#pragma once

#include <string>
#include <vector>

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Canvas;
class GameObject;
class Image;
class RectTransform;
class Sprite;
class Text;
class Toggle;

// One item of the shown list; the template's item carries it.
class DropdownItem : public Behaviour, public ICancelHandler {
 public:
  std::string TypeName() const override { return "DropdownItem"; }
  void Transfer(Serializer& s) override;
  void OnCancel(BaseEventData& eventData) override;

  Ref<Text> text;
  Ref<Image> image;
  Ref<Toggle> toggle;
};

class Dropdown : public Selectable, public IPointerClickHandler, public ISubmitHandler, public ICancelHandler {
 public:
  class DropdownEvent : public UIEvent<int> {};
  struct OptionData {
    std::string text;
    Ref<Sprite> image;
  };

  Dropdown() = default;
  std::string TypeName() const override { return "Dropdown"; }
  void Transfer(Serializer& s) override;

  const std::vector<OptionData>& options() const { return m_Options; }
  void SetOptions(std::vector<OptionData> options);
  void AddOptions(const std::vector<std::string>& texts);
  void ClearOptions();

  int value() const { return m_Value; }
  // Clamped to the options; raises onValueChanged when it changes.
  void SetValue(int value) { Set(value, true); }
  void SetValueWithoutNotify(int value) { Set(value, false); }
  void RefreshShownValue();

  RectTransform* templateRect() const { return m_Template.Get(); }
  void SetTemplate(RectTransform* rect) { m_Template = rect; }
  Text* captionText() const { return m_CaptionText.Get(); }
  void SetCaptionText(Text* text);
  Text* itemText() const { return m_ItemText.Get(); }
  void SetItemText(Text* text) { m_ItemText = text; }

  DropdownEvent& onValueChanged() { return m_OnValueChanged; }

  void Show();
  void Hide();
  bool IsExpanded() const { return m_Dropdown.Get() != nullptr; }
  GameObject* shownList() const { return m_Dropdown.Get(); }
  GameObject* blocker() const { return m_Blocker.Get(); }

  void OnPointerClick(PointerEventData& eventData) override;
  void OnSubmit(BaseEventData& eventData) override;
  void OnCancel(BaseEventData& eventData) override;
  // An item's toggle went on.
  void OnSelectItem(Toggle* toggle);

 protected:
  void OnDisable() override;
  // The full-screen catcher behind the list, under the root canvas.
  virtual GameObject* CreateBlocker(Canvas* rootCanvas);

 private:
  void Set(int value, bool notify);
  void TransferOptions(Serializer& s);

  std::vector<OptionData> m_Options;
  int m_Value = 0;
  Ref<RectTransform> m_Template;
  Ref<Text> m_CaptionText;
  Ref<Text> m_ItemText;
  DropdownEvent m_OnValueChanged;
  Ref<GameObject> m_Dropdown;
  Ref<GameObject> m_Blocker;
  std::vector<Ref<DropdownItem>> m_Items;
};

}  // namespace engine
