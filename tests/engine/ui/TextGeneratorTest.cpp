#include "engine/ui/TextGenerator.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/EngineFixture.h"
#include "engine/Font.h"
#include "engine/Texture2D.h"
#include "engine/Utf.h"
#include "engine/ui/FontUpdateTracker.h"
#include "engine/ui/Text.h"
#include "UiTestUtil.h"

namespace {

using engine::Color32;
using engine::Font;
using engine::TextGenerationSettings;
using engine::TextGenerator;
using engine::UIVertex;
using engine::Vector2;

class TextGeneratorTest : public testing_support::EngineTest {
 protected:
  TextGenerationSettings Settings(float width = 400.0f, float height = 200.0f) {
    TextGenerationSettings s;
    s.font = Font::Load("Arial");
    s.fontSize = 20;
    s.generationExtents = Vector2(width, height);
    s.pivot = Vector2(0.0f, 1.0f);  // the rectangle runs right and down from (0, 0)
    return s;
  }

  static bool Degenerate(const std::vector<UIVertex>& v, size_t quad) {
    const engine::Vector3& p = v[4 * quad].position;
    for (size_t k = 1; k < 4; ++k) {
      if (!(v[4 * quad + k].position == p)) return false;
    }
    return true;
  }

  // The alpha summed over a rectangle of texture coordinates.
  static float Ink(const engine::Texture2D* tex, const Vector2& uvMin, const Vector2& uvMax) {
    float ink = 0.0f;
    for (int x = static_cast<int>(uvMin.x * tex->width()); x < static_cast<int>(uvMax.x * tex->width()); ++x) {
      for (int y = static_cast<int>(uvMin.y * tex->height()); y < static_cast<int>(uvMax.y * tex->height()); ++y) {
        ink += tex->GetPixel(x, y).a;
      }
    }
    return ink;
  }

  // One letter per quad: 'x' has an outline, '.' a degenerate quad.
  static std::string Shape(const TextGenerator& gen) {
    std::string out;
    for (size_t q = 0; q < gen.verts().size() / 4; ++q) out += Degenerate(gen.verts(), q) ? '.' : 'x';
    return out;
  }
};

// Quads follow the units: none for spaces, tabs, line feeds and the units of
// matched colour tags; a degenerate one for every other unit without outline.
TEST_F(TextGeneratorTest, QuadsLineUpWithTheUnitsOfTheInput) {
  struct Case {
    std::u16string text;
    bool rich;
    std::string shape;
  } cases[] = {
      {u"ab c", true, "xxx"},
      {u"a\tb\nc", true, "xxx"},
      {u"<color=red>ab</color>c", true, "xxx"},
      {u"<b>a</b>", true, "...x...."},
      {u"<size=30>a</size>", true, "........." "x" "......."},
      {u"<b>a", true, "xxxx"},                      // no partner: text
      {u"<color=red>a", true, "xxxxxxxxxxxx"},      // likewise
      {u"<b>a</b>", false, "xxxxxxxx"},             // rich text off: all text
      {u"a\u2001b", true, "x.x"},                   // the blank placeholder
      {u"a\U0001F600b", true, "xx.x"},              // a pair: its second unit is blank
      {u"a\rb", true, "x.x"},
      {std::u16string(u"a\0b", 3), true, "x.x"},
  };
  for (const Case& c : cases) {
    TextGenerationSettings s = Settings();
    s.richText = c.rich;
    TextGenerator gen;
    ASSERT_TRUE(gen.Populate(c.text, s));
    EXPECT_EQ(gen.characterCount(), static_cast<int>(c.text.size())) << engine::Utf16ToUtf8(c.text);
    EXPECT_EQ(Shape(gen), c.shape) << engine::Utf16ToUtf8(c.text);
  }
}

TEST_F(TextGeneratorTest, QuadsRunTopLeftTopRightBottomRightBottomLeft) {
  TextGenerator gen;
  ASSERT_TRUE(gen.Populate(std::u16string_view(u"H"), Settings()));
  ASSERT_EQ(gen.verts().size(), 4u);
  const auto& v = gen.verts();
  EXPECT_LT(v[0].position.x, v[1].position.x);
  EXPECT_FLOAT_EQ(v[0].position.y, v[1].position.y);
  EXPECT_FLOAT_EQ(v[1].position.x, v[2].position.x);
  EXPECT_GT(v[1].position.y, v[2].position.y);
  EXPECT_FLOAT_EQ(v[2].position.y, v[3].position.y);
  EXPECT_FLOAT_EQ(v[3].position.x, v[0].position.x);
  // Degenerate quads sit at the pen position on the baseline.
  ASSERT_TRUE(gen.Populate(std::u16string_view(u"H\u2001"), Settings()));
  const engine::TextCharInfo& blank = gen.characters()[1];
  EXPECT_FLOAT_EQ(gen.verts()[4].position.x, blank.cursorPos.x);
  EXPECT_FLOAT_EQ(gen.verts()[4].position.y, blank.cursorPos.y);
  EXPECT_NEAR(blank.cursorPos.x, gen.characters()[0].cursorPos.x + gen.characters()[0].charWidth, 0.001f);
}

TEST_F(TextGeneratorTest, TagsApplyColourSizeAndStyle) {
  TextGenerator gen;
  TextGenerationSettings s = Settings();
  s.color = engine::Color(0.0f, 0.0f, 0.0f, 1.0f);
  ASSERT_TRUE(gen.Populate(std::u16string_view(u"a<color=#ff0000>b<color=blue>c</color>d</color>e"), s));
  ASSERT_EQ(gen.verts().size(), 20u);
  const Color32 expected[] = {{0, 0, 0, 255}, {255, 0, 0, 255}, {0, 0, 255, 255}, {255, 0, 0, 255}, {0, 0, 0, 255}};
  for (size_t q = 0; q < 5; ++q) {
    for (size_t k = 0; k < 4; ++k) EXPECT_EQ(gen.verts()[4 * q + k].color, expected[q]) << q;
  }

  // Size: the glyph and its line grow; bold and italic take their faces.
  TextGenerator plain;
  plain.Populate(std::u16string_view(u"H"), Settings());
  const float plainHeight = plain.verts()[0].position.y - plain.verts()[3].position.y;
  gen.Populate(std::u16string_view(u"<size=40>H</size>"), Settings());
  const float bigHeight = gen.verts()[4 * 9].position.y - gen.verts()[4 * 9 + 3].position.y;
  EXPECT_NEAR(bigHeight, 2.0f * plainHeight, 1.5f);
  EXPECT_GT(gen.lines()[0].height, 1.8f * plain.lines()[0].height);

  plain.Populate(std::u16string_view(u"r"), Settings());
  const float plainWidth = plain.characters()[0].charWidth;
  gen.Populate(std::u16string_view(u"<b>r</b>"), Settings());
  EXPECT_GT(gen.characters()[3].charWidth, plainWidth);
  gen.Populate(std::u16string_view(u"<i>r</i>"), Settings());
  EXPECT_NE(gen.verts()[4 * 3].position.x, plain.verts()[0].position.x);  // the slanted face's bearing
  // Tag units take no room: the text after them starts where it would.
  gen.Populate(std::u16string_view(u"<b></b>r"), Settings());
  EXPECT_FLOAT_EQ(gen.characters()[7].cursorPos.x, plain.characters()[0].cursorPos.x);
}

TEST_F(TextGeneratorTest, PlacedCountEndsWithTheLastLineThatFits) {
  TextGenerator probe;
  probe.Populate(std::u16string_view(u"A"), Settings());
  const float line = probe.lines()[0].height;
  TextGenerator gen;
  ASSERT_TRUE(gen.Populate(std::u16string_view(u"one\ntwo\nthree"), Settings(400.0f, line * 2.5f)));
  EXPECT_EQ(gen.characterCount(), 13);
  EXPECT_EQ(gen.characterCountVisible(), 8);  // "one\ntwo\n"
  EXPECT_EQ(gen.visibleLineCount(), 2);
  EXPECT_EQ(gen.lineCount(), 3);
  EXPECT_EQ(gen.verts().size(), 4u * 6);

  // Nothing fits: nothing placed.
  ASSERT_TRUE(gen.Populate(std::u16string_view(u"one"), Settings(400.0f, line * 0.5f)));
  EXPECT_EQ(gen.characterCountVisible(), 0);
  EXPECT_TRUE(gen.verts().empty());
}

TEST_F(TextGeneratorTest, BestFitTakesTheLargestSizeThatFits) {
  TextGenerator gen;
  TextGenerationSettings s = Settings(120.0f, 60.0f);
  s.resizeTextForBestFit = true;
  s.resizeTextMinSize = 8;
  s.resizeTextMaxSize = 60;
  const std::u16string text = u"a few words that wrap";
  ASSERT_TRUE(gen.Populate(text, s));
  const int chosen = gen.fontSizeUsedForBestFit();
  EXPECT_GT(chosen, 8);
  EXPECT_LT(chosen, 60);
  TextGenerationSettings fixed = s;
  fixed.resizeTextForBestFit = false;
  fixed.verticalOverflow = engine::VerticalWrapMode::Overflow;
  TextGenerator check;
  fixed.fontSize = chosen;
  check.Populate(text, fixed);
  EXPECT_LE(check.size().y, 60.0f);
  fixed.fontSize = chosen + 1;
  check.Populate(text, fixed);
  EXPECT_GT(check.size().y, 60.0f);

  // When nothing fits, the minimum.
  s.generationExtents = Vector2(120.0f, 2.0f);
  ASSERT_TRUE(gen.Populate(text, s));
  EXPECT_EQ(gen.fontSizeUsedForBestFit(), 8);
}

TEST_F(TextGeneratorTest, LaysOutInPixelsOfTheScaleFactor) {
  TextGenerator one;
  TextGenerator two;
  TextGenerationSettings s = Settings(100.0f, 50.0f);
  one.Populate(std::u16string_view(u"Scale"), s);
  s.scaleFactor = 2.0f;
  two.Populate(std::u16string_view(u"Scale"), s);
  EXPECT_NEAR(two.size().x, 2.0f * one.size().x, 0.05f * one.size().x);
  EXPECT_NEAR(two.lines()[0].height, 2.0f * one.lines()[0].height, 1.0f);

  // The text divides by its pixels per unit: its mesh is in canvas units.
  engine::Screen::SetResolution(1000, 1000);
  auto parts = ui_test::NewCanvas("Canvas");
  parts.canvas->SetScaleFactor(2.0f);
  engine::RectTransform* rt = ui_test::NewRect("Text", parts.rect, Vector2(100.0f, 50.0f), Vector2::Zero());
  auto* text = rt->gameObject()->AddComponent<engine::Text>();
  text->SetFont(Font::Load("Arial"));
  text->SetFontSize(20);
  text->SetText("Scale");
  engine::VertexHelper vh;
  text->PopulateMesh(vh);
  ASSERT_EQ(vh.currentVertCount(), 20);
  const float meshWidth = vh.vertices()[17].position.x - vh.vertices()[0].position.x;
  const float genWidth = text->cachedTextGenerator().verts()[17].position.x - text->cachedTextGenerator().verts()[0].position.x;
  EXPECT_NEAR(meshWidth, genWidth / 2.0f, 0.001f);
}

TEST_F(TextGeneratorTest, WhatTheFontLacksComesFromTheFallback) {
  Font* arial = Font::Load("Arial");
  struct Case {
    char32_t c;
    bool own;
    bool found;
  } cases[] = {
      {U'A', true, true},
      {U'\u0628', false, true},  // Arabic beh
      {U'\uFE91', false, true},  // its initial form
      {U'\u2001', false, true},  // em quad
      {U'\u2192', true, true},   // an arrow Liberation has
      {U'\u8DF3', false, false},  // no CJK in either
  };
  for (const Case& c : cases) {
    const Font::GlyphMetrics g = arial->GetGlyph(c.c, 20.0f);
    EXPECT_EQ(arial->HasCharacter(c.c), c.own) << static_cast<int>(c.c);
    EXPECT_EQ(g.found, c.found) << static_cast<int>(c.c);
    EXPECT_EQ(g.fallback, !c.own && c.found) << static_cast<int>(c.c);
  }
  // The blank takes a whole em and has no outline.
  const Font::GlyphMetrics quad = arial->GetGlyph(U'\u2001', 20.0f);
  EXPECT_NEAR(quad.advance, 20.0f, 0.5f);
  EXPECT_FALSE(quad.HasOutline());
  EXPECT_TRUE(arial->GetGlyph(U'\u0628', 20.0f).HasOutline());
}

TEST_F(TextGeneratorTest, GlyphsAreRenderedIntoTheFontTexture) {
  Font* font = Font::CreateFromMemory("AtlasFont", [] {
    std::ifstream in("/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }());
  ASSERT_NE(font, nullptr);
  TextGenerationSettings s = Settings();
  s.font = font;
  TextGenerator gen;
  ASSERT_TRUE(gen.Populate(std::u16string_view(u"I\u0628"), s));
  engine::Texture2D* tex = font->texture();
  ASSERT_NE(tex, nullptr);
  EXPECT_EQ(tex->format(), engine::TextureFormat::Alpha8);
  EXPECT_EQ(tex->width(), Font::kAtlasStartSize);
  EXPECT_EQ(font->atlasGlyphCount(), 2);
  EXPECT_GE(tex->uploadCount(), 1);
  // Each quad's texture rectangle holds ink.
  for (size_t q = 0; q < 2; ++q) {
    EXPECT_GT(Ink(tex, gen.verts()[4 * q + 3].uv0, gen.verts()[4 * q + 1].uv0), 2.0f) << q;
  }
  // A glyph asked for again is not rendered again.
  gen.Populate(std::u16string_view(u"II"), s);
  EXPECT_EQ(font->atlasGlyphCount(), 2);
}

TEST_F(TextGeneratorTest, AGrowingTextureTellsEveryLiveTextOfTheFont) {
  Font* font = Font::Load("Arial");
  std::vector<Font*> rebuilt;
  const int listener = Font::textureRebuilt.AddListener([&](Font* f) { rebuilt.push_back(f); });
  auto makeText = [&](const char* name, Font* f) {
    engine::RectTransform* rt = ui_test::NewRect(name, nullptr, Vector2(200.0f, 50.0f), Vector2::Zero());
    auto* t = rt->gameObject()->AddComponent<engine::Text>();
    t->SetFont(f);
    return t;
  };
  engine::Text* a = makeText("A", font);
  engine::Text* b = makeText("B", font);
  engine::Text* other = makeText("Other", Font::Load("Liberation Sans"));
  engine::Text* disabled = makeText("Disabled", font);
  disabled->SetEnabled(false);
  EXPECT_EQ(engine::FontUpdateTracker::TrackedCount(font), 2);

  // Large glyphs fill the first texture quickly.
  std::u16string many;
  for (char16_t c = u'A'; c <= u'Z'; ++c) many.push_back(c);
  for (char16_t c = u'a'; c <= u'z'; ++c) many.push_back(c);
  const int before = font->textureGeneration();
  font->RequestCharactersInTexture(many, 120.0f);
  ASSERT_GT(font->textureGeneration(), before);
  EXPECT_GT(font->texture()->width() * font->texture()->height(), Font::kAtlasStartSize * Font::kAtlasStartSize);
  ASSERT_FALSE(rebuilt.empty());
  EXPECT_EQ(rebuilt.front(), font);
  EXPECT_EQ(a->fontTextureChanges(), static_cast<int>(rebuilt.size()));
  EXPECT_EQ(b->fontTextureChanges(), static_cast<int>(rebuilt.size()));
  EXPECT_EQ(other->fontTextureChanges(), 0);
  EXPECT_EQ(disabled->fontTextureChanges(), 0);

  // After the growth every glyph still reads back from where its rectangle says.
  for (char16_t c : many) {
    engine::Rect uv;
    ASSERT_TRUE(font->GetGlyphUV(c, 120.0f, engine::FontStyle::Normal, uv));
    EXPECT_GT(Ink(font->texture(), uv.Position(), Vector2(uv.XMax(), uv.YMax())), 2.0f) << static_cast<char>(c);
  }
  Font::textureRebuilt.RemoveListener(listener);
}

}  // namespace
