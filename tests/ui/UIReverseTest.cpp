// Right-to-left mirroring: the rectangle inside its parent, rotations, the
// "__f" rule, the y turn, the per-kind steps in order, the horizontal group's
// child reversal by sibling moves, the icon line, and whole screen templates
// created with "arab" against "en".
#include "ui/UIReverse.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CoreFixture.h"
#include "core/GameConfig.h"
#include "engine/GameObject.h"
#include "engine/ObjectTree.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RecyclingScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTestUtil.h"
#include "ui/SliderInt.h"
#include "ui/TextExSchemeController.h"
#include "ui/Typewriter.h"
#include "ui/UIGalleryScroll.h"
#include "ui/UIInternationUility.h"
#include "ui/UIModule.h"

namespace {

using namespace Lumora::GameFramework;
using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;

// Runs the mirroring for right-to-left languages on single rectangles, on layout components and on
// a screen built from JSON. Some tests call FilpRect directly, while others attach a UIReverse
// with a bit mask of kinds and let activation run it. The language is global state that has to be
// set before activation, so the fixture selects "arab" in SetUp and restores "en" in TearDown.
// Parts are created inactive through NewRect, configured, and only then activated.
class UIReverseTest : public testing_support::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    GameConfig::Language = "arab";
  }
  void TearDown() override {
    // TearDown runs even when an ASSERT ends a test early, so the language does not leak into
    // later tests.
    GameConfig::Language = "en";
    CoreTest::TearDown();
  }
  // An inactive rectangle under a 1000-wide parent; Reverse() adds the
  // mirroring component and activates it, which runs it.
  RectTransform* NewRect(const std::string& name) {
    // The parent is made on first use and shared by the rectangles of one test; each test has a
    // new fixture and so starts with a null parent.
    if (!parent) parent = ui_test::NewRect("Parent", nullptr, Vector2(1000, 200), Vector2(0, 0));
    RectTransform* rt = ui_test::NewRect(name, parent);
    rt->gameObject()->SetActive(false);
    return rt;
  }
  // The returned component lets a test set further flags, such as FlipRotateY or NotChangeIndex.
  // They must be set before the object is activated, because mirroring runs at that moment.
  UIReverse* Reverse(RectTransform* rt, uint32_t kinds, bool ignoreRect = false) {
    auto* r = rt->gameObject()->AddComponent<UIReverse>();
    r->RevComponent = kinds;
    r->IgnoreRect = ignoreRect;
    return r;
  }
  // Joins the child names in sibling order, so one-letter names turn an order into a string such
  // as "CBA".
  static std::string Order(const RectTransform* rt) {
    std::string out;
    for (const auto* child : rt->Children()) out += child->gameObject()->Name();
    return out;
  }
  RectTransform* parent = nullptr;
};

TEST_F(UIReverseTest, RectangleMirrorsInsideItsParent) {
  RectTransform* rt = NewRect("Row");
  rt->SetAnchorMin(Vector2(0, 0.1f));
  rt->SetAnchorMax(Vector2(0.3f, 0.9f));
  rt->SetPivot(Vector2(0.2f, 0.4f));
  rt->SetAnchoredPosition(Vector2(40, 5));
  UIInternationUility::FilpRect(rt);
  // The new minimum comes from the old maximum, 1 - 0.3 = 0.7, and the new maximum from the old
  // minimum, 1 - 0 = 1. Both old values must be read before either is written: otherwise the
  // maximum would be 1 - 0.7 = 0.3.
  EXPECT_NEAR(rt->anchorMin().x, 0.7f, 1e-6f);
  EXPECT_FLOAT_EQ(rt->anchorMax().x, 1.0f);
  EXPECT_FLOAT_EQ(rt->anchorMin().y, 0.1f);
  EXPECT_FLOAT_EQ(rt->anchorMax().y, 0.9f);
  // The pivot becomes 1 - 0.2 = 0.8 and the x offset changes sign. The y values stay as they were.
  EXPECT_FLOAT_EQ(rt->pivot().x, 0.8f);
  EXPECT_FLOAT_EQ(rt->pivot().y, 0.4f);
  EXPECT_FLOAT_EQ(rt->anchoredPosition().x, -40.0f);
  EXPECT_FLOAT_EQ(rt->anchoredPosition().y, 5.0f);
  EXPECT_FLOAT_EQ(rt->LocalScale().x, 1.0f);
}

TEST_F(UIReverseTest, RotationsTurnTheOtherWay) {
  RectTransform* rt = NewRect("Turned");
  rt->SetLocalEulerAngles(Vector3(0, 0, 30));
  UIInternationUility::FilpRect(rt);
  // The angle is negated around the full circle: 360 - 30 = 330.
  EXPECT_NEAR(rt->LocalEulerAngles().z, 330.0f, 1e-3f);
  rt->SetLocalEulerAngles(Vector3(0, 0, 0));
  UIInternationUility::FilpRect(rt);  // 360: the same rotation
  // Zero may come back as 0, as 360 or as a value just beside them. Adding 1 before the modulo
  // moves the comparison away from the wrap point, so these all give about 1.
  EXPECT_NEAR(std::fmod(rt->LocalEulerAngles().z + 1.0f, 360.0f), 1.0f, 1e-3f);

  struct Case {
    float y, want;
  };
  // The y turn toggles between two angles and does not add a half turn: values near 0 go to 180,
  // while 180 goes to 0 and so does 90, which would otherwise become 270.
  for (const Case c : {Case{0.5f, 180.0f}, Case{0.0f, 180.0f}, Case{180.0f, 0.0f}, Case{90.0f, 0.0f}}) {
    RectTransform* r = NewRect("Y");
    r->SetLocalEulerAngles(Vector3(0, c.y, 0));
    // IgnoreRect keeps the rectangle step out of this check, and no kinds are set, so the y turn
    // is tested alone.
    Reverse(r, 0, true)->FlipRotateY = true;
    r->gameObject()->SetActive(true);
    const engine::Quaternion want = engine::Quaternion::Euler(Vector3(0, c.want, 0));
    // A quaternion and its negative describe the same rotation, so the absolute dot product is
    // compared with 1.
    EXPECT_NEAR(std::fabs(engine::Quaternion::Dot(r->LocalRotation(), want)), 1.0f, 1e-4f) << c.y;
  }
}

TEST_F(UIReverseTest, FlipMarkNegatesTheScaleAndKeepsThePlace) {
  struct Case {
    const char* name;
    float pivotX;
    float wantX;
    float wantScale;
  };
  // The mark needs two underscores and accepts either case of the letter. "Icon_f" has one
  // underscore, so its scale stays 1 and its x is simply negated, from 40 to -40.
  for (const Case c : {Case{"Icon__f", 0.5f, -40.0f, -1.0f}, Case{"Icon__F", 0.2f, 60.0f, -1.0f},
                       Case{"Icon_f", 0.2f, -40.0f, 1.0f}}) {
    RectTransform* rt = NewRect(c.name);
    rt->SetSizeDelta(Vector2(100, 50));
    // The pivot is set to the mirrored value so that it ends up at pivotX: a wanted 0.2 starts as
    // 0.8.
    rt->SetPivot(Vector2(1.0f - c.pivotX, 0.5f));
    rt->SetAnchoredPosition(Vector2(40, 0));
    UIInternationUility::FilpRect(rt);
    EXPECT_FLOAT_EQ(rt->LocalScale().x, c.wantScale) << c.name;
    EXPECT_FLOAT_EQ(rt->anchoredPosition().x, c.wantX) << c.name;
  }
}

TEST_F(UIReverseTest, HorizontalGroupChildrenReverseBySiblingMoves) {
  struct Case {
    const char* children;
    const char* ignoring;  // children that ignore the layout
    const char* want;
  };
  // The children that take part in the layout are reversed among themselves: A, C, D become D, C,
  // A around B. An ignoring child has no guaranteed index, because the sibling moves can shift it:
  // B stays at 1, but C goes from 2 to 1.
  const Case cases[] = {{"ABC", "", "CBA"}, {"ABCD", "B", "DBCA"}, {"ABCDE", "C", "ECDBA"}, {"A", "", "A"}};
  for (const Case& c : cases) {
    RectTransform* row = NewRect("Row");
    row->gameObject()->AddComponent<engine::HorizontalLayoutGroup>();
    for (const char* p = c.children; *p; ++p) {
      RectTransform* child = ui_test::NewRect(std::string(1, *p), row);
      if (std::string(c.ignoring).find(*p) != std::string::npos) {
        child->gameObject()->AddComponent<engine::LayoutElement>()->SetIgnoreLayout(true);
      }
    }
    Reverse(row, static_cast<uint32_t>(ReverseComponent::HorizontalLayoutGroup));
    row->gameObject()->SetActive(true);
    EXPECT_EQ(Order(row), c.want) << c.children;
  }
  RectTransform* kept = NewRect("Kept");
  kept->gameObject()->AddComponent<engine::HorizontalLayoutGroup>();
  for (const char* n : {"A", "B"}) ui_test::NewRect(n, kept);
  // With NotChangeIndex set, the group's kind bit no longer reorders the children, which suits
  // rows whose order is managed elsewhere.
  Reverse(kept, static_cast<uint32_t>(ReverseComponent::HorizontalLayoutGroup))->NotChangeIndex = true;
  kept->gameObject()->SetActive(true);
  EXPECT_EQ(Order(kept), "AB");
}

TEST_F(UIReverseTest, EachKindMirrorsItsComponent) {
  using K = ReverseComponent;
  // The kinds are an enum class, so they need a cast before they can be combined into the mask.
  auto bit = [](K k) { return static_cast<uint32_t>(k); };

  RectTransform* t = NewRect("Text");
  auto* text = t->gameObject()->AddComponent<engine::Text>();
  text->SetAlignment(engine::TextAnchor::MiddleLeft);
  RectTransform* centred = NewRect("Centred");
  auto* centredText = centred->gameObject()->AddComponent<engine::Text>();
  // A centred alignment has no left or right side and must come through unchanged.
  centredText->SetAlignment(engine::TextAnchor::UpperCenter);
  RectTransform* im = NewRect("Image");
  auto* image = im->gameObject()->AddComponent<engine::Image>();
  image->SetType(engine::Image::Type::Filled);
  image->SetFillOrigin(1);
  RectTransform* s = NewRect("Slider");
  auto* slider = s->gameObject()->AddComponent<SliderInt>();
  RectTransform* g = NewRect("Grid");
  auto* grid = g->gameObject()->AddComponent<engine::GridLayoutGroup>();
  grid->SetStartCorner(engine::GridLayoutGroup::Corner::LowerLeft);
  grid->SetChildAlignment(engine::TextAnchor::LowerRight);
  // Four different padding values make a swap visible: left 1 and right 2 must change places.
  grid->SetPadding(engine::RectOffset(1, 2, 3, 4));
  RectTransform* v = NewRect("Vertical");
  auto* vertical = v->gameObject()->AddComponent<engine::VerticalLayoutGroup>();
  vertical->SetPadding(engine::RectOffset(5, 0, 0, 0));
  RectTransform* l = NewRect("List");
  auto* list = l->gameObject()->AddComponent<engine::RecyclingScrollRect>();
  list->Horizontal = true;
  list->IsGrid = true;
  RectTransform* c = NewRect("Carousel");
  auto* carousel = c->gameObject()->AddComponent<UICrossGalleryScroll>();

  Reverse(t, bit(K::Text));
  Reverse(centred, bit(K::Text));
  Reverse(im, bit(K::Image));
  Reverse(s, bit(K::Slider));
  Reverse(g, bit(K::GridLayoutGroup));
  Reverse(v, bit(K::VerticalLayoutGroup));
  Reverse(l, bit(K::RecycleList));
  // A kind bit whose component is absent is passed over, and the remaining kinds on the same
  // object still run.
  Reverse(c, bit(K::UICrossGalleryScroll) | bit(K::Text));  // no text there: skipped
  // Activation comes after everything is configured, since UIReverse mirrors the values it finds
  // at that time.
  for (auto* rt : {t, centred, im, s, g, v, l, c}) rt->gameObject()->SetActive(true);

  EXPECT_EQ(text->alignment(), engine::TextAnchor::MiddleRight);
  EXPECT_EQ(centredText->alignment(), engine::TextAnchor::UpperCenter);
  EXPECT_EQ(image->fillOrigin(), 0);
  EXPECT_EQ(slider->direction(), SliderInt::Direction::RightToLeft);
  EXPECT_EQ(grid->startCorner(), engine::GridLayoutGroup::Corner::LowerRight);
  EXPECT_EQ(grid->childAlignment(), engine::TextAnchor::LowerLeft);
  EXPECT_EQ(grid->padding().left, 2);
  EXPECT_EQ(grid->padding().right, 1);
  EXPECT_EQ(vertical->padding().right, 5);
  EXPECT_FALSE(list->IsForward);
  EXPECT_EQ(list->GridRowDirection, engine::RecyclingScrollRect::RowDirection::RightToLeft);
  EXPECT_FALSE(carousel->Clockwise);
}

TEST_F(UIReverseTest, NoKindsRunsOnlyTheRectangleScaleRotationAndIcon) {
  // The name has the double underscore but not the letter of the flip mark, so the negative scale
  // checked below comes from FlipScale alone.
  RectTransform* rt = NewRect("Row__x");
  rt->SetAnchoredPosition(Vector2(40, 0));
  auto* text = rt->gameObject()->AddComponent<engine::Text>();
  text->SetAlignment(engine::TextAnchor::UpperLeft);
  rt->gameObject()->AddComponent<engine::HorizontalLayoutGroup>();
  for (const char* n : {"A", "B"}) ui_test::NewRect(n, rt);
  auto* icon = rt->gameObject()->AddComponent<UIReverseImage>();
  icon->ReplaceIcon = true;
  icon->IconNormal = "icon_normal";
  icon->IconArab = "icon_arab";
  UIReverse* r = Reverse(rt, 0);
  r->FlipScale = true;
  r->FlipRotateY = true;
  rt->gameObject()->SetActive(true);
  // The position, scale, turn and icon steps do not depend on the kind mask. The text alignment
  // and the child order do, so they keep their values although both components are present.
  EXPECT_FLOAT_EQ(rt->anchoredPosition().x, -40.0f);
  EXPECT_FLOAT_EQ(rt->LocalScale().x, -1.0f);
  EXPECT_NEAR(std::fabs(engine::Quaternion::Dot(rt->LocalRotation(), engine::Quaternion::Euler(Vector3(0, 180, 0)))),
              1.0f, 1e-4f);
  // The log line shows the language test, the chosen icon and the normal icon, in that order.
  EXPECT_TRUE(m_log.Contains("True<<<icon_arab<<<icon_normal"));
  EXPECT_EQ(text->alignment(), engine::TextAnchor::UpperLeft);
  EXPECT_EQ(Order(rt), "AB");
}

// A screen with a mirrored row (with a text preset controller whose set
// aligns middle-left), a typewriter and a carousel.
const char* kScreen = R"({
  "name": "Screen", "active": true,
  "transform": {"type": "RectTransform", "sizeDelta": [1000, 200]},
  "children": [
    {"name": "Row", "active": true,
     "transform": {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0.3, 1], "pivot": [0.5, 0.5]},
     "components": [
       {"type": "HorizontalLayoutGroup", "paddingLeft": 8, "childAlignment": 3},
       {"type": "TextExSchemeController", "datas": [{"options": 128, "alignment": 3}]},
       {"type": "UIReverse", "RevComponent": 8224}],
     "children": [
       {"name": "A", "transform": {"type": "RectTransform"}},
       {"name": "B", "transform": {"type": "RectTransform"}},
       {"name": "C", "transform": {"type": "RectTransform"}}]},
    {"name": "Words", "active": true, "transform": {"type": "RectTransform"},
     "components": [{"type": "Text"}, {"type": "Typewriter"}, {"type": "UIReverse", "RevComponent": 128}]},
    {"name": "Carousel", "active": true, "transform": {"type": "RectTransform"},
     "components": [{"type": "UICrossGalleryScroll"}, {"type": "UIReverse", "RevComponent": 512}]}
  ]})";

TEST_F(UIReverseTest, ScreenTemplatesMirrorOnlyForRightToLeft) {
  UIModule::RegisterComponentTypes();  // templates create the types by name
  // The language is set before each instantiation, as the active objects mirror themselves while
  // the tree is being built. Running "en" second also shows that the "arab" pass left the template
  // itself unmirrored.
  for (const char* language : {"arab", "en"}) {
    GameConfig::Language = language;
    const bool rtl = std::string(language) == "arab";
    engine::GameObject* screen = engine::InstantiateTree(engine::Json::parse(kScreen), nullptr);
    ASSERT_NE(screen, nullptr);
    auto* row = static_cast<RectTransform*>(screen->transform()->Find("Row"));
    ASSERT_NE(row, nullptr);
    // The row's RevComponent of 8224 sets two bits, 8192 + 32, and both its layout group and its
    // preset controller come out mirrored.
    EXPECT_EQ(Order(row), rtl ? "CBA" : "ABC") << language;
    // The row spans 0 to 0.3 of its parent, so its mirrored minimum is 1 - 0.3 = 0.7.
    EXPECT_NEAR(row->anchorMin().x, rtl ? 0.7f : 0.0f, 1e-6f);
    auto* group = row->gameObject()->GetComponent<engine::HorizontalLayoutGroup>();
    // The template gives the row a left padding of 8 and no right padding, so mirroring moves the
    // 8 across.
    EXPECT_EQ(group->padding().right, rtl ? 8 : 0);
    EXPECT_EQ(group->childAlignment(), rtl ? engine::TextAnchor::MiddleRight : engine::TextAnchor::MiddleLeft);
    auto* typewriter = screen->transform()->Find("Words")->gameObject()->GetComponent<Typewriter>();
    auto* carousel = screen->transform()->Find("Carousel")->gameObject()->GetComponent<UICrossGalleryScroll>();
    ASSERT_NE(typewriter, nullptr);
    ASSERT_NE(carousel, nullptr);
    // A mirrored typewriter plays in reverse, and a mirrored carousel runs with Clockwise off;
    // "en" keeps the defaults of both.
    EXPECT_EQ(typewriter->isReversePlay, rtl);
    EXPECT_EQ(carousel->Clockwise, !rtl);
    auto* preset = row->gameObject()->GetComponent<TextExSchemeController>();
    ASSERT_NE(preset, nullptr);
    ASSERT_EQ(preset->datas.size(), 1u);
    // The preset's stored alignment is mirrored too, so applying the preset later agrees with the
    // mirrored layout.
    EXPECT_EQ(preset->datas[0].alignment, rtl ? engine::TextAnchor::MiddleRight : engine::TextAnchor::MiddleLeft)
        << language;
    // Each pass builds its own screen and drops it, so the second language starts from a new tree.
    engine::Object::Destroy(screen);
  }
}

}  // namespace
