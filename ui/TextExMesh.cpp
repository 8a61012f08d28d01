// The text control's mesh: the generator's quads for the shown text, hidden
// characters skipped, link characters recoloured, overflow cut with an
// ellipsis or marked magenta in test builds, wrapped right-to-left lines put
// back into reading order; then the emoji overlay, link boxes with their
// underlines and strike-through bands. Index: the two line lists, overflow,
// re-wrapping, the quad walk, boxes and their bands.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "core/ConfigData.h"
#include "engine/Log.h"
#include "engine/StringFormat.h"
#include "engine/ui/RectTransform.h"
#include "ui/EmojiImage.h"
#include "ui/TextEx.h"

namespace Lumora::GameFramework {

namespace {

using engine::Color32;
using engine::TextGenerator;
using engine::UIVertex;
using engine::Vector2;
using engine::Vector3;

// Plain magenta, put on every glyph of overflowing text when marking is on; link glyphs turn
// magenta too, since it is assigned after the link colour.
constexpr Color32 kMagenta{255, 0, 255, 255};

// Shared by every text control, rebuilt by each mesh build.
// Lines to re-wrap: { first index, last index, first generator line, generator lines }.
std::vector<std::array<int, 4>>& LinesToWrap() {
  // One static list serves all controls, so its contents count only until the next mesh build
  // clears them, and two builds must not run at the same time.
  static std::vector<std::array<int, 4>> lines;
  return lines;
}
// Re-wrapped lines in the order made: { low, high, width } or { low, high, words, spaces }.
std::vector<std::vector<float>>& WrappedLines() {
  // Indices are stored as floats beside the widths and cast back when the lines are placed; a
  // float holds whole numbers exactly up to 16,777,216.
  static std::vector<std::vector<float>> lines;
  return lines;
}

// The units of generator line k: start up to the next line's start, its line
// feed left out.
std::pair<int, int> LineRange(const TextGenerator& gen, int k, int textLength) {
  // k must be an existing line, as it is not checked. The end is exclusive and clamped to the
  // text, and it never falls below start, so a line without units gives an empty range.
  const auto& lines = gen.lines();
  const int start = lines[static_cast<size_t>(k)].startCharIdx;
  int end = static_cast<size_t>(k + 1) < lines.size() ? lines[static_cast<size_t>(k + 1)].startCharIdx
                                                      : std::min(textLength, gen.characterCount());
  end = std::max(start, std::min(end, textLength));
  return {start, end};
}

// The generator line of a character (by its unit).
int LineOf(const TextGenerator& gen, int index) {
  // Out-of-range indices give -1, which compares as above any ellipsis line, so such a glyph is
  // not dropped by the line test in the quad walk.
  if (index < 0 || index >= gen.characterCount()) return -1;
  return gen.characters()[static_cast<size_t>(index)].line;
}

}  // namespace

// Works in generator pixels until the quads are written, then multiplies by unitsPerPixel; boxes,
// bands and emoji are in the control's units. The order matters: the ellipsis choice selects the
// generator, re-wrapping computes moves for that generator, the quad walk applies them and fills
// m_charToQuad, and emoji and boxes then read the finished vertices through that map.
void TextEx::OnPopulateMesh(engine::VertexHelper& vh) {
  vh.Clear();
  engine::Font* f = font();
  if (!f) return;
  const engine::Vector2 extents = RectSize();
  const engine::TextGenerationSettings settings = GetGenerationSettings(extents);
  // This layout is only read here, so it must already hold m_shown for the present settings.
  const TextGenerator& laid = cachedTextGenerator();
  // The quad walk turns glyph numbers into text indices, so the maps have to belong to exactly the
  // string being drawn.
  if (m_shown != m_check) RebuildMaps(m_shown);
  // Every index starts as not drawn. Hidden, cut off or skipped characters keep -1, and emoji and
  // boxes pass over them.
  m_charToQuad.assign(m_shown.size(), -1);
  const int textLength = static_cast<int>(m_shown.size());
  const float ppu = pixelsPerUnit();
  const float unitsPerPixel = 1.0f / ppu;
  const bool rtl = !m_isSet && m_isArabic && UseRTL();

  // Overflow: an ellipsis, or in test builds magenta.
  const TextGenerator* gen = &laid;
  bool ellipsis = false;
  bool markOverflow = false;
  int ellipsisLine = -1;
  int ellipsisPos = -1;
  std::array<UIVertex, 4> ellipsisQuad{};
  float ellipsisAdvance = 0.0f;
  Vector2 ellipsisPen;
  // The generator placed fewer units than the text has, so part of it does not fit the rectangle.
  const bool overflow = laid.characterCountVisible() < textLength;
  if (overflow && m_isEllipsis) {
    m_tempGenerator.Populate(std::u16string_view(u"\u2026"), settings);
    // Without a placed line there is no position to anchor the ellipsis to, and the text is then
    // drawn as laid out.
    const bool placed = laid.visibleLineCount() > 0 && laid.characterCountVisible() > 0;
    if (placed && m_tempGenerator.visibleLineCount() > 0 && m_tempGenerator.characterCountVisible() > 0 &&
        m_tempGenerator.verts().size() >= 4) {
      for (size_t k = 0; k < 4; ++k) ellipsisQuad[k] = m_tempGenerator.verts()[k];
      ellipsisAdvance = m_tempGenerator.characters()[0].charWidth;
      ellipsisPen = m_tempGenerator.characters()[0].cursorPos;
      engine::TextGenerationSettings all = settings;
      // A second layout without the height limit supplies the characters that the first one cut.
      // It replaces the first only if it really shows more; otherwise the cut layout is drawn
      // without an ellipsis.
      all.verticalOverflow = engine::VerticalWrapMode::Overflow;
      TextGenerator& full = cachedTextGeneratorForLayout();
      full.Populate(std::u16string_view(m_shown), all);
      if (full.characterCountVisible() > laid.characterCountVisible()) {
        ellipsis = true;
        gen = &full;
        ellipsisLine = laid.visibleLineCount() - 1;
        // Room left on the last visible line, in pixels, after the ellipsis and a margin of 3.
        // With a width of 200, a scale of 1 and an ellipsis of 20 it is 177; glyphs of 30 add up
        // to 180 at the sixth, so the ellipsis takes the place of the sixth and five remain.
        const float available = extents.x * ppu - (ellipsisAdvance + 3.0f);
        const auto [start, end] = LineRange(full, ellipsisLine, textLength);
        const auto& chars = full.characters();
        float sum = 0.0f;
        if (!rtl) {
          // Default when the whole line fits into the available width: the ellipsis replaces the
          // line's last unit.
          ellipsisPos = end - 1;
          for (int i = start; i < end; ++i) {
            sum += chars[static_cast<size_t>(i)].charWidth;
            if (sum >= available) {
              ellipsisPos = i;
              break;
            }
          }
        } else {
          // Right-to-left text is cut at its low indices, so the sum runs from the end of the line
          // downwards and the default is the line's first unit.
          ellipsisPos = start;
          for (int i = end - 1; i >= start; --i) {
            sum += chars[static_cast<size_t>(i)].charWidth;
            if (sum >= available) {
              ellipsisPos = i;
              break;
            }
          }
        }
      }
    }
  } else if (overflow) {
    // Reached only when the control has no ellipsis setting, so a control that asks for an
    // ellipsis is never marked, even if none could be placed.
    const ConfigData& config = ConfigData::Instance();
    markOverflow = config.Release != ReleaseType::RELEASE && !config.IsInnerTest;
  }

  const std::vector<UIVertex>& verts = gen->verts();
  if (verts.empty()) return;
  // Computed once from the first vertex and added to every glyph in pixels, so the text shifts as
  // a whole and its spacing stays the same.
  const Vector2 offset = RoundingOffset(Vector2(verts[0].position.x, verts[0].position.y));
  const auto& chars = gen->characters();
  const auto& genLines = gen->lines();
  // With an ellipsis the generator also holds the lines below the cut; they are left out of
  // re-wrapping and of the line search for boxes.
  const int genLineCount = ellipsis ? ellipsisLine + 1 : gen->visibleLineCount();

  // Which lines to re-wrap, and their visual lines.
  // Moves of re-wrapped characters (pixels); empty when nothing is re-wrapped.
  std::vector<float> moveX;
  std::vector<float> moveY;
  const auto move = [&](const std::vector<float>& m, int index) {
    return m.empty() ? 0.0f : m[static_cast<size_t>(index)];
  };
  auto& toWrap = LinesToWrap();
  auto& wrapped = WrappedLines();
  // Cleared before any test, because the lists still hold the lines of whichever control was built
  // last.
  toWrap.clear();
  wrapped.clear();
  if (rtl && settings.horizontalOverflow != engine::HorizontalWrapMode::Overflow && genLineCount >= 2) {
    // More generator lines than source lines means that at least one was wrapped. "ab", a line
    // feed and "cd" make two source lines; three generator lines show that one of them was split.
    int sourceLines = 1;
    for (char16_t c : m_shown) sourceLines += c == u'\n';
    if (genLineCount > sourceLines) {
      int g = 0;
      int source = 0;
      int start = 0;
      const int placedEnd = ellipsis ? LineRange(*gen, ellipsisLine, textLength).second : gen->characterCountVisible();
      while (start <= textLength && g < genLineCount) {
        int last = start;
        while (last < textLength && m_shown[static_cast<size_t>(last)] != u'\n') ++last;
        // A source line that runs past the placed text is not re-wrapped, and neither is anything
        // after it, since its units do not all have a position.
        if (last > placedEnd) break;
        // Generator lines that start before the next source line belong to this one. For the last
        // source line this is textLength + 1, so all remaining lines count.
        const int nextStart = last + 1;
        int count = 1;
        while (g + count < genLineCount && genLines[static_cast<size_t>(g + count)].startCharIdx < nextStart) ++count;
        if (count > 1) {
          // A source line missing from the dictionary counts as right-to-left; only an entry of
          // false keeps the generator's wrapping.
          auto it = m_rtlLineDic.find(source);
          if (it == m_rtlLineDic.end() || it->second) toWrap.push_back({start, last, g, count});
        }
        g += count;
        ++source;
        if (last >= textLength) break;
        start = nextStart;
      }
    }
  }
  const float limit = extents.x * ppu;
  // The anchor's remainder by 3 gives the horizontal alignment: 0 left, 1 centre, 2 right.
  const int column = static_cast<int>(settings.textAnchor) % 3;
  if (!toWrap.empty()) {
    moveX.assign(static_cast<size_t>(textLength), 0.0f);
    moveY.assign(static_cast<size_t>(textLength), 0.0f);
  }
  for (const auto& line : toWrap) {
    // Fills visual lines greedily from the last index down, because the reading start of the
    // shaped text is at its end. lineWidth holds finished words with the gaps between them, spaces
    // the gap after them, word the word being gathered. Take "ccc bbb aaa" with 10 per unit and a
    // limit of 100: at index 0 the sum is 10 + 70 + 20 + 10 = 110, so indices 3 to 10 become a
    // line of width 70 and "ccc" starts the next with 30.
    const int first = line[0];
    const int lastIndex = std::min(line[1], textLength) - 1;  // the line feed stays out
    const size_t madeBefore = wrapped.size();
    float lineWidth = 0.0f;
    float spaces = 0.0f;
    float word = 0.0f;
    int lineBegin = lastIndex;
    int lastSpace = -1;
    for (int i = lastIndex; i >= first; --i) {
      const float adv = chars[static_cast<size_t>(i)].charWidth;
      // Units without width stay inside the line's index range but cannot cause a break.
      if (adv <= 0.0f) continue;
      if (IsSpace(m_shown[static_cast<size_t>(i)])) {
        if (lineWidth == 0.0f && word == 0.0f) {
          lastSpace = i;  // spaces at the start of a visual line take no room
        } else {
          // A space ends the word: the earlier gap and the word join the line, and this space
          // opens a new gap. Further spaces in a row only widen that gap.
          lineWidth += spaces + word;
          spaces = word > 0.0f ? adv : spaces + adv;
          word = 0.0f;
          lastSpace = i;
        }
        continue;
      }
      if (spaces + lineWidth + word + adv <= limit) {
        word += adv;
        continue;
      }
      // Break at the last gap. The word gathered so far moves on whole to the next line, which is
      // why word is kept while the other sums are reset.
      if (lineWidth > 0.0f) {
        wrapped.push_back({static_cast<float>(lastSpace), static_cast<float>(lineBegin), lineWidth, spaces});
        lineBegin = lastSpace - 1;
        lineWidth = 0.0f;
        spaces = 0.0f;
        word += adv;
      } else if (word == 0.0f) {
        // A single unit wider than the limit gets a line of its own; without this case the line
        // would be empty and the walk would make no progress on it.
        wrapped.push_back({static_cast<float>(i), static_cast<float>(lineBegin), adv});
        lineBegin = i - 1;
      } else {
        // One word alone exceeds the limit, so it is split here and the current unit opens the
        // next line.
        wrapped.push_back({static_cast<float>(i + 1), static_cast<float>(lineBegin), word});
        lineBegin = i;
        word = adv;
      }
    }
    // Whatever has not been closed forms the last line. Nothing is left when a lone wide unit at
    // first has already taken its own line.
    if (lineBegin >= first) wrapped.push_back({static_cast<float>(first), static_cast<float>(lineBegin), spaces + lineWidth + word});
    // The list collects the lines of every re-wrapped source line, so madeBefore marks where this
    // one's begin.
    const int made = static_cast<int>(wrapped.size() - madeBefore);
    if (made > line[3]) {
      engine::Debug::LogWarning(engine::StringFormat(
          "---倒置行数大于原行数 startLine = {0}, lineNub = {1}, rlineNub = {2}", line[2], line[3], made));
    }
    // The k-th visual line takes the place of the k-th generator line.
    for (int k = 0; k < made; ++k) {
      const std::vector<float>& r = wrapped[madeBefore + static_cast<size_t>(k)];
      const int low = static_cast<int>(r[0]);
      const int high = static_cast<int>(r[1]);
      const float width = r[2];  // trailing spaces take no room
      const int target = line[2] + std::min(k, line[3] - 1);
      const int beyond = std::max(0, k - (line[3] - 1));
      const auto [ts, te] = LineRange(*gen, target, textLength);
      if (ts >= te) continue;
      // The right edge is taken from the last unit that is neither a space nor a line feed, so
      // that trailing blanks do not shift right-aligned or centred lines.
      int inkEnd = te - 1;
      while (inkEnd > ts && (IsSpace(m_shown[static_cast<size_t>(inkEnd)]) || m_shown[static_cast<size_t>(inkEnd)] == u'\n')) {
        --inkEnd;
      }
      const float firstX = chars[static_cast<size_t>(ts)].cursorPos.x;
      const float rightX = chars[static_cast<size_t>(inkEnd)].cursorPos.x + chars[static_cast<size_t>(inkEnd)].charWidth;
      const float lineStep = genLines[0].height * settings.lineSpacing;
      const float baseline = chars[static_cast<size_t>(ts)].cursorPos.y - static_cast<float>(beyond) * lineStep;
      // Keeps the alignment of the generator line being replaced. With edges at 10 and 90 and a
      // width of 60, x starts at 10 for left, 30 for right and 20 for centre.
      float x = column == 0 ? firstX : column == 2 ? rightX - width : (firstX + rightX) * 0.5f - width * 0.5f;
      for (int i = low; i <= high && i < textLength; ++i) {
        // Stored as a difference from the generator's position, so the same move serves the
        // glyph's quad and an ellipsis put in its place.
        moveX[static_cast<size_t>(i)] = x - chars[static_cast<size_t>(i)].cursorPos.x;
        moveY[static_cast<size_t>(i)] = baseline - chars[static_cast<size_t>(i)].cursorPos.y;
        if (!IsSpace(m_shown[static_cast<size_t>(i)]) || i != high) x += chars[static_cast<size_t>(i)].charWidth;
      }
      // The visual line on the ellipsis line decides where the ellipsis goes.
      if (ellipsis && target == ellipsisLine) {
        float sum = 0.0f;
        // Counts from the line's low end until the ellipsis has enough room. With an advance of 20
        // and glyphs of 8 the sums are 8, 16 and 24, so the position is low + 2; a line that is
        // too short gives high.
        ellipsisPos = high;
        for (int i = low; i <= high; ++i) {
          sum += chars[static_cast<size_t>(i)].charWidth;
          if (sum >= ellipsisAdvance) {
            ellipsisPos = i;
            break;
          }
        }
      }
    }
  }

  // The quads.
  std::vector<unsigned char> linked(static_cast<size_t>(textLength), 0);
  if (supportHyperLink) {
    for (const HyperlinkData& link : m_hyperlinks) {
      for (int i = std::max(link.startIndex, 0); i < std::min(link.endIndex, textLength); ++i) linked[static_cast<size_t>(i)] = 1;
    }
  }
  vh.ReserveQuads(static_cast<int>(verts.size() / 4) + 2 * static_cast<int>(m_hyperlinks.size() + m_strikes.size()));
  bool ellipsisDrawn = false;
  const Color32 linkColor = HyperLinkColor;
  const bool marking = markOverflow && !m_ignoreOver;
  const auto addQuad = [&](const std::array<UIVertex, 4>& quad, int index) {
    const int start = vh.currentVertCount();
    for (const UIVertex& v : quad) vh.AddVert(v);
    vh.AddTriangle(start, start + 1, start + 2);
    vh.AddTriangle(start + 2, start + 3, start);
    // Registers the ellipsis under the index it replaces, so a link or strike-through box covering
    // that index includes it.
    if (index >= 0 && index < textLength) m_charToQuad[static_cast<size_t>(index)] = start / 4;
  };
  const auto emitEllipsis = [&] {
    // Many cut glyphs ask for the ellipsis, but only the first request draws it.
    if (ellipsisDrawn || ellipsisPos < 0 || ellipsisPos >= textLength) return;
    ellipsisDrawn = true;
    const engine::TextCharInfo& at = chars[static_cast<size_t>(ellipsisPos)];
    // Shifts the ellipsis from its own pen position to that of the replaced character, including
    // any re-wrap move.
    const float dx = at.cursorPos.x + move(moveX, ellipsisPos) - ellipsisPen.x;
    const float dy = at.cursorPos.y + move(moveY, ellipsisPos) - ellipsisPen.y;
    std::array<UIVertex, 4> quad = ellipsisQuad;
    for (UIVertex& v : quad) {
      v.position.x = (v.position.x + dx + offset.x) * unitsPerPixel;
      v.position.y = (v.position.y + dy + offset.y) * unitsPerPixel;
      if (linked[static_cast<size_t>(ellipsisPos)]) v.color = HyperLinkColor;
    }
    addQuad(quad, ellipsisPos);
  };
  const size_t glyphs = m_glyphToChar.size();
  for (size_t q = 0; q + 3 < verts.size(); q += 4) {
    // Quads beyond the glyph map, or mapped to no shown index, are dropped.
    const int index = q / 4 < glyphs ? m_glyphToChar[q / 4] : -1;
    if (index < 0 || index >= textLength) continue;
    if (ellipsis) {
      const int line = LineOf(*gen, index);
      if (line > ellipsisLine) continue;
      if (line == ellipsisLine && (rtl ? index <= ellipsisPos : index >= ellipsisPos)) {
        emitEllipsis();
        continue;
      }
    }
    const bool isLink = linked[static_cast<size_t>(index)] != 0;
    const float dx = move(moveX, index) + offset.x;
    const float dy = move(moveY, index) + offset.y;
    const int start = vh.currentVertCount();
    for (size_t k = 0; k < 4; ++k) {
      UIVertex v = verts[q + k];
      v.position.x = (v.position.x + dx) * unitsPerPixel;
      v.position.y = (v.position.y + dy) * unitsPerPixel;
      if (isLink) v.color = linkColor;
      if (marking) v.color = kMagenta;
      vh.AddVert(v);
    }
    vh.AddTriangle(start, start + 1, start + 2);
    vh.AddTriangle(start + 2, start + 3, start);
    m_charToQuad[static_cast<size_t>(index)] = start / 4;
  }
  // Covers the case where no quad on that line reached the cut, for example when the replaced unit
  // has no quad of its own.
  if (ellipsis) emitEllipsis();

  const std::vector<UIVertex>& drawn = vh.vertices();
  // Emoji over their placeholders.
  if (m_supportEmoji && !m_emojis.empty() && m_emjImg) {
    // The overlay is prepared for all emoji, though those whose placeholder was not drawn are then
    // skipped.
    m_emjImg->Init(fontSize(), static_cast<int>(m_emojis.size()));
    for (const EmojiData& e : m_emojis) {
      const int v = GetDrawnVertexIndex(e.pos);
      if (v < 0 || v + 3 >= static_cast<int>(drawn.size())) continue;
      // The emoji is anchored midway between the second and third corners of its placeholder's
      // quad.
      const Vector3 a = drawn[static_cast<size_t>(v + 1)].position;
      const Vector3 b = drawn[static_cast<size_t>(v + 2)].position;
      m_emjImg->AddEmoji({Vector3((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, (a.z + b.z) * 0.5f), e.emj});
    }
  }

  // Boxes over ranges of drawn glyphs, one per line they cover.
  const float lineHeight = genLines.empty() ? 0.0f : genLines[0].height * unitsPerPixel;
  const auto lineOfMiddle = [&](float middle) {
    int found = 0;
    for (int k = 0; k < static_cast<int>(genLines.size()) && k < std::max(genLineCount, 1); ++k) {
      if (genLines[static_cast<size_t>(k)].topY * unitsPerPixel >= middle) found = k;
    }
    return found;
  };
  // Reads finished vertices, so re-wrapped glyphs are boxed where they are drawn. A box grows
  // while glyph middles stay within its line's height and is closed when one leaves it. With a top
  // of 0 and a height of 30, a middle of -15 extends the box and one of -45 starts another. All
  // boxes use the first line's height.
  const auto buildBoxes = [&](int startIndex, int endIndex, std::vector<engine::Rect>& boxes, Color32* col) {
    boxes.clear();
    const int end = std::min(endIndex, gen->characterCount());
    bool open = false;
    int line = 0;
    float xMin = 0.0f;
    float xMax = 0.0f;
    const auto close = [&] {
      if (!open) return;
      const float top = genLines[static_cast<size_t>(line)].topY * unitsPerPixel;
      boxes.push_back(engine::Rect(xMin, top - lineHeight, xMax - xMin, lineHeight));
      open = false;
    };
    for (int i = std::max(startIndex, 0); i < end; ++i) {
      const int v = GetDrawnVertexIndex(i);
      if (v < 0 || v + 3 >= static_cast<int>(drawn.size())) continue;
      const Vector3& p0 = drawn[static_cast<size_t>(v)].position;
      const Vector3& p2 = drawn[static_cast<size_t>(v + 2)].position;
      const float w = std::fabs(p0.x - p2.x);
      const float h = std::fabs(p0.y - p2.y);
      const float middle = (p0.y + p2.y) * 0.5f;
      if (!open) {
        if (w <= 1.0f) continue;
        // Only the range's first usable glyph sets the colour, which makes the underline match the
        // text as drawn; if there is none, the caller's colour stays.
        if (col && boxes.empty()) *col = drawn[static_cast<size_t>(v)].color;
        line = lineOfMiddle(middle);
        xMin = std::min(p0.x, p2.x);
        xMax = std::max(p0.x, p2.x);
        open = true;
        continue;
      }
      // Quads at most one unit wide or high are ignored, so they neither stretch the box nor start
      // a new line.
      if (w <= 1.0f || h <= 1.0f) continue;
      const float top = genLines[static_cast<size_t>(line)].topY * unitsPerPixel;
      if (middle < top - lineHeight || middle > top) {
        close();
        line = lineOfMiddle(middle);
        xMin = std::min(p0.x, p2.x);
        xMax = std::max(p0.x, p2.x);
        open = true;
        continue;
      }
      xMin = std::min(xMin, std::min(p0.x, p2.x));
      xMax = std::max(xMax, std::max(p0.x, p2.x));
    }
    close();
    if (boxes.empty() && !genLines.empty()) {
      // Nothing of it is drawn: one empty box that no click hits.
      boxes.push_back(engine::Rect(0.0f, genLines[0].topY * unitsPerPixel - lineHeight, 0.0f, lineHeight));
    }
  };
  // bottom and top are measured upwards from the box's lower edge. All four corners share one uv,
  // so the band is filled from a single point of the font texture.
  const auto band = [&](const engine::Rect& box, float bottom, float top, Color32 color, Vector2 uv) {
    const int start = vh.currentVertCount();
    vh.AddVert(Vector3(box.x, box.y + top, 0.0f), color, uv);
    vh.AddVert(Vector3(box.x + box.width, box.y + top, 0.0f), color, uv);
    vh.AddVert(Vector3(box.x + box.width, box.y + bottom, 0.0f), color, uv);
    vh.AddVert(Vector3(box.x, box.y + bottom, 0.0f), color, uv);
    vh.AddTriangle(start, start + 1, start + 2);
    vh.AddTriangle(start + 2, start + 3, start);
  };
  const auto glyphUv = [&](std::u16string_view glyph, Vector2& uv) {
    // Replaces the contents of m_tempGenerator, so anything needed from the ellipsis layout must
    // have been read before.
    m_tempGenerator.Populate(glyph, settings);
    const auto& g = m_tempGenerator.verts();
    if (g.size() < 4) return false;
    // The mean of the four corners is the middle of the glyph, which lies on its ink for a dash or
    // an underscore.
    uv = (g[0].uv0 + g[1].uv0 + g[2].uv0 + g[3].uv0) * 0.25f;
    return true;
  };
  const float fs = static_cast<float>(fontSize());
  if (supportHyperLink && !m_hyperlinks.empty()) {
    for (HyperlinkData& link : m_hyperlinks) {
      Color32 col = link.col;
      buildBoxes(link.startIndex, link.endIndex, link.boxes, &col);
      link.col = col;
    }
    Vector2 uv;
    // If the font yields no quad for the glyph, only the bands are missing; the boxes are already
    // built and still take clicks.
    if (glyphUv(u"_", uv)) {
      for (const HyperlinkData& link : m_hyperlinks) {
        // The underline is 0.08 of the font size high, from the bottom of the box: 4 units at size
        // 50.
        for (const engine::Rect& box : link.boxes) band(box, 0.0f, fs * 0.08f, link.col, uv);
      }
    }
  }
  if (supportStrikeThrough && !m_strikes.empty()) {
    for (StrikeThroughData& strike : m_strikes) buildBoxes(strike.startIndex, strike.endIndex, strike.boxes, nullptr);
    Vector2 uv;
    if (glyphUv(u"\u2014", uv)) {
      // The strike uses the control's own colour, not that of the glyphs it crosses.
      const Color32 c = color();
      for (const StrikeThroughData& strike : m_strikes) {
        // At font size 50 the band runs from 21 to 29 units above the bottom of the box.
        for (const engine::Rect& box : strike.boxes) band(box, fs * 0.42f, fs * 0.58f, c, uv);
      }
    }
  }
}

}  // namespace Lumora::GameFramework
