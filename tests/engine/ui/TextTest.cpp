#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include "common/EngineFixture.h"
#include "engine/Font.h"
#include "engine/ui/TextGenerator.h"
#include "UiTestUtil.h"

namespace {

using engine::Font;
using engine::Text;
using engine::TextAnchor;
using engine::Vector2;

class TextTest : public testing_support::EngineTest {
 protected:
  Text* NewText(const std::string& content, float width = 200.0f, float height = 100.0f,
                engine::Transform* parent = nullptr) {
    engine::RectTransform* rt = ui_test::NewRect("Text", parent, Vector2(width, height), Vector2::Zero());
    Text* text = rt->gameObject()->AddComponent<Text>();
    text->SetFont(Font::Load("Arial"));
    text->SetFontSize(20);
    text->SetText(content);
    return text;
  }

  float Width(const std::string& content) { return NewText(content)->preferredWidth(); }
};

TEST_F(TextTest, ArialIsLiberationSansWithItsMetrics) {
  Font* font = Font::Load("Arial");
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(Font::Load("Arial"), font);  // loaded once
  EXPECT_TRUE(font->HasCharacter(U'A'));
  EXPECT_FALSE(font->HasCharacter(U'跳'));
  // Liberation Sans: ascender 1854, descender 434, gap 67 per 2048 units.
  const Font::LineMetrics m = font->GetLineMetrics(100.0f);
  EXPECT_NEAR(m.ascent, 90.5f, 1.0f);
  EXPECT_NEAR(m.descent, 21.2f, 1.0f);
  EXPECT_NEAR(m.lineHeight, 115.0f, 1.5f);
  const Font::GlyphMetrics w = font->GetGlyph(U'W', 100.0f);
  const Font::GlyphMetrics i = font->GetGlyph(U'i', 100.0f);
  EXPECT_TRUE(w.found);
  EXPECT_GT(w.advance, 2.0f * i.advance);
  EXPECT_FALSE(font->GetGlyph(U'跳', 100.0f).found);
}

TEST_F(TextTest, AnUnknownFontNameFallsBackToTheDefaultFamily) {
  Font* font = Font::Load("NoSuchFace");
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->Name(), "NoSuchFace");
  EXPECT_TRUE(m_log.Contains("not in the font map"));
  EXPECT_FLOAT_EQ(font->GetGlyph(U'A', 30.0f).advance, Font::Load("Arial")->GetGlyph(U'A', 30.0f).advance);
}

TEST_F(TextTest, PreferredWidthGrowsWithTheContent) {
  const float a = Width("A");
  const float ab = Width("AB");
  const float abc = Width("ABC");
  EXPECT_GT(a, 0.0f);
  EXPECT_GT(ab, a);
  EXPECT_GT(abc, ab);
  EXPECT_NEAR(Width("ABAB"), 2.0f * ab, 0.01f);
  EXPECT_GT(Width("WWW"), Width("iii"));
  // The widest line counts; a longer text on two lines can be narrower.
  EXPECT_NEAR(Width("ABC\nA"), abc, 0.01f);
  Text* bold = NewText("Hello");
  bold->SetFontStyle(engine::FontStyle::Bold);
  EXPECT_GT(bold->preferredWidth(), Width("Hello"));
}

TEST_F(TextTest, LinesWrapAtSpacesWithinTheRectangleWidth) {
  const float oneLine = NewText("hello")->preferredHeight();
  const float helloWorld = Width("hello world");
  Text* text = NewText("hello world again", helloWorld + 1.0f, 300.0f);
  const engine::TextGenerator& gen = text->cachedTextGenerator();
  ASSERT_EQ(gen.lineCount(), 2);
  EXPECT_EQ(gen.lines()[0].startCharIdx, 0);
  EXPECT_EQ(gen.lines()[1].startCharIdx, 12);  // "again"
  EXPECT_NEAR(gen.lines()[0].width, helloWorld, 0.01f);
  EXPECT_NEAR(text->preferredHeight(), 2.0f * oneLine, 0.01f);
  // Unwrapped, it is one line as wide as the whole text.
  EXPECT_NEAR(text->preferredWidth(), Width("hello world again"), 0.01f);

  text->SetLineSpacing(2.0f);
  EXPECT_GT(text->preferredHeight(), 2.0f * oneLine);
}

TEST_F(TextTest, AWordWiderThanTheRectangleBreaksBetweenCharacters) {
  const float w = Width("ABCDEFGH");
  Text* text = NewText("ABCDEFGH", w / 2.0f + 0.5f);
  const engine::TextGenerator& gen = text->cachedTextGenerator();
  ASSERT_GE(gen.lineCount(), 2);
  for (const auto& line : gen.lines()) {
    EXPECT_GT(line.charCount, 0);
    EXPECT_LE(line.width, w / 2.0f + 0.5f + 0.01f);
  }
  // Overflow keeps it on one line.
  text->SetHorizontalOverflow(engine::HorizontalWrapMode::Overflow);
  EXPECT_EQ(text->cachedTextGenerator().lineCount(), 1);
}

TEST_F(TextTest, MatchedTagsAreAppliedNotMeasured) {
  EXPECT_NEAR(Width("<color=#ff0000ff>AB</color>C"), Width("ABC"), 0.01f);
  Text* bold = NewText("AB");
  bold->SetFontStyle(engine::FontStyle::Bold);
  EXPECT_NEAR(Width("<b>AB</b>"), bold->preferredWidth(), 0.01f);
  EXPECT_GT(Width("<size=40>AB</size>"), 1.9f * Width("AB"));
  Text* plain = NewText("<b>AB</b>");
  plain->SetSupportRichText(false);
  EXPECT_GT(plain->preferredWidth(), Width("AB"));
  // A tag without its partner is text, measured as such.
  EXPECT_GT(Width("<b>AB"), Width("AB"));
  EXPECT_EQ(engine::StripRichTextTags("a<b>b</b> <x> 1<2 <i>"), "ab <x> 1<2 <i>");
}

TEST_F(TextTest, MeasuredAtTheCanvasScaleInCanvasUnits) {
  engine::Screen::SetResolution(1000, 1000);
  auto parts = ui_test::NewCanvas("Canvas");
  parts.canvas->SetScaleFactor(3.0f);
  Text* scaled = NewText("Scaled text", 200.0f, 100.0f, parts.rect);
  EXPECT_FLOAT_EQ(scaled->pixelsPerUnit(), 3.0f);
  const float unscaled = Width("Scaled text");
  // Hinted advances are whole pixels at each size, so the two differ a little.
  EXPECT_NEAR(scaled->preferredWidth(), unscaled, unscaled * 0.05f);
  EXPECT_NEAR(scaled->preferredHeight(), NewText("Scaled text")->preferredHeight(), 1.0f);
}

TEST_F(TextTest, AlignmentPlacesLinesInTheRectangle) {
  Text* text = NewText("Hi", 200.0f, 100.0f);  // rectangle (-100, -50) to (100, 50)
  const float width = text->preferredWidth();
  const float height = text->preferredHeight();
  struct Case {
    TextAnchor anchor;
    float x;
    float top;
  } cases[] = {
      {TextAnchor::UpperLeft, -100.0f, 50.0f},
      {TextAnchor::MiddleCenter, -width / 2.0f, height / 2.0f},
      {TextAnchor::LowerRight, 100.0f - width, -50.0f + height},
  };
  for (const Case& c : cases) {
    text->SetAlignment(c.anchor);
    const engine::TextGenerator& gen = text->cachedTextGenerator();
    EXPECT_NEAR(gen.characters()[0].cursorPos.x, c.x, 0.01f) << static_cast<int>(c.anchor);
    EXPECT_NEAR(gen.lines()[0].topY, c.top, 0.01f) << static_cast<int>(c.anchor);
  }
}

TEST_F(TextTest, TruncateDropsLinesThatDoNotFit) {
  const float oneLine = NewText("A")->preferredHeight();
  Text* text = NewText("one\ntwo\nthree", 200.0f, oneLine * 2.5f);
  engine::VertexHelper vh;
  text->PopulateMesh(vh);
  const engine::TextGenerator& gen = text->cachedTextGenerator();
  ASSERT_EQ(gen.lineCount(), 3);
  EXPECT_TRUE(gen.lines()[1].visible);
  EXPECT_FALSE(gen.lines()[2].visible);
  EXPECT_EQ(vh.currentVertCount(), 4 * 6);  // "one" and "two"
  text->SetVerticalOverflow(engine::VerticalWrapMode::Overflow);
  text->PopulateMesh(vh);
  EXPECT_EQ(vh.currentVertCount(), 4 * 11);
}

TEST_F(TextTest, NoFontMeansNothingToMeasure) {
  Text* text = NewText("Hello");
  text->SetFont(nullptr);
  EXPECT_EQ(text->preferredWidth(), 0.0f);
  EXPECT_EQ(text->preferredHeight(), 0.0f);
  EXPECT_EQ(NewText("")->preferredHeight(), 0.0f);
}

}  // namespace
