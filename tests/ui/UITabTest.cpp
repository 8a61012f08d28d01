// Tabs: a tab's click only asks its controller; the controller asks the
// scripts' predicate, shows as many tabs as asked and falls back to tab 0;
// the button group's single and multiple selection, its event order and its
// show and hide by scale or activity.
#include "ui/UITab.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/CoreFixture.h"
#include "engine/GameObject.h"
#include "engine/ObjectTree.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTestUtil.h"
#include "ui/UIModule.h"

namespace {

using namespace Lumora::GameFramework;
using engine::Color;

const Color kOn{1, 1, 0, 1};
const Color kOff{0.5f, 0.5f, 0.5f, 1};

class UITabTest : public testing_support::CoreTest {
 protected:
  // The object stays inactive while the fields are filled and is switched on last, so the tab
  // becomes active with its button, text and graphics already in place. Setting them after
  // activation would let the tab start without them.
  UITab* NewTab(const std::string& name) {
    auto* rt = ui_test::NewRect(name);
    rt->gameObject()->SetActive(false);
    auto* tab = rt->gameObject()->AddComponent<UITab>();
    tab->TabButton = rt->gameObject()->AddComponent<engine::Button>();
    tab->TabText = ui_test::NewRect("Text", rt)->gameObject()->AddComponent<engine::Text>();
    tab->IsSwitchTextColor = true;
    tab->SelectColor = kOn;
    tab->DeselecColor = kOff;
    tab->IsSwitchGraphic = true;
    tab->SelectTabGraphic = ui_test::NewRect("On", rt)->gameObject()->AddComponent<engine::Image>();
    tab->DeselectTabGraphic = ui_test::NewRect("Off", rt)->gameObject()->AddComponent<engine::Image>();
    rt->gameObject()->SetActive(true);
    return tab;
  }
  std::vector<UITab*> NewTabs(int n, const std::string& prefix = "Tab") {
    std::vector<UITab*> tabs;
    for (int i = 0; i < n; ++i) tabs.push_back(NewTab(prefix + std::to_string(i)));
    return tabs;
  }
  // Invokes the click event directly, so no pointer or raycast is involved and the effects are
  // there when the call returns.
  static void Click(UITab* tab) { tab->TabButton->onClick().Invoke(); }
  // All four signs must agree: the text colour, both graphics' activity and the button's target
  // graphic. A half-switched tab therefore fails for selected as well as for unselected, and
  // Looks(tab, false) says more than !Looks(tab, true).
  static bool Looks(UITab* tab, bool selected) {
    return tab->TabText->color() == (selected ? kOn : kOff) &&
           tab->SelectTabGraphic->gameObject()->activeSelf() == selected &&
           tab->DeselectTabGraphic->gameObject()->activeSelf() == !selected &&
           tab->TabButton->targetGraphic() == (selected ? tab->SelectTabGraphic.Get() : tab->DeselectTabGraphic.Get());
  }

  UITabController* NewController() {
    return ui_test::NewRect("Controller")->gameObject()->AddComponent<UITabController>();
  }
};

TEST_F(UITabTest, ClicksAskThePredicateAndOnlyATrueAnswerSwitches) {
  auto tabs = NewTabs(3);
  UITabController* c = NewController();
  std::vector<int> asked;
  bool answer = false;
  // The predicate captures answer by reference, so the test can change the reply later without a
  // second Init.
  c->Init(tabs, nullptr, [&](UITab*, int index) {
    asked.push_back(index);
    return answer;
  }, true);
  // Init selects tab 0 by itself and without the predicate, as the empty list of asked indices
  // shows further down.
  EXPECT_TRUE(tabs[0]->isSelected());
  EXPECT_TRUE(Looks(tabs[0], true));
  EXPECT_TRUE(Looks(tabs[1], false));

  Click(tabs[0]);  // the selected tab
  EXPECT_TRUE(asked.empty());
  Click(tabs[2]);
  // The click asked exactly once, with the tab's index. A false answer leaves the selection and
  // the looks of both tabs as they were.
  EXPECT_EQ(asked, std::vector<int>{2});
  EXPECT_TRUE(tabs[0]->isSelected());
  EXPECT_TRUE(Looks(tabs[0], true));
  EXPECT_TRUE(Looks(tabs[2], false));

  answer = true;
  Click(tabs[2]);
  EXPECT_TRUE(tabs[2]->isSelected());
  EXPECT_FALSE(tabs[0]->isSelected());
  EXPECT_TRUE(Looks(tabs[2], true));
  EXPECT_TRUE(Looks(tabs[0], false));
  EXPECT_EQ(c->m_UITabSelected.Get(), tabs[2]);
}

TEST_F(UITabTest, RefreshShowsTheCountAndFallsBackToTabZero) {
  auto tabs = NewTabs(4);
  UITabController* c = NewController();
  std::vector<int> refreshed;
  c->Init(tabs, [&](UITab*, int i) { refreshed.push_back(i); }, nullptr, true);
  // Two tabs are shown, so index 5 is out of range and the selection falls back to 0. The refresh
  // callback runs for the two shown tabs and not for the hidden ones.
  c->Refresh(2, 5);
  EXPECT_EQ(refreshed, (std::vector<int>{0, 1}));
  EXPECT_TRUE(tabs[0]->gameObject()->activeSelf());
  EXPECT_TRUE(tabs[1]->gameObject()->activeSelf());
  EXPECT_FALSE(tabs[2]->gameObject()->activeSelf());
  EXPECT_FALSE(tabs[3]->gameObject()->activeSelf());
  EXPECT_EQ(c->m_UITabSelected.Get(), tabs[0]);
  EXPECT_TRUE(tabs[0]->isSelected());

  // 9 is cut down to 4, which makes index 3 valid, so there is no fallback this time.
  c->Refresh(9, 3);  // the count is limited to the tabs
  EXPECT_TRUE(tabs[3]->gameObject()->activeSelf());
  EXPECT_TRUE(tabs[3]->isSelected());
  EXPECT_FALSE(tabs[0]->isSelected());

  // A negative index is not covered by the fallback but throws. So does a controller without tabs,
  // which has no tab 0 to fall back to.
  EXPECT_THROW(c->Refresh(2, -1), std::out_of_range);
  EXPECT_THROW(NewController()->Refresh(1, 0), std::out_of_range);
}

TEST_F(UITabTest, InitWithoutTabsLogsAndASecondInitAppendsAndReindexes) {
  UITabController* c = NewController();
  // An empty list is logged and adds nothing, and the controller can still be initialised
  // afterwards.
  c->Init({}, nullptr, nullptr, true);
  EXPECT_TRUE(m_log.Contains("UITabController Init Tab为NULL"));
  EXPECT_TRUE(c->m_UITabs.empty());

  auto first = NewTabs(2, "A");
  c->Init(first, nullptr, [](UITab*, int) { return true; }, true);
  // Moves the selection off tab 0, so that the second Init's return to it can be seen.
  Click(first[1]);
  ASSERT_TRUE(first[1]->isSelected());
  auto second = NewTabs(2, "B");
  c->Init(second, nullptr, [](UITab*, int) { return true; }, false);
  ASSERT_EQ(c->m_UITabs.size(), 4u);
  // The appended tabs continue the numbering: B0 gets 2 and B1 gets 3. The index is what the
  // predicate receives, so it has to match the place in m_UITabs.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(c->m_UITabs[i]->index(), i);
  EXPECT_EQ(second[1]->index(), 3);
  EXPECT_EQ(c->m_UITabSelected.Get(), first[0]);
  EXPECT_TRUE(Looks(first[0], true));
  EXPECT_TRUE(Looks(first[1], false));
}

// Three entries, each with a button, a selected and an unselected object and
// the two events, recorded in one list.
class UITabButtonGroupTest : public testing_support::CoreTest {
 protected:
  // The listeners are attached while the group is inactive, so they record the start selection.
  // onTabSelected is set after activation, so a "tab" entry in the list can come only from a later
  // selection.
  UITabButtonGroup* NewGroup(bool multi, ShowHideType type) {
    auto* rt = ui_test::NewRect("Group");
    rt->gameObject()->SetActive(false);
    auto* g = rt->gameObject()->AddComponent<UITabButtonGroup>();
    g->isCanMultiSelected = multi;
    g->showHideType = type;
    // Sized before the loop takes references to the entries; growing the vector inside it could
    // leave info dangling.
    g->buttonInfos.resize(3);
    for (int i = 0; i < 3; ++i) {
      TabButtonInfo& info = g->buttonInfos[i];
      auto* b = ui_test::NewRect("B" + std::to_string(i), rt);
      info.button = b->gameObject()->AddComponent<engine::Button>();
      info.selectObj = ui_test::NewRect("Sel", b);
      info.unselectObj = ui_test::NewRect("Unsel", b);
      info.selectEvent.AddListener([this, i] { events.push_back("select" + std::to_string(i)); });
      info.unselectEvent.AddListener([this, i] { events.push_back("unselect" + std::to_string(i)); });
    }
    rt->gameObject()->SetActive(true);
    g->onTabSelected = [this](int i) { events.push_back("tab" + std::to_string(i)); };
    return g;
  }
  // The two modes hide differently: by scale an object counts as shown at scale one and stays
  // active when hidden, by activity its own active flag decides.
  static bool Shown(engine::Transform* t, ShowHideType type) {
    return type == ShowHideType::Scale ? t->LocalScale() == engine::Vector3::One() : t->gameObject()->activeSelf();
  }
  // One list for the listeners of all entries and the handler, so the order between them can be
  // checked and not just that each ran.
  std::vector<std::string> events;
};

TEST_F(UITabButtonGroupTest, SingleModeDeselectsThePreviousThenTellsThenSelects) {
  UITabButtonGroup* g = NewGroup(false, ShowHideType::Scale);
  EXPECT_EQ(g->currentSelectIndex, 0);
  // The start state calls the unselect event for the other entries too, not just the select event
  // for entry 0.
  EXPECT_EQ(events, (std::vector<std::string>{"select0", "unselect1", "unselect2"}));
  events.clear();
  g->buttonInfos[2].button->onClick().Invoke();
  // When the handler runs, the previous entry has already been deselected and the new one's select
  // event is still to come. Code in onTabSelected must not count on the effects of that event.
  EXPECT_EQ(events, (std::vector<std::string>{"unselect0", "tab2", "select2"}));
  EXPECT_EQ(g->selectInfos, (std::vector<bool>{false, false, true}));
  auto& e0 = g->buttonInfos[0];
  auto& e2 = g->buttonInfos[2];
  EXPECT_FALSE(Shown(e0.selectObj.Get(), ShowHideType::Scale));
  EXPECT_TRUE(Shown(e0.unselectObj.Get(), ShowHideType::Scale));
  EXPECT_TRUE(Shown(e2.selectObj.Get(), ShowHideType::Scale));
  EXPECT_FALSE(Shown(e2.unselectObj.Get(), ShowHideType::Scale));
  EXPECT_TRUE(e0.selectObj->gameObject()->activeSelf()) << "hidden by scale, still active";

  events.clear();
  // Three calls without effect: an entry that is already selected, an index past the three entries
  // and a negative one.
  g->SelectTab(2);
  g->SelectTab(7);
  g->SelectTab(-1);
  EXPECT_TRUE(events.empty());
  g->UnselectTab(2);
  EXPECT_EQ(events, std::vector<std::string>{"unselect2"});
  // The index alone does not tell whether an entry is selected: after UnselectTab(2) it still
  // reads 2.
  EXPECT_EQ(g->currentSelectIndex, 2) << "not reset by UnselectTab";
}

TEST_F(UITabButtonGroupTest, MultipleModeIgnoresRepeatsAndHidesByActivity) {
  UITabButtonGroup* g = NewGroup(true, ShowHideType::SetActive);
  // Drops the events of the start selection. Entry 0 remains selected, which is why selectInfos
  // begins with true below.
  events.clear();
  g->SelectTab(1);
  // No "unselect0" here: in multiple mode a new selection leaves the others alone.
  EXPECT_EQ(events, (std::vector<std::string>{"tab1", "select1"}));
  events.clear();
  g->SelectTab(1);
  // Entry 2 was not selected, so unselecting it raises no event either.
  g->UnselectTab(2);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(g->selectInfos, (std::vector<bool>{true, true, false}));
  EXPECT_FALSE(g->buttonInfos[2].selectObj->gameObject()->activeSelf());
  EXPECT_TRUE(g->buttonInfos[1].selectObj->gameObject()->activeSelf());
  EXPECT_FALSE(g->buttonInfos[1].unselectObj->gameObject()->activeSelf());
}

// The entries as a template authors them: the button, the two objects and
// the events' listeners (here switching a marker object on and off).
TEST_F(UITabButtonGroupTest, EntriesComeFromATemplateAndSurviveACopy) {
  UIModule::RegisterComponentTypes();  // templates create the types by name
  // References are resolved by id, which may belong to a component (the buttons), a transform (the
  // shown objects) or a game object (the marker). The second valid entry has neither an unselected
  // object nor events, so the group must cope with both being absent.
  const engine::Json tree = engine::Json::parse(R"({
    "name": "Group",
    "transform": {"type": "RectTransform"},
    "components": [{"type": "UITabButtonGroup", "startSelectIndex": 1, "showHideType": 1, "buttonInfos": [
      {"name": "first", "button": {"ref": 10}, "selectObj": {"ref": 11}, "unselectObj": {"ref": 12},
       "selectEvent": [{"target": {"ref": 13}, "method": "SetActive", "argument": true}],
       "unselectEvent": [{"target": {"ref": 13}, "method": "SetActive", "argument": false}]},
      "not an entry",
      {"name": "second", "button": {"ref": 20}, "selectObj": {"ref": 21}}]}],
    "children": [
      {"name": "B0", "transform": {"type": "RectTransform", "id": 14},
       "components": [{"type": "Button", "id": 10}],
       "children": [{"name": "Sel", "transform": {"type": "RectTransform", "id": 11}},
                    {"name": "Unsel", "transform": {"type": "RectTransform", "id": 12}}]},
      {"name": "Marker", "active": false, "id": 13, "transform": {"type": "RectTransform"}},
      {"name": "B1", "transform": {"type": "RectTransform"}, "components": [{"type": "Button", "id": 20}],
       "children": [{"name": "Sel", "transform": {"type": "RectTransform", "id": 21}}]}]
  })");
  engine::GameObject* go = engine::InstantiateTree(tree, nullptr);
  ASSERT_NE(go, nullptr);
  auto* g = go->GetComponent<UITabButtonGroup>();
  ASSERT_NE(g, nullptr);
  // Dropping the string moves "second" to index 1, and that is the entry startSelectIndex 1 picks.
  ASSERT_EQ(g->buttonInfos.size(), 2u) << "the faulty entry is left out";
  EXPECT_EQ(g->buttonInfos[0].name, "first");
  EXPECT_EQ(g->buttonInfos[0].button.Get(), go->transform()->Find("B0")->gameObject()->GetComponent<engine::Button>());
  EXPECT_EQ(g->buttonInfos[1].selectObj.Get(), go->transform()->Find("B1/Sel"));
  engine::GameObject* marker = go->transform()->Find("Marker")->gameObject();
  // Entry 1 starts selected: entry 0 got its unselect call and hides its selected object.
  EXPECT_EQ(g->currentSelectIndex, 1);
  EXPECT_FALSE(marker->activeSelf());
  EXPECT_FALSE(go->transform()->Find("B0/Sel")->gameObject()->activeSelf());
  // A click on entry 0's button selects it through the authored call.
  g->buttonInfos[0].button->onClick().Invoke();
  // The marker was inactive in the template, so only entry 0's select call with the argument true
  // can have switched it on.
  EXPECT_TRUE(marker->activeSelf());
  EXPECT_EQ(g->selectInfos, (std::vector<bool>{true, false}));
  EXPECT_FALSE(go->transform()->Find("B1/Sel")->gameObject()->activeSelf());

  // A copy carries the entries, pointing at its own objects.
  engine::GameObject* copy = engine::Instantiate(go);
  auto* cg = copy->GetComponent<UITabButtonGroup>();
  ASSERT_EQ(cg->buttonInfos.size(), 2u);
  engine::GameObject* copyMarker = copy->transform()->Find("Marker")->gameObject();
  // The reference leads to the copy's own button. Had it kept the original's, a click in the copy
  // would not reach the copied group.
  EXPECT_EQ(cg->buttonInfos[0].button.Get(), copy->transform()->Find("B0")->gameObject()->GetComponent<engine::Button>());
  // The copy was made while the original's marker was on, and it starts again from
  // startSelectIndex 1 instead of taking over the selection of entry 0.
  EXPECT_FALSE(copyMarker->activeSelf()) << "its start state unselected entry 0";
  cg->SelectTab(0);
  EXPECT_TRUE(copyMarker->activeSelf());
  cg->UnselectTab(0);
  EXPECT_FALSE(copyMarker->activeSelf());
  EXPECT_TRUE(marker->activeSelf()) << "the original's marker is left alone";
}

}  // namespace
