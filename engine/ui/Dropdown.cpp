#include "engine/ui/Dropdown.h"

#include <fmt/format.h>

#include <algorithm>
#include <memory>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ObjectTree.h"
#include "engine/Serializer.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine {

void DropdownItem::Transfer(Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("text", text);
  s.Field("image", image);
  s.Field("toggle", toggle);
}

void DropdownItem::OnCancel(BaseEventData&) {
  if (auto* dropdown = GetComponentInParent<Dropdown>()) dropdown->Hide();
}

void Dropdown::Transfer(Serializer& s) {
  Selectable::Transfer(s);
  s.Field("template", m_Template);
  s.Field("captionText", m_CaptionText);
  s.Field("itemText", m_ItemText);
  TransferOptions(s);
  s.Field("value", m_Value);
}

// An option is its text, or {"text": ..., "image": sprite} when it has an image.
void Dropdown::TransferOptions(Serializer& s) {
  Json& node = s.Node();
  if (s.IsWriting()) {
    Json list = Json::array();
    for (OptionData& o : m_Options) {
      if (!o.image.Get()) {
        list.push_back(o.text);
        continue;
      }
      Json entry = Json::object();
      Serializer e = s.Nested(entry);
      e.Field("text", o.text);
      e.Field("image", o.image);
      list.push_back(std::move(entry));
    }
    node["options"] = std::move(list);
    return;
  }
  auto it = node.find("options");
  if (it == node.end()) return;
  if (!it->is_array()) {
    Debug::LogError(fmt::format("Dropdown on '{}': options are not a list", gameObject()->Name()));
    return;
  }
  std::vector<OptionData> options;
  for (size_t i = 0; i < it->size(); ++i) {
    Json& entry = (*it)[i];
    OptionData o;
    if (entry.is_string()) {
      o.text = entry.get<std::string>();
    } else if (entry.is_object()) {
      Serializer e = s.Nested(entry);
      e.Field("text", o.text);
      e.Field("image", o.image);
    } else {
      Debug::LogError(fmt::format("Dropdown on '{}': option {} is neither a text nor a record; left out",
                                  gameObject()->Name(), i));
      continue;
    }
    options.push_back(std::move(o));
  }
  m_Options = std::move(options);
}

void Dropdown::SetOptions(std::vector<OptionData> options) {
  m_Options = std::move(options);
  RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
  for (const std::string& t : texts) m_Options.push_back({t, nullptr});
  RefreshShownValue();
}

void Dropdown::ClearOptions() {
  m_Options.clear();
  m_Value = 0;
  RefreshShownValue();
}

void Dropdown::SetCaptionText(Text* text) {
  m_CaptionText = text;
  RefreshShownValue();
}

void Dropdown::Set(int value, bool notify) {
  const int clamped = m_Options.empty() ? 0 : std::clamp(value, 0, static_cast<int>(m_Options.size()) - 1);
  if (clamped == m_Value) return;
  m_Value = clamped;
  RefreshShownValue();
  if (notify) m_OnValueChanged.Invoke(m_Value);
}

void Dropdown::RefreshShownValue() {
  Text* caption = m_CaptionText.Get();
  if (!caption) return;
  const bool valid = m_Value >= 0 && m_Value < static_cast<int>(m_Options.size());
  caption->SetText(valid ? m_Options[static_cast<size_t>(m_Value)].text : std::string());
}

void Dropdown::OnPointerClick(PointerEventData& eventData) {
  if (eventData.button != InputButton::Left) return;
  Show();
}

void Dropdown::OnSubmit(BaseEventData&) { Show(); }

void Dropdown::OnCancel(BaseEventData&) { Hide(); }

void Dropdown::OnDisable() {
  Hide();
  Selectable::OnDisable();
}

GameObject* Dropdown::CreateBlocker(Canvas* rootCanvas) {
  GameObject* blocker = GameObject::Create("Blocker", rootCanvas->transform(), std::make_unique<RectTransform>(), true);
  auto* rt = static_cast<RectTransform*>(blocker->transform());
  rt->SetAnchorMin(Vector2(0, 0));
  rt->SetAnchorMax(Vector2(1, 1));
  rt->SetSizeDelta(Vector2(0, 0));
  auto* canvas = blocker->AddComponent<Canvas>();
  canvas->SetOverrideSorting(true);
  canvas->SetSortingOrder(29999);
  blocker->AddComponent<GraphicRaycaster>();
  auto* image = blocker->AddComponent<Image>();
  image->SetColor(Color(0, 0, 0, 0));
  Ref<Dropdown> self(this);
  blocker->AddComponent<Button>()->onClick().AddListener([self] {
    if (Dropdown* d = self.Get()) d->Hide();
  });
  return blocker;
}

void Dropdown::Show() {
  if (!IsActive() || !IsInteractable() || IsExpanded()) return;
  RectTransform* tmpl = m_Template.Get();
  if (!tmpl) return;
  Canvas* own = GetComponentInParent<Canvas>();
  Canvas* root = own ? own->rootCanvas() : nullptr;
  if (!root) return;
  // The template's item: the first item component below it.
  DropdownItem* itemTemplate = tmpl->gameObject()->GetComponentInChildren<DropdownItem>(true);
  tmpl->gameObject()->SetActive(true);
  GameObject* list = Instantiate(tmpl->gameObject(), tmpl->Parent(), false);
  tmpl->gameObject()->SetActive(false);
  list->SetName("Dropdown List");
  m_Dropdown = list;
  auto* listCanvas = list->GetComponent<Canvas>() ? list->GetComponent<Canvas>() : list->AddComponent<Canvas>();
  listCanvas->SetOverrideSorting(true);
  listCanvas->SetSortingOrder(30000);
  if (!list->GetComponent<GraphicRaycaster>()) list->AddComponent<GraphicRaycaster>();
  m_Items.clear();
  DropdownItem* listItem = list->GetComponentInChildren<DropdownItem>(true);
  if (listItem && itemTemplate) {
    Transform* itemParent = listItem->transform()->Parent();
    listItem->gameObject()->SetActive(false);
    Ref<Dropdown> self(this);
    for (size_t i = 0; i < m_Options.size(); ++i) {
      GameObject* go = Instantiate(listItem->gameObject(), itemParent, false);
      go->SetName("Item " + std::to_string(i) + ": " + m_Options[i].text);
      go->SetActive(true);
      auto* item = go->GetComponent<DropdownItem>();
      if (!item) continue;
      if (Text* t = item->text.Get()) t->SetText(m_Options[i].text);
      if (Image* img = item->image.Get()) img->SetSprite(m_Options[i].image.Get());
      if (Toggle* toggle = item->toggle.Get()) {
        toggle->SetIsOnWithoutNotify(static_cast<int>(i) == m_Value);
        Ref<Toggle> tref(toggle);
        toggle->onValueChanged().AddListener([self, tref](bool) {
          if (Dropdown* d = self.Get()) d->OnSelectItem(tref.Get());
        });
      }
      m_Items.emplace_back(item);
    }
    Object::Destroy(listItem->gameObject());
  }
  m_Blocker = CreateBlocker(root);
}

void Dropdown::OnSelectItem(Toggle* toggle) {
  if (!toggle) return;
  if (!toggle->isOn()) toggle->SetIsOnWithoutNotify(true);
  for (size_t i = 0; i < m_Items.size(); ++i) {
    DropdownItem* item = m_Items[i].Get();
    if (item && item->toggle.Get() == toggle) {
      SetValue(static_cast<int>(i));
      break;
    }
  }
  Hide();
}

void Dropdown::Hide() {
  if (GameObject* list = m_Dropdown.Get()) Object::Destroy(list);
  if (GameObject* b = m_Blocker.Get()) Object::Destroy(b);
  const bool wasShown = m_Dropdown.Get() || m_Blocker.Get();
  m_Dropdown = nullptr;
  m_Blocker = nullptr;
  m_Items.clear();
  if (!wasShown || !isActiveAndEnabled()) return;
  if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(gameObject());
}

}  // namespace engine
