// Rolling digits of the text control: padding, the digit pairs, where the
// value is found, a roll that interrupts another, the glyphs around the
// value, and the rolls that end at once.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/CoreFixture.h"
#include "engine/Font.h"
#include "engine/GameObject.h"
#include "engine/Utf.h"
#include "engine/ui/RectTransform.h"
#include "ui/TextEx.h"
#include "ui/UIHierarchy.h"
#include "ui/UIModule.h"

namespace {

using namespace Lumora::GameFramework;
using engine::Vector2;

class TextExScrollTest : public testing_support::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    UIModule::RegisterComponentTypes();  // the pairs are copies of the text's object
  }

  TextEx* NewText(const std::string& content, float width = 400.0f, float height = 60.0f) {
    engine::GameObject* go =
        engine::GameObject::Create("Text", nullptr, std::make_unique<engine::RectTransform>(), true);
    auto* rt = static_cast<engine::RectTransform*>(go->transform());
    rt->SetSizeDelta(Vector2(width, height));
    rt->SetPivot(Vector2(0.25f, 0.5f));
    go->AddComponent<UIExportItem>();
    auto* text = go->AddComponent<TextEx>();
    text->SetFont(engine::Font::Load("Arial"));
    text->SetFontSize(20);
    text->SetText(content);
    return text;
  }

  static std::string S(const std::u16string& s) { return engine::Utf16ToUtf8(s); }

  // (leaving, arriving) digit of every rolling pair, in list order.
  static std::vector<std::pair<std::string, std::string>> Digits(const TextEx* text) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const ScrollText& p : text->scrollTexts()) out.emplace_back(S(p.mCurText), S(p.mTarText));
    return out;
  }

  // Runs frames of 0.1 s until the roll ends (at most 100).
  void Finish(TextEx* text) {
    for (int i = 0; i < 100 && text->IsScrolling(); ++i) Step(1, 0.1f);
  }

  // x of the left edge of the quad drawn for text index i in the text's mesh now.
  static float DrawnX(TextEx* text, int index) {
    engine::VertexHelper vh;
    text->PopulateMesh(vh);
    const int v = text->GetDrawnVertexIndex(index);
    EXPECT_GE(v, 0) << index;
    return v >= 0 ? vh.vertices()[static_cast<size_t>(v)].position.x : NAN;
  }
  static int Index(const TextEx* text, const std::u16string& piece) {
    return static_cast<int>(text->shownText().find(piece));
  }
};

TEST_F(TextExScrollTest, TheValueIsFoundOutsideColourMarkup) {
  const struct {
    std::u16string text;
    std::u16string value;
    int at;
  } cases[] = {
      {u"Gold 99", u"99", 5},
      {u"<color=#99FF00>99</color>", u"99", 15},           // in the colour code, then coloured content
      {u"<color=#FF9900>x</color> 99", u"99", 25},          // after the markup, outside any colour
      {u"<color=#990000>x</color>", u"99", -1},             // only in a colour code
      {u"<color=#FF0000>a</color><color=#99AA99>99</color>", u"99", 39},
      {u"Gold", u"99", -1},
      {u"99", u"", -1},
  };
  for (const auto& c : cases) EXPECT_EQ(TextEx::FindScrollValue(c.text, c.value), c.at) << S(c.text);
}

TEST_F(TextExScrollTest, RollingToALongerValuePadsTheOldOneAndEndsOnTheNewText) {
  TextEx* text = NewText("Gold 99");
  text->ScrollVal("99", "100", 0.5f);
  ASSERT_TRUE(text->IsScrolling());
  EXPECT_EQ(Digits(text), (std::vector<std::pair<std::string, std::string>>{{"", "1"}, {"9", "0"}, {"9", "0"}}));
  // The new value keeps its place, drawn invisibly.
  EXPECT_EQ(text->text(), "Gold <color=#00000000>100</color>");
  EXPECT_TRUE(text->supportRichText());

  Step(1, 0.25f);
  for (const ScrollText& p : text->scrollTexts()) {
    const auto* up = p.upText->rectTransform();
    const auto* down = p.downText->rectTransform();
    EXPECT_NEAR(up->anchoredPosition().y, p.mSize.y * 0.5f, 1e-3f);
    EXPECT_NEAR(down->anchoredPosition().y, -p.mSize.y * 0.5f, 1e-3f);
    EXPECT_NEAR(p.upText->color().a, 0.5f, 1e-4f);
    EXPECT_NEAR(p.downText->color().a, 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(up->anchoredPosition().x, p.mPos.x);
    EXPECT_TRUE(p.upText->gameObject()->activeSelf());
  }
  Finish(text);
  EXPECT_FALSE(text->IsScrolling());
  EXPECT_EQ(text->text(), "Gold 100");
  EXPECT_TRUE(text->scrollTexts().empty());
  ASSERT_EQ(text->scrollCache().size(), 3u);
  for (const ScrollText& p : text->scrollCache()) {
    EXPECT_FALSE(p.upText->gameObject()->activeSelf());
    EXPECT_FALSE(p.downText->gameObject()->activeSelf());
  }
}

TEST_F(TextExScrollTest, RollingToAShorterValueRollsTheFirstPlaceToNothing) {
  TextEx* text = NewText("100");
  text->SetSupportRichText(false);
  text->ScrollVal("100", "99", 0.3f);
  EXPECT_EQ(Digits(text), (std::vector<std::pair<std::string, std::string>>{{"1", ""}, {"0", "9"}, {"0", "9"}}));
  Finish(text);
  EXPECT_EQ(text->text(), "99");
  EXPECT_FALSE(text->supportRichText());  // the flag from before the roll
}

TEST_F(TextExScrollTest, TheCopiesAreBareOverlaysUnderTheText) {
  TextEx* text = NewText("Gold 99");
  text->m_supportEmoji = true;
  text->ScrollVal("99", "42", 0.5f);
  ASSERT_EQ(text->scrollTexts().size(), 2u);
  for (const ScrollText& p : text->scrollTexts()) {
    for (TextEx* copy : {p.upText.Get(), p.downText.Get()}) {
      ASSERT_NE(copy, nullptr);
      EXPECT_EQ(copy->transform()->Parent(), text->transform());
      EXPECT_EQ(copy->gameObject()->GetComponent<UIExportItem>(), nullptr);
      EXPECT_FALSE(copy->supportRichText());
      EXPECT_FALSE(copy->m_supportEmoji);
      EXPECT_EQ(copy->alignment(), engine::TextAnchor::MiddleLeft);
      const auto* rt = copy->rectTransform();
      EXPECT_EQ(rt->pivot(), Vector2(0.0f, 0.5f));
      EXPECT_EQ(rt->anchorMin(), Vector2(0.25f, 0.5f));
      EXPECT_EQ(rt->anchorMax(), Vector2(0.25f, 0.5f));
      EXPECT_FLOAT_EQ(rt->sizeDelta().y, p.mSize.y + 20.0f);
    }
    EXPECT_EQ(p.upText->text(), "9");
  }
}

TEST_F(TextExScrollTest, ASecondRollFinishesTheFirstAndReusesItsPairs) {
  TextEx* text = NewText("Gold 99");
  text->ScrollVal("99", "100", 0.5f);
  Step(1, 0.1f);
  text->ScrollVal("100", "1000", 0.5f);
  ASSERT_TRUE(text->IsScrolling());
  EXPECT_EQ(text->text(), "Gold <color=#00000000>1000</color>");
  EXPECT_EQ(Digits(text),
            (std::vector<std::pair<std::string, std::string>>{{"", "1"}, {"1", "0"}, {"0", "0"}, {"0", "0"}}));
  // A value that is not there leaves the roll alone.
  text->ScrollVal("77", "78", 0.5f);
  EXPECT_EQ(text->scrollTexts().size(), 4u);
  Finish(text);
  EXPECT_EQ(text->text(), "Gold 1000");
  // Two copies per digit, none of them copied from another.
  EXPECT_EQ(text->transform()->Children().size(), 8u);
  for (engine::Transform* child : text->transform()->Children()) EXPECT_TRUE(child->Children().empty());
}

TEST_F(TextExScrollTest, TheGlyphsAroundTheValueStayAndThePairsSitOnTheDigits) {
  // A colour tag and spaces before the value: their units have no quads.
  const std::string before = "<color=#FF0000>Gold</color>  ";
  TextEx* text = NewText(before + "99 coins");
  // The padded text the pairs are laid on, drawn by a text of its own.
  TextEx* padded = NewText(before + "099 coins");
  const int value = Index(padded, u"099");
  text->ScrollVal("99", "100", 0.5f);
  ASSERT_TRUE(text->IsScrolling());
  ASSERT_EQ(text->scrollTexts().size(), 3u);
  for (int k = 0; k < 3; ++k) {
    EXPECT_FLOAT_EQ(text->scrollTexts()[static_cast<size_t>(k)].mPos.x, DrawnX(padded, value + k) + 1.0f) << k;
  }
  const float coinsDuring = DrawnX(text, Index(text, u"coins"));
  EXPECT_FLOAT_EQ(coinsDuring, DrawnX(padded, Index(padded, u"coins")));
  Finish(text);
  ASSERT_EQ(text->text(), before + "100 coins");
  EXPECT_FLOAT_EQ(DrawnX(text, Index(text, u"coins")), coinsDuring);
}

TEST_F(TextExScrollTest, RollsThatCannotRunEndAtOnceWithTheFinalText) {
  // The value's line is cut off: its digits have no quads.
  const float line = engine::Font::Load("Arial")->GetLineMetrics(20.0f).lineHeight;
  TextEx* cut = NewText("Gold\n99", 400.0f, line * 1.2f);
  cut->ScrollVal("99", "100", 0.5f);
  EXPECT_FALSE(cut->IsScrolling());
  EXPECT_EQ(cut->text(), "Gold\n100");
  EXPECT_TRUE(cut->transform()->Children().empty());

  // No time to roll in: the first frame ends it, nothing divided by zero.
  TextEx* quick = NewText("5 left");
  quick->ScrollVal("5", "6", 0.0f);
  ASSERT_TRUE(quick->IsScrolling());
  const ScrollText& p = quick->scrollTexts().front();
  EXPECT_TRUE(std::isfinite(p.upText->rectTransform()->anchoredPosition().y));
  Step(1, 0.1f);
  EXPECT_FALSE(quick->IsScrolling());
  EXPECT_EQ(quick->text(), "6 left");
  const ScrollText& done = quick->scrollCache().front();
  EXPECT_TRUE(std::isfinite(done.upText->color().a));
  EXPECT_FLOAT_EQ(done.downText->color().a, 1.0f);

  // StopScroll shows the final text at once.
  TextEx* stopped = NewText("12");
  stopped->ScrollVal("12", "9", 1.0f);
  stopped->StopScroll();
  EXPECT_FALSE(stopped->IsScrolling());
  EXPECT_EQ(stopped->text(), "9");
}

}  // namespace
