#include "ui/UITab.h"

#include <fmt/format.h>

#include <stdexcept>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Serializer.h"
#include "engine/StringFormat.h"
#include "ui/ImageEx.h"

namespace Lumora::GameFramework {

namespace {

void SetObjectActive(const engine::Component* c, bool active) {
  if (c && c->gameObject()) c->gameObject()->SetActive(active);
}

}  // namespace

// ---------------------------------------------------------------- UITab

void UITab::Transfer(engine::Serializer& s) {
  engine::Behaviour::Transfer(s);
  s.Field("TabButton", TabButton);
  s.Field("TabText", TabText);
  s.Field("IsSwitchGraphic", IsSwitchGraphic);
  s.Field("SelectTabGraphic", SelectTabGraphic);
  s.Field("DeselectTabGraphic", DeselectTabGraphic);
  s.Field("IsSwitchTextColor", IsSwitchTextColor);
  s.Field("SelectColor", SelectColor);
  s.Field("DeselecColor", DeselecColor);
  s.Field("IsSwitchIconParems", IsSwitchIconParems);
  s.Field("IconGraphic", IconGraphic);
  s.Field("SelectIconColor", SelectIconColor);
  s.Field("DeselectIconColor", DeselectIconColor);
  s.Field("IsSwitchTxt", IsSwitchTxt);
  s.Field("SelectTxt", SelectTxt);
  s.Field("DeSelectTxt", DeSelectTxt);
}

void UITab::Awake() {
  engine::Behaviour::Awake();
  Hook();
}

void UITab::Hook() {
  engine::Button* button = TabButton.Get();
  if (!button || m_hookedButton.Get() == button) return;
  if (engine::Button* old = m_hookedButton.Get()) old->onClick().RemoveListener(m_clickListener);
  engine::Ref<UITab> self(this);
  m_clickListener = button->onClick().AddListener([self] {
    if (UITab* tab = self.Get()) tab->OnTabClick();
  });
  m_hookedButton = button;
}

void UITab::OnDestroy() {
  if (engine::Button* b = m_hookedButton.Get()) b->onClick().RemoveListener(m_clickListener);
  m_hookedButton = nullptr;
  m_OnClick = nullptr;
  engine::Behaviour::OnDestroy();
}

void UITab::OnTabClick() {
  if (m_IsSelected || !m_OnClick) return;
  const auto callback = m_OnClick;  // the callback may re-initialise the tab
  callback(this, m_Index);
}

void UITab::Init(int index, OnClick onClick) {
  Hook();
  m_Index = index;
  m_OnClick = std::move(onClick);
  m_IsSelected = false;
}

void UITab::Show() { gameObject()->SetActive(true); }

void UITab::Hide() { gameObject()->SetActive(false); }

void UITab::Select() {
  if (m_IsSelected) return;
  m_IsSelected = true;
  UpdateSwichState(true);
}

void UITab::Deselect() {
  if (!m_IsSelected) return;
  m_IsSelected = false;
  UpdateSwichState(false);
}

void UITab::UpdateSwichState(bool selected) {
  if (IsSwitchGraphic) {
    SetObjectActive(SelectTabGraphic.Get(), selected);
    SetObjectActive(DeselectTabGraphic.Get(), !selected);
    if (engine::Button* b = TabButton.Get()) b->SetTargetGraphic(selected ? SelectTabGraphic.Get() : DeselectTabGraphic.Get());
  }
  if (IsSwitchTextColor && TabText.Get()) TabText->SetColor(selected ? SelectColor : DeselecColor);
  if (IsSwitchIconParems && IconGraphic.Get()) IconGraphic->SetColor(selected ? SelectIconColor : DeselectIconColor);
  if (IsSwitchTxt) {
    SetObjectActive(SelectTxt.Get(), selected);
    SetObjectActive(DeSelectTxt.Get(), !selected);
  }
}

void UITab::SetText(const std::string& text) {
  if (TabText.Get()) TabText->SetText(text);
  if (SelectTxt.Get()) SelectTxt->SetText(text);
  if (DeSelectTxt.Get()) DeSelectTxt->SetText(text);
}

void UITab::SetText(const std::string& text, const engine::Color& color) {
  if (!TabText.Get()) return;
  TabText->SetText(text);
  TabText->SetColor(color);
}

void UITab::SetTextColor(const engine::Color& color) {
  if (TabText.Get()) TabText->SetColor(color);
}

void UITab::SetIcon(const std::string& iconName, bool useNativeSize) {
  auto* image = dynamic_cast<ImageEx*>(IconGraphic.Get());
  if (!image) return;
  image->SetSpriteName(iconName);
  if (useNativeSize) image->SetNativeSize();
}

// ---------------------------------------------------------------- UITabController

void UITabController::Init(const std::vector<UITab*>& tabs, OnTabRefresh onTabRefresh,
                           OnTabChangePredicate onTabChange, bool isClear) {
  if (tabs.empty()) {
    engine::Debug::LogError("UITabController Init Tab为NULL");
    return;
  }
  if (isClear) m_UITabs.clear();
  for (UITab* t : tabs) m_UITabs.emplace_back(t);
  engine::Ref<UITabController> self(this);
  for (size_t i = 0; i < m_UITabs.size(); ++i) {
    UITab* tab = m_UITabs[i].Get();
    if (!tab) continue;
    tab->Init(static_cast<int>(i), [self](UITab* clicked, int index) {
      if (UITabController* c = self.Get()) c->OnTabChange(clicked, index);
    });
    if (i == 0) {
      tab->Select();
      m_UITabSelected = tab;
    } else {
      tab->UpdateSwichState(false);
    }
  }
  m_OnTabRefresh = std::move(onTabRefresh);
  m_OnTabChange = std::move(onTabChange);
}

void UITabController::Refresh(int showTabCount, int selectTabIndex) {
  const int count = static_cast<int>(m_UITabs.size());
  if (count == 0 || selectTabIndex < 0) {
    throw std::out_of_range(engine::StringFormat("UITabController.Refresh: tab index {0} of {1} tabs", selectTabIndex,
                                                 count));
  }
  if (showTabCount > count) showTabCount = count;
  // The refresh callback may destroy the controller or re-initialise it.
  const engine::Ref<UITabController> self(this);
  for (int i = 0; i < count && i < static_cast<int>(m_UITabs.size()); ++i) {
    UITab* tab = m_UITabs[i].Get();
    if (!tab) continue;
    if (i < showTabCount) {
      tab->Show();
      if (m_OnTabRefresh) {
        const auto callback = m_OnTabRefresh;
        callback(tab, i);
        if (!self) return;
      }
    } else {
      tab->Hide();
    }
  }
  if (m_UITabs.empty()) return;
  if (UITab* old = m_UITabSelected.Get()) old->Deselect();
  int pick = selectTabIndex < showTabCount ? selectTabIndex : 0;
  if (pick >= static_cast<int>(m_UITabs.size())) pick = 0;
  UITab* tab = m_UITabs[pick].Get();
  if (tab) tab->Select();
  m_UITabSelected = tab;
}

void UITabController::OnTabChange(UITab* tab, int index) {
  if (!m_OnTabChange) return;
  const auto predicate = m_OnTabChange;
  const engine::Ref<UITabController> self(this);
  const engine::Ref<UITab> changed(tab);
  if (!predicate(tab, index) || !self) return;
  tab = changed.Get();
  if (UITab* old = m_UITabSelected.Get()) old->Deselect();
  if (tab) tab->Select();
  m_UITabSelected = tab;
}

// ---------------------------------------------------------------- UITabButtonGroup

void UITabButtonGroup::Transfer(engine::Serializer& s) {
  engine::Behaviour::Transfer(s);
  s.Field("isCanMultiSelected", isCanMultiSelected);
  s.Field("startSelectIndex", startSelectIndex);
  s.Field("showHideType", showHideType);
  engine::Json& node = s.Node();
  if (s.IsWriting()) {
    engine::Json list = engine::Json::array();
    for (TabButtonInfo& info : buttonInfos) {
      engine::Json entry = engine::Json::object();
      engine::Serializer e = s.Nested(entry);
      info.Transfer(e);
      list.push_back(std::move(entry));
    }
    node["buttonInfos"] = std::move(list);
    return;
  }
  auto it = node.find("buttonInfos");
  if (it == node.end()) return;
  if (!it->is_array()) {
    engine::Debug::LogError(fmt::format("UITabButtonGroup {}: buttonInfos 不是列表", gameObject()->Name()));
    return;
  }
  std::vector<TabButtonInfo> infos;
  for (size_t i = 0; i < it->size(); ++i) {
    engine::Json& entry = (*it)[i];
    if (!entry.is_object()) {
      engine::Debug::LogError(fmt::format("UITabButtonGroup {}: 第{}个按钮配置无效", gameObject()->Name(), i));
      continue;
    }
    engine::Serializer e = s.Nested(entry);
    infos.emplace_back().Transfer(e);
  }
  buttonInfos = std::move(infos);
}

void TabButtonInfo::Transfer(engine::Serializer& s) {
  s.Field("name", name);
  s.Field("button", button);
  s.Field("selectObj", selectObj);
  s.Field("unselectObj", unselectObj);
  engine::PersistentCalls::Transfer(s, "selectEvent", selectCalls, selectEvent);
  engine::PersistentCalls::Transfer(s, "unselectEvent", unselectCalls, unselectEvent);
}

void UITabButtonGroup::Awake() {
  engine::Behaviour::Awake();
  const size_t n = buttonInfos.size();
  selectInfos.assign(n, false);
  m_clickActions.assign(n, 0);
  engine::Ref<UITabButtonGroup> self(this);
  for (size_t i = 0; i < n; ++i) {
    const int index = static_cast<int>(i);
    if (engine::Button* b = buttonInfos[i].button.Get()) {
      m_clickActions[i] = b->onClick().AddListener([self, index] {
        if (UITabButtonGroup* g = self.Get()) g->SelectTab(index);
      });
    }
    Change(index, index == startSelectIndex, true);
  }
}

void UITabButtonGroup::OnDestroy() {
  for (size_t i = 0; i < buttonInfos.size() && i < m_clickActions.size(); ++i) {
    if (engine::Button* b = buttonInfos[i].button.Get()) b->onClick().RemoveListener(m_clickActions[i]);
  }
  onTabSelected = nullptr;
  engine::Behaviour::OnDestroy();
}

void UITabButtonGroup::Change(int index, bool select, bool force) {
  if (index < 0 || index >= static_cast<int>(buttonInfos.size())) return;
  if (static_cast<int>(selectInfos.size()) != static_cast<int>(buttonInfos.size())) {
    selectInfos.resize(buttonInfos.size(), false);
  }
  if (!force && selectInfos[index] == select) return;
  // The callback and the events may destroy the group or change its entries.
  const engine::Ref<UITabButtonGroup> self(this);
  if (select) {
    if (!isCanMultiSelected && currentSelectIndex != index) Change(currentSelectIndex, false, false);
    if (!self) return;
    currentSelectIndex = index;
    if (onTabSelected) {
      const auto callback = onTabSelected;
      callback(index);
      if (!self || index >= static_cast<int>(buttonInfos.size())) return;
    }
  }
  // Invoke holds the event's listener list itself while it runs.
  (select ? buttonInfos[index].selectEvent : buttonInfos[index].unselectEvent).Invoke();
  if (!self || index >= static_cast<int>(buttonInfos.size()) || index >= static_cast<int>(selectInfos.size())) return;
  TabButtonInfo& info = buttonInfos[index];
  selectInfos[index] = select;
  ShowHide(info.selectObj.Get(), select);
  ShowHide(info.unselectObj.Get(), !select);
}

void UITabButtonGroup::ShowHide(engine::Transform* t, bool show) const {
  if (!t) return;
  if (showHideType == ShowHideType::Scale) {
    t->SetLocalScale(show ? engine::Vector3::One() : engine::Vector3::Zero());
  } else {
    t->gameObject()->SetActive(show);
  }
}

}  // namespace Lumora::GameFramework
