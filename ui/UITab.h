// Tabs for script-built screens. UITab is one tab button with a selected and
// a deselected look; its click only asks its controller. UITabController owns
// a row of UITabs, asks the scripts before a click switches the selection and
// shows as many tabs as they want. UITabButtonGroup is a self-contained group
// of buttons with objects to show or hide and events per entry, in single or
// multiple selection. Out-of-range Refresh arguments throw std::out_of_range
// (a Lua error for scripts). Main thread.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PersistentCall.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEvent.h"

namespace Lumora::GameFramework {

class UITab : public engine::Behaviour {
 public:
  using OnClick = std::function<void(UITab*, int)>;

  UITab() = default;
  std::string TypeName() const override { return "UITab"; }
  void Transfer(engine::Serializer& s) override;

  void Init(int index, OnClick onClick);
  void Show();
  void Hide();
  void Select();
  void Deselect();
  // The four look switches, each when its flag is set: graphic, text colour, icon colour, labels.
  void UpdateSwichState(bool selected);
  void SetText(const std::string& text);
  void SetText(const std::string& text, const engine::Color& color);
  void SetTextColor(const engine::Color& color);
  // Only for an ImageEx icon.
  void SetIcon(const std::string& iconName, bool useNativeSize);
  // The button's click: asks m_OnClick unless selected.
  void OnTabClick();

  int index() const { return m_Index; }
  bool isSelected() const { return m_IsSelected; }

  engine::Ref<engine::Button> TabButton;
  engine::Ref<engine::Text> TabText;
  bool IsSwitchGraphic = false;
  engine::Ref<engine::Graphic> SelectTabGraphic;
  engine::Ref<engine::Graphic> DeselectTabGraphic;
  bool IsSwitchTextColor = false;
  engine::Color SelectColor = engine::Color::White();
  engine::Color DeselecColor = engine::Color::White();
  bool IsSwitchIconParems = false;
  engine::Ref<engine::Graphic> IconGraphic;
  engine::Color SelectIconColor = engine::Color::White();
  engine::Color DeselectIconColor = engine::Color::White();
  bool IsSwitchTxt = false;
  engine::Ref<engine::Text> SelectTxt;
  engine::Ref<engine::Text> DeSelectTxt;

  int m_Index = 0;
  bool m_IsSelected = false;
  OnClick m_OnClick;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  // Adds the click handler to TabButton once (at creation, or at Init when set later).
  void Hook();
  int m_clickListener = 0;
  engine::Ref<engine::Button> m_hookedButton;
};

class UITabController : public engine::Behaviour {
 public:
  using OnTabRefresh = std::function<void(UITab*, int)>;
  using OnTabChangePredicate = std::function<bool(UITab*, int)>;

  UITabController() = default;
  std::string TypeName() const override { return "UITabController"; }

  // Without tabs: logs "UITabController Init Tab为NULL" and changes nothing.
  void Init(const std::vector<UITab*>& tabs, OnTabRefresh onTabRefresh, OnTabChangePredicate onTabChange,
            bool isClear);
  void Refresh(int showTabCount, int selectTabIndex);
  void OnTabChange(UITab* tab, int index);

  std::vector<engine::Ref<UITab>> m_UITabs;
  engine::Ref<UITab> m_UITabSelected;
  OnTabRefresh m_OnTabRefresh;
  OnTabChangePredicate m_OnTabChange;
};

// One entry of a group, as authored: {"name", "button", "selectObj",
// "unselectObj", "selectEvent": [calls], "unselectEvent": [calls]}.
struct TabButtonInfo {
  std::string name;
  engine::Ref<engine::Button> button;
  engine::Ref<engine::Transform> selectObj;
  engine::Ref<engine::Transform> unselectObj;
  engine::UIEvent<> selectEvent;
  engine::UIEvent<> unselectEvent;
  // The authored listeners of the two events, kept so that copies carry them.
  std::vector<engine::PersistentCall> selectCalls;
  std::vector<engine::PersistentCall> unselectCalls;

  void Transfer(engine::Serializer& s);
};

enum class ShowHideType { SetActive = 1, Scale = 2 };

class UITabButtonGroup : public engine::Behaviour {
 public:
  UITabButtonGroup() = default;
  std::string TypeName() const override { return "UITabButtonGroup"; }
  void Transfer(engine::Serializer& s) override;

  void SelectTab(int index) { Change(index, true, false); }
  void UnselectTab(int index) { Change(index, false, false); }

  bool isCanMultiSelected = false;
  int startSelectIndex = 0;
  ShowHideType showHideType = ShowHideType::Scale;
  std::vector<TabButtonInfo> buttonInfos;
  std::function<void(int)> onTabSelected;
  int currentSelectIndex = -1;
  std::vector<bool> selectInfos;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Change(int index, bool select, bool force);
  void ShowHide(engine::Transform* t, bool show) const;

  std::vector<int> m_clickActions;  // listener ids, one per entry
};

}  // namespace Lumora::GameFramework
