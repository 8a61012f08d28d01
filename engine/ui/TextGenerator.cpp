#include "engine/ui/TextGenerator.h"

#include <algorithm>
#include <array>

#include "engine/Utf.h"

namespace engine {
namespace {

// Widths are sums of glyph advances; a line that fits exactly must not wrap.
constexpr float kFitSlack = 0.001f;

bool IsStyleTag(std::string_view tag) {
  static constexpr std::array<std::string_view, 7> kPlain = {"b", "i", "/b", "/i", "/color", "/size", "/material"};
  static constexpr std::array<std::string_view, 3> kValued = {"color=", "size=", "material="};
  for (std::string_view t : kPlain) {
    if (tag == t) return true;
  }
  for (std::string_view t : kValued) {
    if (tag.size() > t.size() && tag.starts_with(t)) return true;
  }
  return false;
}

bool IsBreakSpace(char32_t c) { return c == U' ' || c == U'\t'; }

}  // namespace

std::string StripRichTextTags(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '<') {
      const size_t close = text.find('>', i + 1);
      if (close != std::string_view::npos && IsStyleTag(text.substr(i + 1, close - i - 1))) {
        i = close + 1;
        continue;
      }
    }
    out += text[i];
    ++i;
  }
  return out;
}

bool TextGenerator::Populate(std::string_view text, const TextGenerationSettings& settings) {
  m_lines.clear();
  m_characters.clear();
  m_quads.clear();
  m_size = Vector2::Zero();
  m_color = settings.color;
  Font* font = settings.font;
  if (!font || settings.fontSize < 1) return false;
  const float scale = settings.scaleFactor > 0.0f ? settings.scaleFactor : 1.0f;
  const float pixelSize = static_cast<float>(settings.fontSize) * scale;

  const std::string content = settings.richText ? StripRichTextTags(text) : std::string(text);
  std::vector<char32_t> cps;
  std::vector<Font::GlyphMetrics> glyphs;
  for (size_t i = 0; i < content.size();) {
    const char32_t c = DecodeUtf8(content, i);
    cps.push_back(c);
    glyphs.push_back(c == U'\n' ? Font::GlyphMetrics{} : font->GetGlyph(c, pixelSize, settings.fontStyle));
  }
  const int n = static_cast<int>(cps.size());
  if (n == 0) return true;

  // Lines in pixels.
  struct Line {
    int start;
    int count;
    float width;
  };
  std::vector<Line> lines;
  const bool wrap = settings.horizontalOverflow == HorizontalWrapMode::Wrap;
  const float maxWidth = settings.generationExtents.x * scale;
  int i = 0;
  while (true) {
    int paragraphEnd = i;
    while (paragraphEnd < n && cps[paragraphEnd] != U'\n') ++paragraphEnd;
    int s = i;
    do {
      float width = 0.0f;
      float inkWidth = 0.0f;  // through the last non-space
      int breakAt = -1;
      float breakWidth = 0.0f;
      int j = s;
      while (j < paragraphEnd) {
        const float advance = glyphs[j].advance;
        if (IsBreakSpace(cps[j])) {
          width += advance;
          ++j;
          breakAt = j;
          breakWidth = inkWidth;
          continue;
        }
        if (wrap && j > s && width + advance > maxWidth + kFitSlack) break;
        width += advance;
        inkWidth = width;
        ++j;
      }
      if (j < paragraphEnd) {
        if (breakAt > s) {
          lines.push_back({s, breakAt - s, breakWidth});
          s = breakAt;
        } else {
          lines.push_back({s, j - s, inkWidth});
          s = j;
        }
      } else {
        lines.push_back({s, paragraphEnd - s, width});
        s = paragraphEnd;
      }
    } while (s < paragraphEnd);
    if (paragraphEnd >= n) break;
    lines.back().count += 1;  // the line break belongs to the line it ends
    i = paragraphEnd + 1;
    if (i == n) {
      lines.push_back({n, 0, 0.0f});
      break;
    }
  }

  // Vertical placement.
  const Font::LineMetrics lm = font->GetLineMetrics(pixelSize, settings.fontStyle);
  const float step = lm.lineHeight * settings.lineSpacing;
  const float availableHeight = settings.generationExtents.y * scale;
  const bool truncate = settings.verticalOverflow == VerticalWrapMode::Truncate;
  int visibleCount = 0;
  float widest = 0.0f;
  for (size_t k = 0; k < lines.size(); ++k) {
    const float bottom = static_cast<float>(k) * step + lm.lineHeight;
    if (truncate && bottom > availableHeight + kFitSlack) break;
    ++visibleCount;
    widest = std::max(widest, lines[k].width);
  }
  const float blockHeight = visibleCount > 0 ? static_cast<float>(visibleCount - 1) * step + lm.lineHeight : 0.0f;

  const float w = settings.generationExtents.x * scale;
  const float h = availableHeight;
  const float xMin = -settings.pivot.x * w;
  const float yMax = (1.0f - settings.pivot.y) * h;
  const int column = static_cast<int>(settings.textAnchor) % 3;
  const int row = static_cast<int>(settings.textAnchor) / 3;
  const float blockTop = row == 0 ? yMax : row == 1 ? yMax - (h - blockHeight) * 0.5f : yMax - (h - blockHeight);

  m_characters.resize(static_cast<size_t>(n));
  for (size_t k = 0; k < lines.size(); ++k) {
    const Line& line = lines[k];
    const bool visible = static_cast<int>(k) < visibleCount;
    const float lineTop = blockTop - static_cast<float>(k) * step;
    const float baseline = lineTop - lm.ascent;
    const float x0 = column == 0 ? xMin : column == 1 ? xMin + (w - line.width) * 0.5f : xMin + w - line.width;
    float cursor = x0;
    for (int c = line.start; c < line.start + line.count; ++c) {
      const Font::GlyphMetrics& g = glyphs[static_cast<size_t>(c)];
      TextCharInfo& info = m_characters[static_cast<size_t>(c)];
      info.character = cps[static_cast<size_t>(c)];
      info.cursorPos = Vector2(cursor / scale, baseline / scale);
      info.charWidth = g.advance / scale;
      info.line = static_cast<int>(k);
      const bool ink = g.maxX > g.minX && g.maxY > g.minY && !IsBreakSpace(info.character);
      if (visible && ink) {
        m_quads.push_back({Vector2((cursor + g.minX) / scale, (baseline + g.minY) / scale),
                           Vector2((cursor + g.maxX) / scale, (baseline + g.maxY) / scale)});
      }
      cursor += g.advance;
    }
    TextLineInfo out;
    out.startCharIdx = line.start;
    out.charCount = line.count;
    out.width = line.width / scale;
    out.topY = lineTop / scale;
    out.height = lm.lineHeight / scale;
    out.visible = visible;
    m_lines.push_back(out);
  }
  m_size = Vector2(widest / scale, blockHeight / scale);
  return true;
}

float TextGenerator::GetPreferredWidth(std::string_view text, const TextGenerationSettings& settings) {
  TextGenerationSettings s = settings;
  s.horizontalOverflow = HorizontalWrapMode::Overflow;
  s.verticalOverflow = VerticalWrapMode::Overflow;
  Populate(text, s);
  return m_size.x;
}

float TextGenerator::GetPreferredHeight(std::string_view text, const TextGenerationSettings& settings) {
  TextGenerationSettings s = settings;
  s.verticalOverflow = VerticalWrapMode::Overflow;
  Populate(text, s);
  return m_size.y;
}

void TextGenerator::FillVertices(VertexHelper& vh) const {
  for (const Quad& q : m_quads) {
    const UIVertex quad[4] = {{Vector3(q.min.x, q.min.y, 0.0f), m_color, Vector2(), {}},
                              {Vector3(q.min.x, q.max.y, 0.0f), m_color, Vector2(), {}},
                              {Vector3(q.max.x, q.max.y, 0.0f), m_color, Vector2(), {}},
                              {Vector3(q.max.x, q.min.y, 0.0f), m_color, Vector2(), {}}};
    vh.AddQuad(quad);
  }
}

}  // namespace engine
