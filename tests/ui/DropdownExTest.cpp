// The extended dropdown over the engine's: the click event after the list
// opens, item colours by selection when the blocker is made, the selected
// item's text, and onHideClick at the first press and at each close.
#include "ui/DropdownEx.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CoreFixture.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/ObjectTree.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiTestUtil.h"
#include "ui/UIModule.h"

namespace {

using namespace Lumora::GameFramework;
using engine::Color;
using engine::Vector2;

const Color kTemplate{0.2f, 0.2f, 0.2f, 1};
const Color kNormal{1, 1, 1, 1};
const Color kSelect{1, 0.8f, 0, 1};

class DropdownExTest : public testing_support::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    engine::Screen::SetResolution(800, 600);
    canvas = ui_test::NewCanvas("Canvas");
    system = ui_test::NewEventSystem();
    dropdown = ui_test::NewDropdown<DropdownEx>(canvas.rect, kTemplate);
    dropdown->AddOptions({"A", "B", "C"});
    dropdown->SetValueWithoutNotify(1);
    dropdown->onClick().AddListener([this] { events.push_back("click"); });
    dropdown->onHideClick().AddListener([this] { events.push_back("hide"); });
  }

  void PressDropdown() {
    system->InjectPointerDown(Vector2(400, 300));
    Step();
    system->InjectPointerUp(Vector2(400, 300));
    Step();
  }
  std::vector<engine::DropdownItem*> ShownItems() {
    std::vector<engine::DropdownItem*> items;
    if (engine::GameObject* list = dropdown->shownList()) {
      std::vector<engine::DropdownItem*> all;
      list->GetComponentsInChildren<engine::DropdownItem>(all, false);
      for (auto* i : all)
        if (i->gameObject()->activeInHierarchy()) items.push_back(i);
    }
    return items;
  }

  ui_test::CanvasParts canvas{};
  engine::EventSystem* system = nullptr;
  DropdownEx* dropdown = nullptr;
  std::vector<std::string> events;
};

TEST_F(DropdownExTest, PressOpensPickCloses_HideFiresAtTheFirstPressAndTheClose) {
  EXPECT_EQ(dropdown->GetSelectDropdownItemText(), nullptr) << "never opened: no shown item";
  PressDropdown();
  EXPECT_EQ(events, (std::vector<std::string>{"hide", "click"}));
  ASSERT_TRUE(dropdown->IsExpanded());
  ASSERT_NE(dropdown->blocker(), nullptr);
  EXPECT_EQ(dropdown->blocker()->transform()->Parent(), canvas.rect) << "the blocker sits under the root canvas";
  auto items = ShownItems();
  ASSERT_EQ(items.size(), 3u);
  ASSERT_NE(dropdown->GetSelectDropdownItemText(), nullptr);
  EXPECT_EQ(dropdown->GetSelectDropdownItemText()->text(), "B");

  // A press on an item selects it; its click picks it.
  events.clear();
  system->SetSelectedGameObject(items[2]->gameObject());
  engine::PointerEventData click(system);
  items[2]->toggle->OnPointerClick(click);
  EXPECT_EQ(dropdown->value(), 2);
  EXPECT_FALSE(dropdown->IsExpanded());
  EXPECT_EQ(events, std::vector<std::string>{"hide"});
  EXPECT_EQ(system->currentSelectedGameObject(), dropdown->gameObject());
  Step();

  // Closing through the blocker fires it again.
  events.clear();
  dropdown->Show();
  ASSERT_NE(dropdown->blocker(), nullptr);
  system->SetSelectedGameObject(dropdown->blocker());
  dropdown->blocker()->GetComponent<engine::Button>()->onClick().Invoke();
  EXPECT_EQ(events, std::vector<std::string>{"hide"});
}

TEST_F(DropdownExTest, ItemTextsTakeTheSelectionColoursOnlyWhenAsked) {
  dropdown->Show();
  for (auto* item : ShownItems()) EXPECT_EQ(item->text->color(), kTemplate) << item->text->text();
  dropdown->Hide();
  Step();

  dropdown->IsSetSelectTxtColor = true;
  dropdown->normalColor = kNormal;
  dropdown->selectColor = kSelect;
  dropdown->Show();
  auto items = ShownItems();
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0]->text->color(), kNormal);
  EXPECT_EQ(items[1]->text->color(), kSelect);
  EXPECT_EQ(items[2]->text->color(), kNormal);
  EXPECT_FALSE(dropdown->dropdownItems.empty());
}

TEST_F(DropdownExTest, ACloneCarriesOptionsValueAndColours) {
  UIModule::RegisterComponentTypes();  // templates create the types by name
  dropdown->IsSetSelectTxtColor = true;
  dropdown->selectColor = kSelect;
  auto* copy = engine::Instantiate(dropdown->gameObject(), canvas.rect)->GetComponent<DropdownEx>();
  ASSERT_NE(copy, nullptr);
  ASSERT_EQ(copy->options().size(), 3u);
  EXPECT_EQ(copy->options()[2].text, "C");
  EXPECT_EQ(copy->value(), 1);
  EXPECT_TRUE(copy->IsSetSelectTxtColor);
  EXPECT_EQ(copy->selectColor, kSelect);
  ASSERT_NE(copy->templateRect(), nullptr);
  EXPECT_NE(copy->templateRect(), dropdown->templateRect()) << "the copy's own template";
}

}  // namespace
