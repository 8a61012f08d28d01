/*
 * Checks a single toggle and a pair sharing a group, reading the on state, the check image and the
 * values listeners hear. One helper builds the toggles; the tests then drive them by clicks or
 * setters, with the group deciding whether a change may stand.
 */
#include "engine/ui/Toggle.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/EngineFixture.h"
#include "engine/ui/Image.h"
#include "UiTestUtil.h"

namespace {

using engine::Toggle;
using engine::ToggleGroup;

class ToggleTest : public testing_support::EngineTest {
 protected:
  Toggle* NewToggle(ToggleGroup* group) {
    auto* rt = ui_test::NewRect("Toggle");
    auto* toggle = rt->gameObject()->AddComponent<Toggle>();
    auto* check = ui_test::NewRect("Check", rt)->gameObject()->AddComponent<engine::Image>();
    toggle->SetGraphic(check);
    toggle->SetGroup(group);
    return toggle;
  }
};

TEST_F(ToggleTest, ClickFlipsAndTheCheckFollows) {
  Toggle* t = NewToggle(nullptr);
  std::vector<bool> told;
  t->onValueChanged().AddListener([&](bool on) { told.push_back(on); });
  EXPECT_FALSE(t->graphic()->enabled());
  engine::PointerEventData click(nullptr);
  t->OnPointerClick(click);
  EXPECT_TRUE(t->isOn());
  EXPECT_TRUE(t->graphic()->enabled());
  // The silent setter still updates the check image but adds nothing to told.
  t->SetIsOnWithoutNotify(false);
  EXPECT_FALSE(t->graphic()->enabled());
  t->SetInteractable(false);
  // With interaction off the click is ignored, so told still holds just the first click's true.
  t->OnPointerClick(click);
  EXPECT_FALSE(t->isOn());
  EXPECT_EQ(told, std::vector<bool>{true});
}

TEST_F(ToggleTest, GroupKeepsExactlyOneOnUnlessSwitchOffIsAllowed) {
  auto* group = ui_test::NewRect("Group")->gameObject()->AddComponent<ToggleGroup>();
  Toggle* a = NewToggle(group);
  Toggle* b = NewToggle(group);
  std::vector<bool> aTold;
  a->onValueChanged().AddListener([&](bool on) { aTold.push_back(on); });
  a->SetIsOn(true);
  b->SetIsOn(true);
  EXPECT_FALSE(a->isOn());
  EXPECT_TRUE(b->isOn());
  // The true is a's own switch-on; the false comes when b takes over.
  EXPECT_EQ(aTold, (std::vector<bool>{true, false}));
  b->SetIsOn(false);
  EXPECT_TRUE(b->isOn()) << "the last one on stays on";
  group->SetAllowSwitchOff(true);
  // The same call that was refused above now leaves the group empty.
  b->SetIsOn(false);
  EXPECT_FALSE(group->AnyTogglesOn());
  a->SetIsOn(true);
  group->SetAllTogglesOff();
  EXPECT_FALSE(a->isOn());
  EXPECT_EQ(group->ActiveToggles().size(), 0u);
}

}  // namespace
