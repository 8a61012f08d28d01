/*
 * Builds UI trees from JSON templates and checks that the fields survive each route: building,
 * writing back to JSON and building again, and cloning live objects. The fixture sets up a screen,
 * a canvas, an event system and one sprite that the asset resolver hands out, and a shared checker
 * compares a panel with the values in its template. Other tests send clicks through the built
 * button, copy a sprite renderer, and follow listeners written in a template through removal,
 * cloning and the loss of their targets.
 */
#include <gtest/gtest.h>

#include "common/EngineFixture.h"
#include "engine/Application.h"
#include "engine/ObjectTree.h"
#include "engine/Sprite.h"
#include "engine/SpriteRenderer.h"
#include "engine/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "UiTestUtil.h"

namespace {

using engine::Json;
using engine::RectTransform;
using engine::Vector2;

// Ids and refs tie the parts together: the button's targetGraphic names id 5, the image beside it.
// BtnOk hangs on the middle of the bottom edge, TxtOk stretches over BtnOk, and Loose gives just a
// localPosition, so it covers placement without anchors.
const char* kPanel = R"({
  "name": "Panel",
  "transform": {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
  "children": [
    {"name": "BtnOk",
     "transform": {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0],
                   "sizeDelta": [200, 80], "anchoredPosition": [0, 40]},
     "components": [
       {"type": "Image", "id": 5, "sprite": {"asset": "ui/btn_ok.png", "type": "Sprite"}, "color": [1, 0, 0, 1],
        "preserveAspect": true},
       {"type": "Button", "interactable": true, "targetGraphic": {"ref": 5}}],
     "children": [
       {"name": "TxtOk",
        "transform": {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        "components": [{"type": "Text", "text": "OK", "font": "Arial", "fontSize": 25, "alignment": 4,
                        "raycastTarget": false, "color": [0, 0, 0, 1]}]}]},
    {"name": "Loose", "transform": {"type": "RectTransform", "localPosition": [30, 40, 0]}}
  ]
})";

class UiTemplateTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The panel size and the click points expected below are worked out for this 800 x 600 screen;
    // a change here means reworking them.
    engine::Screen::SetResolution(800, 600);
    m_canvas = ui_test::NewCanvas("Canvas");
    ui_test::NewEventSystem();
    m_texture = engine::Texture2D::Create(64, 32, engine::TextureFormat::RGBA32, "btn_ok");
    m_sprite = engine::Sprite::Create(m_texture, engine::Rect(0, 0, 64, 32), Vector2(0.5f, 0.5f));
    // Answers for one path and type; a request for anything else gets null.
    engine::SetAssetResolver([this](std::string_view path, std::string_view type) -> engine::Object* {
      return path == "ui/btn_ok.png" && type == "Sprite" ? m_sprite : nullptr;
    });
    Step();
  }
  void TearDown() override {
    // The resolver reads m_sprite through this, so it has to be unset while the fixture still
    // exists.
    engine::SetAssetResolver(nullptr);
    EngineTest::TearDown();
  }

  // Checks every field the template set.
  void ExpectPanel(engine::GameObject* panel) {
    // A failed ASSERT returns from this helper alone and the calling test carries on, so these
    // checks guard just the dereferences that follow in here.
    ASSERT_NE(panel, nullptr);
    auto* rt = dynamic_cast<RectTransform*>(panel->transform());
    ASSERT_NE(rt, nullptr);
    // Anchors from 0 to 1 with a zero sizeDelta give the parent's full size, here that of the
    // canvas.
    EXPECT_EQ(rt->rect().Size(), Vector2(800, 600));
    engine::Transform* btn = panel->transform()->Find("BtnOk");
    ASSERT_NE(btn, nullptr);
    auto* btnRect = dynamic_cast<RectTransform*>(btn);
    ASSERT_NE(btnRect, nullptr);
    EXPECT_EQ(btnRect->anchoredPosition(), Vector2(0, 40));
    EXPECT_EQ(btnRect->pivot(), Vector2(0.5f, 0));
    EXPECT_EQ(btnRect->sizeDelta(), Vector2(200, 80));
    auto* image = btn->gameObject()->GetComponent<engine::Image>();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->sprite(), m_sprite);
    EXPECT_EQ(image->color(), engine::Color(1, 0, 0, 1));
    EXPECT_TRUE(image->preserveAspect());
    auto* button = btn->gameObject()->GetComponent<engine::Button>();
    ASSERT_NE(button, nullptr);
    // Compared with the image found in this same tree, so a clone whose button still pointed to
    // the source's image would fail.
    EXPECT_EQ(button->targetGraphic(), image);
    auto* text = btn->Find("TxtOk")->gameObject()->GetComponent<engine::Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "OK");
    ASSERT_NE(text->font(), nullptr);
    EXPECT_EQ(text->font()->Name(), "Arial");
    EXPECT_EQ(text->fontSize(), 25);
    EXPECT_EQ(text->alignment(), engine::TextAnchor::MiddleCenter);
    EXPECT_FALSE(text->raycastTarget());
    // The stretch rule again, one level down: the text fills the 200 x 80 button.
    EXPECT_EQ(text->rectTransform()->rect().Size(), Vector2(200, 80));
    // Placed by its local position alone, the loose rectangle keeps that place.
    auto* loose = dynamic_cast<RectTransform*>(panel->transform()->Find("Loose"));
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(loose->anchoredPosition(), Vector2(30, 40));
  }

  ui_test::CanvasParts m_canvas{};
  engine::Texture2D* m_texture = nullptr;
  engine::Sprite* m_sprite = nullptr;
};

TEST_F(UiTemplateTest, ATemplateBuildsRectanglesImagesTextsAndButtons) {
  engine::GameObject* panel = engine::InstantiateTree(Json::parse(kPanel), m_canvas.rect);
  ExpectPanel(panel);
  EXPECT_EQ(m_log.Count(engine::LogType::Error), 0u);

  // The button sits at the bottom centre: 40 above the screen's bottom edge, 80 high.
  int clicks = 0;
  auto* button = panel->transform()->Find("BtnOk")->gameObject()->GetComponent<engine::Button>();
  ASSERT_NE(button, nullptr);
  button->onClick().AddListener([&] { ++clicks; });
  // The button covers y from 40 to 120 around x 400, so 41 and 119 hit it and 121 misses, which
  // makes two clicks.
  engine::EventSystem::InjectClick(Vector2(400, 41));
  engine::EventSystem::InjectClick(Vector2(400, 119));
  engine::EventSystem::InjectClick(Vector2(400, 121));
  // The count is read after this step, which gives the event system a frame to handle the injected
  // clicks.
  Step();
  EXPECT_EQ(clicks, 2);
}

TEST_F(UiTemplateTest, SerializedAndClonedTreesKeepEveryField) {
  engine::GameObject* panel = engine::InstantiateTree(Json::parse(kPanel), m_canvas.rect);
  const Json written = engine::SerializeTree(panel);
  EXPECT_EQ(written["transform"]["type"], "RectTransform");
  EXPECT_EQ(written["children"][0]["children"][0]["components"][0]["font"], "Arial");

  // The tree rebuilt from written JSON and the one cloned from live objects must both pass the
  // check the first build passes.
  ExpectPanel(engine::InstantiateTree(written, m_canvas.rect));
  ExpectPanel(engine::Instantiate(panel, m_canvas.rect));

  // Under a smaller parent the copy keeps its anchors, not its old place.
  RectTransform* small = ui_test::NewRect("Small", m_canvas.rect, Vector2(300, 200), Vector2::Zero());
  engine::GameObject* copy = engine::Instantiate(panel, small);
  EXPECT_EQ(dynamic_cast<RectTransform*>(copy->transform())->rect().Size(), Vector2(300, 200));
  auto* btn = dynamic_cast<RectTransform*>(copy->transform()->Find("BtnOk"));
  EXPECT_EQ(btn->anchoredPosition(), Vector2(0, 40));
  // Small is 300 x 200 around the screen's centre, whose y is 300, so its bottom edge lies at 200
  // and the button starts at 240.
  EXPECT_NEAR(btn->GetWorldCorners()[0].y, 300.0f - 100.0f + 40.0f, 1e-3f);
}

TEST_F(UiTemplateTest, SpriteRenderersRoundTrip) {
  engine::GameObject* go = engine::GameObject::Create("Icon");
  auto* renderer = go->AddComponent<engine::SpriteRenderer>();
  renderer->SetSprite(m_sprite);
  renderer->SetFlipX(true);
  renderer->SetColor(engine::Color(0.5f, 0.5f, 0.5f, 1));
  engine::GameObject* copy = engine::Instantiate(go);
  auto* copied = copy->GetComponent<engine::SpriteRenderer>();
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->sprite(), m_sprite);
  EXPECT_TRUE(copied->flipX());
  // Just flipX was set, so this catches a copy that mixes up the two flips.
  EXPECT_FALSE(copied->flipY());
  EXPECT_EQ(copied->color(), engine::Color(0.5f, 0.5f, 0.5f, 1));
}

// A button's authored listeners come from its template: valid ones survive
// RemoveAllListeners and cloning (the clone's calls reach the clone's
// objects); one without a target or with an unknown method is logged and
// left out.
TEST_F(UiTemplateTest, AuthoredClickListenersComeFromTheTemplate) {
  const Json dialog = Json::parse(R"({
    "name": "Dialog", "id": 1,
    "transform": {"type": "RectTransform", "sizeDelta": [400, 300]},
    "components": [
      {"type": "Button", "onClick": [
        {"target": {"ref": 2}, "method": "SetActive", "argument": false},
        {"target": {"ref": 3}, "method": "set_enabled", "argument": false},
        {"target": {"ref": 2}, "method": "Explode"},
        {"method": "SetActive", "argument": true}]}],
    "children": [
      {"name": "Popup", "id": 2, "transform": {"type": "RectTransform"},
       "components": [{"type": "Image", "id": 3}]}]
  })");
  engine::GameObject* built = engine::InstantiateTree(dialog, m_canvas.rect);
  ASSERT_NE(built, nullptr);
  // One error is for the unknown method Explode, the other for the entry without a target. The
  // build goes on and keeps the two valid entries.
  EXPECT_EQ(m_log.Count(engine::LogType::Error), 2u);
  auto* button = built->GetComponent<engine::Button>();
  EXPECT_EQ(button->onClick().GetPersistentEventCount(), 2);

  engine::GameObject* popup = built->transform()->Find("Popup")->gameObject();
  auto* image = popup->GetComponent<engine::Image>();
  int runtime = 0;
  button->onClick().AddListener([&runtime] { ++runtime; });
  // Takes out the runtime listener alone: runtime stays 0, while the two template calls still hide
  // the popup and disable the image.
  button->onClick().RemoveAllListeners();
  button->onClick().Invoke();
  EXPECT_FALSE(popup->activeSelf());
  EXPECT_FALSE(image->enabled());
  EXPECT_EQ(runtime, 0);

  // Both go back on before cloning, so the copies start out on and a clone's call that reached the
  // original popup would show.
  popup->SetActive(true);
  image->SetEnabled(true);
  engine::GameObject* copy = engine::Instantiate(built, m_canvas.rect);
  copy->GetComponent<engine::Button>()->onClick().Invoke();
  EXPECT_TRUE(popup->activeSelf()) << "the clone's calls reach the clone's objects";
  engine::GameObject* copiedPopup = copy->transform()->Find("Popup")->gameObject();
  EXPECT_FALSE(copiedPopup->activeSelf());
  EXPECT_FALSE(copiedPopup->GetComponent<engine::Image>()->enabled());

  // A target destroyed since does nothing.
  engine::GameObject::DestroyImmediate(popup);
  // Both targets are gone, since the image lived on popup. The calls are skipped without a new
  // error, which leaves the count at the two from building.
  button->onClick().Invoke();
  EXPECT_EQ(m_log.Count(engine::LogType::Error), 2u);
}

}  // namespace
