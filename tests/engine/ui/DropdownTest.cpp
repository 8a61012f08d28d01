#include "engine/ui/Dropdown.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/EngineFixture.h"
#include "engine/Application.h"
#include "engine/ObjectTree.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "UiTestUtil.h"

namespace {

using engine::Json;
using engine::Vector2;

// A dropdown whose list template's item has a text and an image; the options
// are a plain text, a text with a sprite, and an entry of neither kind.
const char* kDropdown = R"({
  "name": "Weapons",
  "transform": {"type": "RectTransform", "sizeDelta": [200, 40]},
  "components": [
    {"type": "Image"},
    {"type": "Dropdown", "template": {"ref": 2}, "value": 1,
     "options": ["Plain", {"text": "Sword", "image": {"asset": "ui/sword.png", "type": "Sprite"}}, 5]}],
  "children": [
    {"name": "Template", "active": false,
     "transform": {"type": "RectTransform", "id": 2, "sizeDelta": [200, 120], "anchoredPosition": [0, -80]},
     "children": [
       {"name": "Item", "transform": {"type": "RectTransform", "sizeDelta": [200, 40]},
        "components": [{"type": "Toggle", "id": 4}, {"type": "DropdownItem", "text": {"ref": 5}, "image": {"ref": 6},
                                                      "toggle": {"ref": 4}}],
        "children": [
          {"name": "Item Label", "transform": {"type": "RectTransform"}, "components": [{"type": "Text", "id": 5}]},
          {"name": "Item Image", "transform": {"type": "RectTransform"}, "components": [{"type": "Image", "id": 6}]}]}]}]
})";

class DropdownTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::Screen::SetResolution(800, 600);
    canvas = ui_test::NewCanvas("Canvas");
    ui_test::NewEventSystem();
    texture = engine::Texture2D::Create(8, 8, engine::TextureFormat::RGBA32, "sword");
    sword = engine::Sprite::Create(texture, engine::Rect(0, 0, 8, 8), Vector2(0.5f, 0.5f));
    engine::SetAssetResolver([this](std::string_view path, std::string_view type) -> engine::Object* {
      return path == "ui/sword.png" && type == "Sprite" ? sword : nullptr;
    });
  }
  void TearDown() override {
    engine::SetAssetResolver(nullptr);
    EngineTest::TearDown();
  }
  std::vector<engine::DropdownItem*> ShownItems(engine::Dropdown* d) {
    std::vector<engine::DropdownItem*> all, shown;
    if (engine::GameObject* list = d->shownList()) list->GetComponentsInChildren<engine::DropdownItem>(all, false);
    for (auto* i : all) {
      if (i->gameObject()->activeInHierarchy()) shown.push_back(i);
    }
    return shown;
  }

  ui_test::CanvasParts canvas{};
  engine::Texture2D* texture = nullptr;
  engine::Sprite* sword = nullptr;
};

TEST_F(DropdownTest, OptionsWithImagesComeFromTheTemplateAndGoBackIntoIt) {
  engine::GameObject* go = engine::InstantiateTree(Json::parse(kDropdown), canvas.rect);
  ASSERT_NE(go, nullptr);
  auto* dropdown = go->GetComponent<engine::Dropdown>();
  ASSERT_EQ(dropdown->options().size(), 2u) << "the entry of neither kind is left out";
  EXPECT_EQ(dropdown->options()[0].text, "Plain");
  EXPECT_EQ(dropdown->options()[0].image.Get(), nullptr);
  EXPECT_EQ(dropdown->options()[1].text, "Sword");
  EXPECT_EQ(dropdown->options()[1].image.Get(), sword);
  EXPECT_EQ(m_log.Count(engine::LogType::Error), 1u);

  // The shown items carry the images.
  dropdown->Show();
  Step();
  const auto items = ShownItems(dropdown);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0]->image->sprite(), nullptr);
  EXPECT_EQ(items[1]->image->sprite(), sword);
  EXPECT_EQ(items[1]->text->text(), "Sword");
  dropdown->Hide();
  Step();

  // Written back: a plain text stays a text, an option with an image a record; a copy keeps both.
  const Json written = engine::SerializeTree(go);
  const Json& options = written["components"][1]["options"];
  ASSERT_EQ(options.size(), 2u);
  EXPECT_EQ(options[0], "Plain");
  EXPECT_EQ(options[1]["text"], "Sword");
  EXPECT_TRUE(options[1]["image"].is_object());
  engine::GameObject* copy = engine::Instantiate(go, canvas.rect);
  const auto& copied = copy->GetComponent<engine::Dropdown>()->options();
  ASSERT_EQ(copied.size(), 2u);
  EXPECT_EQ(copied[1].image.Get(), sword);
}

TEST_F(DropdownTest, OptionsThatAreNotAListLeaveTheOptionsAlone) {
  Json tree = Json::parse(kDropdown);
  tree["components"][1]["options"] = "Sword";
  engine::GameObject* go = engine::InstantiateTree(tree, canvas.rect);
  ASSERT_NE(go, nullptr);
  EXPECT_TRUE(go->GetComponent<engine::Dropdown>()->options().empty());
  EXPECT_EQ(m_log.Count(engine::LogType::Error), 1u);
}

}  // namespace
