#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/ConfigData.h"
#include "core/CoreFixture.h"
#include "core/GameConfig.h"
#include "engine/Font.h"
#include "engine/GameObject.h"
#include "engine/Utf.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/EventData.h"
#include "engine/ui/RectTransform.h"
#include "ui/TextEx.h"

namespace {

using namespace Lumora::GameFramework;
using engine::Color32;
using engine::Vector2;
using engine::Vector3;

class TextExMeshTest : public testing_support::CoreTest {
 protected:
  TextEx* NewText(float width, float height, const std::string& content = {}) {
    engine::GameObject* go =
        engine::GameObject::Create("Text", nullptr, std::make_unique<engine::RectTransform>(), true);
    auto* rt = static_cast<engine::RectTransform*>(go->transform());
    rt->SetSizeDelta(Vector2(width, height));
    rt->SetPivot(Vector2(0.0f, 1.0f));  // local space: x right from 0, y down from 0
    auto* text = go->AddComponent<TextEx>();
    text->SetFont(engine::Font::Load("Arial"));
    text->SetFontSize(20);
    if (!content.empty()) text->SetText(content);
    return text;
  }
  static float LineHeight() { return engine::Font::Load("Arial")->GetLineMetrics(20.0f).lineHeight; }
  static float Advance(char32_t c) { return engine::Font::Load("Arial")->GetGlyph(c, 20.0f).advance; }

  engine::VertexHelper Mesh(TextEx* text) {
    engine::VertexHelper vh;
    text->PopulateMesh(vh);
    return vh;
  }
  // The screen point of a local point of the text.
  static engine::PointerEventData At(const TextEx* text, Vector2 local) {
    engine::PointerEventData e;
    const Vector3 w = text->rectTransform()->TransformPoint(Vector3(local.x, local.y, 0.0f));
    e.position = Vector2(w.x, w.y);
    return e;
  }
};

TEST_F(TextExMeshTest, AnEllipsisReplacesWhatNoLongerFits) {
  // One word slightly too long for its box: its end breaks onto a line that does not fit.
  const std::string content = "Harborlightsatnight";
  TextEx* probe = NewText(10000.0f, 100.0f, content);
  const float fullWidth = probe->preferredWidth();
  TextEx* text = NewText(fullWidth - 5.0f, LineHeight() * 1.2f);
  text->m_isEllipsis = true;
  text->SetText(content);
  const engine::VertexHelper vh = Mesh(text);

  const float ellipsis = Advance(U'\u2026');
  const float available = (fullWidth - 5.0f) - (ellipsis + 3.0f);
  // The first character whose running sum of advances reaches the available width.
  const auto& gen = text->cachedTextGeneratorForLayout();  // the layout without truncation
  ASSERT_EQ(gen.lineCount(), 2);
  int expected = -1;
  float sum = 0.0f;
  for (int i = 0; i < gen.lines()[0].charCount; ++i) {
    sum += gen.characters()[static_cast<size_t>(i)].charWidth;
    if (sum >= available) {
      expected = i;
      break;
    }
  }
  ASSERT_GT(expected, 0);

  for (int i = 0; i < expected; ++i) EXPECT_GE(text->GetDrawnVertexIndex(i), 0) << i;
  for (int i = expected + 1; i < static_cast<int>(content.size()); ++i) EXPECT_EQ(text->GetDrawnVertexIndex(i), -1) << i;
  const int v = text->GetDrawnVertexIndex(expected);
  ASSERT_GE(v, 0);
  // The ellipsis glyph at the pen position of the character it replaces.
  const engine::Font::GlyphMetrics dots = engine::Font::Load("Arial")->GetGlyph(U'\u2026', 20.0f);
  const float pen = gen.characters()[static_cast<size_t>(expected)].cursorPos.x;
  EXPECT_NEAR(vh.vertices()[static_cast<size_t>(v)].position.x, pen + dots.minX, 0.01f);
  EXPECT_NEAR(vh.vertices()[static_cast<size_t>(v + 1)].position.x, pen + dots.maxX, 0.01f);
  EXPECT_EQ(vh.currentVertCount() / 4 - 1, v / 4);  // drawn last
}

TEST_F(TextExMeshTest, OverflowIsMagentaOnlyInTestBuilds) {
  const std::string content = "one line\nand another that is cut";
  struct Case {
    ReleaseType release;
    bool innerTest;
    bool ignoreOver;
    bool magenta;
  } cases[] = {
      {ReleaseType::TEST, false, false, true},
      {ReleaseType::TEST, false, true, false},
      {ReleaseType::RELEASE, false, false, false},
      {ReleaseType::TEST, true, false, false},
  };
  for (const Case& c : cases) {
    ConfigData::Instance().Release = c.release;
    ConfigData::Instance().IsInnerTest = c.innerTest;
    TextEx* text = NewText(400.0f, LineHeight() * 1.2f);
    text->m_ignoreOver = c.ignoreOver;
    text->SetText(content);
    const engine::VertexHelper vh = Mesh(text);
    ASSERT_EQ(vh.currentVertCount(), 4 * 7);  // "one line" only: cut
    for (const engine::UIVertex& v : vh.vertices()) {
      EXPECT_EQ(v.color, c.magenta ? Color32(255, 0, 255, 255) : Color32(255, 255, 255, 255));
    }
  }
  // A text that fits is never marked.
  ConfigData::Instance().Release = ReleaseType::TEST;
  ConfigData::Instance().IsInnerTest = false;
  TextEx* fits = NewText(400.0f, 200.0f, content);
  const engine::VertexHelper fitting = Mesh(fits);
  for (const engine::UIVertex& v : fitting.vertices()) EXPECT_EQ(v.color, Color32(255, 255, 255, 255));
}

TEST_F(TextExMeshTest, ALinkOverTwoLinesHasTwoBoxesAndUnderlines) {
  TextEx* text = NewText(10000.0f, 200.0f);
  text->supportHyperLink = true;
  text->SetText("go <hyl=far>far\naway</hyl> now");
  const engine::VertexHelper vh = Mesh(text);
  ASSERT_EQ(text->hyperlinks().size(), 1u);
  const TextEx::HyperlinkData& link = text->hyperlinks()[0];
  ASSERT_EQ(link.boxes.size(), 2u);
  const float line = LineHeight();
  // Each box spans its line's glyphs, a line high, from the line's top down.
  EXPECT_NEAR(link.boxes[0].y, -line, 0.01f);
  EXPECT_NEAR(link.boxes[1].y, -2.0f * line, 0.01f);
  EXPECT_NEAR(link.boxes[0].height, line, 0.01f);
  // The link's glyphs in the link colour; the link takes the colour it was drawn in.
  const int v = text->GetDrawnVertexIndex(3);
  EXPECT_EQ(vh.vertices()[static_cast<size_t>(v)].color, Color32(TextEx::HyperLinkColor));
  EXPECT_EQ(Color32(link.col), Color32(TextEx::HyperLinkColor));
  // Two underlines after the glyphs: font size x 0.08 high at each box's bottom.
  const size_t glyphs = 12;  // gofarawaynow
  ASSERT_EQ(vh.vertices().size(), 4 * (glyphs + 2));
  for (size_t k = 0; k < 2; ++k) {
    const auto* q = &vh.vertices()[4 * (glyphs + k)];
    const engine::Rect& box = link.boxes[k];
    EXPECT_NEAR(q[0].position.y - q[3].position.y, 20.0f * 0.08f, 0.001f);
    EXPECT_NEAR(q[3].position.y, box.y, 0.001f);
    EXPECT_NEAR(q[0].position.x, box.x, 0.001f);
    EXPECT_NEAR(q[1].position.x, box.x + box.width, 0.001f);
    EXPECT_EQ(q[0].color, Color32(link.col));
  }
}

TEST_F(TextExMeshTest, ABoxHitsOnItsLeftAndBottomEdgesOnly) {
  TextEx* text = NewText(10000.0f, 200.0f);
  text->supportHyperLink = true;
  text->SetText("see <hyl=P>this</hyl>");
  Mesh(text);
  ASSERT_EQ(text->hyperlinks()[0].boxes.size(), 1u);
  const engine::Rect box = text->hyperlinks()[0].boxes[0];
  struct Case {
    Vector2 point;
    bool hit;
  } cases[] = {
      {Vector2(box.x, box.y + box.height / 2), true},                 // left edge
      {Vector2(box.x + box.width / 2, box.y), true},                  // bottom edge
      {Vector2(box.x + box.width, box.y + box.height / 2), false},    // right edge
      {Vector2(box.x + box.width / 2, box.y + box.height), false},    // top edge
      {Vector2(box.x + box.width / 2, box.y + box.height / 2), true},
      {Vector2(box.x - 1.0f, box.y + 1.0f), false},
  };
  for (const Case& c : cases) {
    std::string param = "unchanged";
    EXPECT_EQ(text->IsClickHyperlink(At(text, c.point), param), c.hit) << c.point.x << "," << c.point.y;
    EXPECT_EQ(param, c.hit ? "P" : "");
  }
  std::string param;
  Vector2 center;
  Vector2 size;
  ASSERT_TRUE(text->IsClickHyperlinkEx(At(text, box.Center()), true, param, center, size));
  const Vector3 world = text->rectTransform()->TransformPoint(Vector3(box.Center().x, box.Center().y, 0.0f));
  EXPECT_NEAR(center.x, world.x, 0.001f);
  EXPECT_NEAR(center.y, world.y, 0.001f);
  EXPECT_EQ(size, box.Size());
}

TEST_F(TextExMeshTest, TagsBeforeALinkLeaveItsBoxOnItsOwnCharacters) {
  TextEx* text = NewText(10000.0f, 200.0f);
  text->supportHyperLink = true;
  text->SetText("<b>bold</b> <size=30>big</size> <hyl=P>link</hyl>");
  const engine::VertexHelper vh = Mesh(text);
  const TextEx::HyperlinkData& link = text->hyperlinks()[0];
  ASSERT_EQ(link.boxes.size(), 1u);
  const auto& shown = text->shownText();
  EXPECT_EQ(shown.substr(static_cast<size_t>(link.startIndex), 4), u"link");
  const auto& v = vh.vertices();
  const size_t first = static_cast<size_t>(text->GetDrawnVertexIndex(link.startIndex));
  const size_t last = static_cast<size_t>(text->GetDrawnVertexIndex(link.endIndex - 1));
  EXPECT_NEAR(link.boxes[0].x, std::min(v[first].position.x, v[first + 3].position.x), 0.001f);
  EXPECT_NEAR(link.boxes[0].x + link.boxes[0].width, v[last + 1].position.x, 0.001f);
  // Only the link's glyphs are in the link colour.
  for (int i = 0; i < static_cast<int>(shown.size()); ++i) {
    const int q = text->GetDrawnVertexIndex(i);
    if (q < 0) continue;
    const bool linked = i >= link.startIndex && i < link.endIndex;
    EXPECT_EQ(v[static_cast<size_t>(q)].color == Color32(TextEx::HyperLinkColor), linked) << i;
  }
}

TEST_F(TextExMeshTest, AStrikeBandLiesBetween42And58PercentOfTheFontSize) {
  TextEx* text = NewText(10000.0f, 200.0f);
  text->supportStrikeThrough = true;
  text->SetColor(engine::Color(0.5f, 0.5f, 0.5f, 1.0f));
  text->SetText("a <strikethrough=1>struck</strikethrough> word");
  const engine::VertexHelper vh = Mesh(text);
  ASSERT_EQ(text->strikeThroughs().size(), 1u);
  ASSERT_EQ(text->strikeThroughs()[0].boxes.size(), 1u);
  const engine::Rect box = text->strikeThroughs()[0].boxes[0];
  const auto* q = &vh.vertices()[vh.vertices().size() - 4];
  EXPECT_NEAR(q[0].position.y, box.y + 20.0f * 0.58f, 0.001f);
  EXPECT_NEAR(q[3].position.y, box.y + 20.0f * 0.42f, 0.001f);
  EXPECT_NEAR(q[1].position.x - q[0].position.x, box.width, 0.001f);
  EXPECT_EQ(q[0].color, Color32(text->color()));
}

TEST_F(TextExMeshTest, ALinkCutAwayHasOneEmptyBoxThatNothingHits) {
  TextEx* text = NewText(400.0f, LineHeight() * 1.2f);
  text->supportHyperLink = true;
  text->m_ignoreOver = true;
  text->SetText("first line\n<hyl=gone>second</hyl>");
  Mesh(text);
  const TextEx::HyperlinkData& link = text->hyperlinks()[0];
  ASSERT_EQ(link.boxes.size(), 1u);
  EXPECT_EQ(link.boxes[0].width, 0.0f);
  EXPECT_EQ(link.boxes[0].x, 0.0f);
  std::string param;
  EXPECT_FALSE(text->IsClickHyperlink(At(text, Vector2(0.0f, link.boxes[0].y + 1.0f)), param));
  EXPECT_EQ(param, "");
}

TEST_F(TextExMeshTest, WrappedRightToLeftLinesReadFromTheFirstLine) {
  GameConfig::Language = "arab";
  // Words of one letter form each (shaping keeps isolated letters), so the
  // re-wrap and the generator's wrap agree on the count.
  const std::string paragraph =
      "\u0627\u0628\u0629 \u062A\u062B\u062C \u062D\u062E\u062F \u0630\u0631\u0632 \u0633\u0634\u0635 "
      "\u0636\u0637\u0638 \u0639\u063A\u0641 \u0642\u0643\u0644";
  TextEx* probe = NewText(10000.0f, 200.0f, paragraph);
  const float full = probe->preferredWidth();
  TextEx* text = NewText(full / 2.6f, 400.0f);
  text->SetText(paragraph);
  ASSERT_TRUE(text->m_isArabic);
  const engine::VertexHelper vh = Mesh(text);
  const auto& gen = text->cachedTextGenerator();
  ASSERT_EQ(gen.visibleLineCount(), 3);
  // The shaped text stands reversed: its last unit starts the reading and is
  // drawn on the first line, its first unit ends it on the last line.
  const auto& shown = text->shownText();
  const int n = static_cast<int>(shown.size());
  const int top = text->GetDrawnVertexIndex(n - 1);
  const int bottom = text->GetDrawnVertexIndex(0);
  ASSERT_GE(top, 0);
  ASSERT_GE(bottom, 0);
  const float line = LineHeight();
  EXPECT_GT(vh.vertices()[static_cast<size_t>(top)].position.y, -line);
  EXPECT_LT(vh.vertices()[static_cast<size_t>(bottom)].position.y, -2.0f * line);
  EXPECT_FALSE(m_log.Contains("倒置行数大于原行数"));
  // Without the re-wrap (m_isSet) the generator's order stands: index 0 on top.
  text->m_isSet = true;
  const engine::VertexHelper plain = Mesh(text);
  EXPECT_GT(plain.vertices()[static_cast<size_t>(text->GetDrawnVertexIndex(0))].position.y, -line);
}

TEST_F(TextExMeshTest, AReWrapLongerThanTheGeneratorsIsLoggedAndGoesOn) {
  GameConfig::Language = "arab";
  // Eight letters of one width in a box that holds four only by the
  // generator's rounding slack: the generator makes two lines, the exact
  // re-wrap three; the third continues downward by the line height.
  const float alef = Advance(U'\u05D0');
  ASSERT_GT(alef, 0.0f);
  TextEx* text = NewText(4.0f * alef - 0.0005f, 400.0f);
  text->SetText("\u05D0\u05D0\u05D0\u05D0\u05D0\u05D0\u05D0\u05D0");
  const engine::VertexHelper vh = Mesh(text);
  ASSERT_EQ(text->cachedTextGenerator().visibleLineCount(), 2);
  EXPECT_TRUE(m_log.Contains("---倒置行数大于原行数 startLine = 0, lineNub = 2, rlineNub = 3"));
  EXPECT_EQ(vh.currentVertCount(), 4 * 8);  // every letter is still drawn
  const float line = LineHeight();
  EXPECT_LT(vh.vertices()[static_cast<size_t>(text->GetDrawnVertexIndex(0))].position.y, -2.0f * line);
}

TEST_F(TextExMeshTest, TheCanvasUpdateRebuildsTheTextAfterItsFontTextureGrows) {
  TextEx* text = NewText(400.0f, 100.0f, "Atlas");
  engine::CanvasUpdateRegistry::PerformUpdate();
  engine::CanvasRenderer* renderer = text->canvasRenderer();
  const int before = renderer->meshUpdateCount();
  EXPECT_EQ(renderer->vertexCount(), 20);
  // Enough large glyphs to grow the font's texture.
  std::u16string many;
  for (char16_t c = u'!'; c < u'~'; ++c) many.push_back(c);
  const int generation = text->font()->textureGeneration();
  text->font()->RequestCharactersInTexture(many, 150.0f);
  ASSERT_GT(text->font()->textureGeneration(), generation);
  engine::CanvasUpdateRegistry::PerformUpdate();
  EXPECT_EQ(renderer->meshUpdateCount(), before + 1);
  EXPECT_EQ(renderer->GetTexture(), text->font()->texture());
}

}  // namespace
