// Index: tag scan (RichTextTagUnits, StripRichTextTags, colours), Prepare
// (units and their styles), Layout (lines, placement, quads), the queries.
#include "engine/ui/TextGenerator.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>

#include "engine/Utf.h"

namespace engine {
namespace {

// Widths are sums of glyph advances; a line that fits exactly must not wrap.
constexpr float kFitSlack = 0.001f;

bool IsBreakSpace(char16_t c) { return c == u' ' || c == u'\t'; }
// Units that never draw or advance.
bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

enum class TagKind { Bold, Italic, Color, Size, Material, Count };

struct Tag {
  TagKind kind;
  bool opening;
  int start;  // '<'
  int end;    // after '>'
  std::u16string_view value;
};

// A tag at text[i] == '<': its name runs to the first '>' with no '<' before
// it. A valued tag also stands bare ("<color>"), as the rich-text scanner
// of the controls reads it.
bool ReadTag(std::u16string_view text, int i, Tag& tag) {
  const int n = static_cast<int>(text.size());
  int j = i + 1;
  while (j < n && text[static_cast<size_t>(j)] != u'>' && text[static_cast<size_t>(j)] != u'<') ++j;
  if (j >= n || text[static_cast<size_t>(j)] != u'>') return false;
  const std::u16string_view name = text.substr(static_cast<size_t>(i + 1), static_cast<size_t>(j - i - 1));
  tag.start = i;
  tag.end = j + 1;
  tag.value = {};
  struct Plain {
    std::u16string_view name;
    TagKind kind;
    bool opening;
  };
  static constexpr std::array<Plain, 9> kPlain = {{{u"b", TagKind::Bold, true},
                                                   {u"/b", TagKind::Bold, false},
                                                   {u"i", TagKind::Italic, true},
                                                   {u"/i", TagKind::Italic, false},
                                                   {u"/color", TagKind::Color, false},
                                                   {u"/size", TagKind::Size, false},
                                                   {u"/material", TagKind::Material, false},
                                                   {u"color", TagKind::Color, true},
                                                   {u"size", TagKind::Size, true}}};
  for (const Plain& p : kPlain) {
    if (name == p.name) {
      tag.kind = p.kind;
      tag.opening = p.opening;
      return true;
    }
  }
  struct Valued {
    std::u16string_view prefix;
    TagKind kind;
  };
  static constexpr std::array<Valued, 3> kValued = {
      {{u"color=", TagKind::Color}, {u"size=", TagKind::Size}, {u"material=", TagKind::Material}}};
  for (const Valued& v : kValued) {
    if (name.starts_with(v.prefix)) {
      tag.kind = v.kind;
      tag.opening = true;
      tag.value = name.substr(v.prefix.size());
      return true;
    }
  }
  if (name == u"material") {
    tag.kind = TagKind::Material;
    tag.opening = true;
    return true;
  }
  return false;
}

// The tags that have partners, in text order; a closing tag pairs with the
// latest unpaired opening tag of its kind.
std::vector<Tag> MatchedTags(std::u16string_view text) {
  std::vector<Tag> tags;
  std::array<std::vector<size_t>, static_cast<size_t>(TagKind::Count)> open;
  std::vector<bool> matched;
  const int n = static_cast<int>(text.size());
  for (int i = 0; i < n; ++i) {
    if (text[static_cast<size_t>(i)] != u'<') continue;
    Tag tag{};
    if (!ReadTag(text, i, tag)) continue;
    auto& stack = open[static_cast<size_t>(tag.kind)];
    if (tag.opening) {
      stack.push_back(tags.size());
      tags.push_back(tag);
      matched.push_back(false);
    } else if (!stack.empty()) {
      matched[stack.back()] = true;
      stack.pop_back();
      tags.push_back(tag);
      matched.push_back(true);
    }
    // Tags never overlap (no '<' inside one), so the scan may go on inside it.
  }
  std::vector<Tag> out;
  out.reserve(tags.size());
  for (size_t k = 0; k < tags.size(); ++k) {
    if (matched[k]) out.push_back(tags[k]);
  }
  return out;
}

int HexDigit(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// A size tag's value in points; 0 when it is no positive number.
float ParseSize(std::u16string_view value) {
  std::string ascii;
  for (char16_t c : value) {
    if (c > 0x7F) return 0.0f;
    ascii += static_cast<char>(c);
  }
  float v = 0.0f;
  const auto [ptr, ec] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), v);
  // Beyond 1000 points a glyph no longer fits any atlas: the tag is kept but not applied.
  if (ec != std::errc() || ptr != ascii.data() + ascii.size() || !(v > 0.0f) || v > 1000.0f) return 0.0f;
  return v;
}

FontStyle Combine(FontStyle base, bool bold, bool italic) {
  int bits = static_cast<int>(base);
  if (bold) bits |= 1;
  if (italic) bits |= 2;
  return static_cast<FontStyle>(bits);
}

}  // namespace

bool ParseRichTextColor(std::u16string_view value, Color32& out) {
  if (!value.empty() && value.front() == u'"' && value.size() >= 2 && value.back() == u'"') {
    value = value.substr(1, value.size() - 2);
  }
  if (value.empty()) return false;
  if (value.front() == u'#') {
    const std::u16string_view hex = value.substr(1);
    std::array<int, 8> d{};
    for (size_t k = 0; k < hex.size() && k < d.size(); ++k) {
      d[k] = HexDigit(hex[k]);
      if (d[k] < 0) return false;
    }
    const auto pair = [&](size_t k) { return static_cast<std::uint8_t>(d[k] * 16 + d[k + 1]); };
    const auto single = [&](size_t k) { return static_cast<std::uint8_t>(d[k] * 17); };
    switch (hex.size()) {
      case 3: out = Color32(single(0), single(1), single(2), 255); return true;
      case 4: out = Color32(single(0), single(1), single(2), single(3)); return true;
      case 6: out = Color32(pair(0), pair(2), pair(4), 255); return true;
      case 8: out = Color32(pair(0), pair(2), pair(4), pair(6)); return true;
      default: return false;
    }
  }
  struct Named {
    std::u16string_view name;
    Color32 color;
  };
  static constexpr std::array<Named, 14> kNames = {{
      {u"red", {255, 0, 0, 255}},        {u"green", {0, 128, 0, 255}},    {u"blue", {0, 0, 255, 255}},
      {u"white", {255, 255, 255, 255}},  {u"black", {0, 0, 0, 255}},      {u"yellow", {255, 255, 0, 255}},
      {u"cyan", {0, 255, 255, 255}},     {u"magenta", {255, 0, 255, 255}}, {u"grey", {128, 128, 128, 255}},
      {u"gray", {128, 128, 128, 255}},   {u"orange", {255, 165, 0, 255}}, {u"purple", {128, 0, 128, 255}},
      {u"brown", {165, 42, 42, 255}},    {u"lime", {0, 255, 0, 255}},
  }};
  for (const Named& n : kNames) {
    if (value == n.name) {
      out = n.color;
      return true;
    }
  }
  return false;
}

std::vector<unsigned char> RichTextTagUnits(std::u16string_view text) {
  std::vector<unsigned char> units(text.size(), 0);
  for (const Tag& tag : MatchedTags(text)) {
    const unsigned char mark = tag.kind == TagKind::Color ? 1 : 2;
    std::fill(units.begin() + tag.start, units.begin() + tag.end, mark);
  }
  return units;
}

std::string StripRichTextTags(std::string_view text) {
  const std::u16string units = Utf8ToUtf16(text);
  const std::vector<unsigned char> tags = RichTextTagUnits(units);
  std::u16string out;
  out.reserve(units.size());
  for (size_t i = 0; i < units.size(); ++i) {
    if (tags[i] == 0) out.push_back(units[i]);
  }
  return Utf16ToUtf8(out);
}

void TextGenerator::Prepare(std::u16string_view text, const TextGenerationSettings& settings) {
  const size_t n = text.size();
  m_units.assign(n, Unit{});
  for (size_t i = 0; i < n; ++i) {
    Unit& u = m_units[i];
    u.c = text[i];
    if (u.c >= 0xD800 && u.c <= 0xDBFF && i + 1 < n && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      u.cp = 0x10000 + ((static_cast<char32_t>(u.c) - 0xD800) << 10) + (static_cast<char32_t>(text[i + 1]) - 0xDC00);
      m_units[i + 1].c = text[i + 1];
      m_units[i + 1].cp = 0;
      ++i;
    } else if (u.c >= 0xD800 && u.c <= 0xDFFF) {
      u.cp = 0xFFFD;
    } else {
      u.cp = u.c;
    }
  }
  if (!settings.richText || text.find(u'<') == std::u16string_view::npos) return;

  const std::vector<Tag> tags = MatchedTags(text);
  int bold = 0;
  int italic = 0;
  std::vector<float> sizes;
  std::vector<std::pair<bool, Color32>> colors;
  size_t next = 0;
  for (size_t i = 0; i < n; ++i) {
    if (next < tags.size() && tags[next].start == static_cast<int>(i)) {
      const Tag& tag = tags[next++];
      switch (tag.kind) {
        case TagKind::Bold: bold += tag.opening ? 1 : -1; break;
        case TagKind::Italic: italic += tag.opening ? 1 : -1; break;
        case TagKind::Size:
          if (tag.opening) {
            const float v = ParseSize(tag.value);
            sizes.push_back(v > 0.0f ? v : (sizes.empty() ? 0.0f : sizes.back()));
          } else if (!sizes.empty()) {
            sizes.pop_back();
          }
          break;
        case TagKind::Color:
          if (tag.opening) {
            Color32 c;
            if (ParseRichTextColor(tag.value, c)) {
              colors.emplace_back(true, c);
            } else {
              colors.push_back(colors.empty() ? std::pair<bool, Color32>{false, Color32()} : colors.back());
            }
          } else if (!colors.empty()) {
            colors.pop_back();
          }
          break;
        case TagKind::Material:
        case TagKind::Count: break;
      }
      const unsigned char mark = tag.kind == TagKind::Color ? 1 : 2;
      for (int k = tag.start; k < tag.end; ++k) m_units[static_cast<size_t>(k)].tag = mark;
      i = static_cast<size_t>(tag.end - 1);
      continue;
    }
    Unit& u = m_units[i];
    u.style = Combine(FontStyle::Normal, bold > 0, italic > 0);
    u.size = sizes.empty() ? 0.0f : sizes.back();
    if (!colors.empty() && colors.back().first) {
      u.colored = true;
      u.color = colors.back().second;
    }
  }
}

bool TextGenerator::Layout(const std::vector<Unit>& units, const TextGenerationSettings& settings, int fontSize,
                           bool emit) {
  Font* font = settings.font;
  const float scale = settings.scaleFactor > 0.0f ? settings.scaleFactor : 1.0f;
  const float basePixels = static_cast<float>(fontSize) * scale;
  const int n = static_cast<int>(units.size());
  const auto pixelSize = [&](const Unit& u) { return u.size > 0.0f ? u.size * scale : basePixels; };
  const auto styleOf = [&](const Unit& u) {
    return Combine(settings.fontStyle, (static_cast<int>(u.style) & 1) != 0, (static_cast<int>(u.style) & 2) != 0);
  };

  m_glyphs.assign(static_cast<size_t>(n), Font::GlyphMetrics{});
  for (int i = 0; i < n; ++i) {
    const Unit& u = units[static_cast<size_t>(i)];
    if (u.tag != 0 || u.cp == 0 || u.c == u'\n' || (IsControl(u.cp) && u.c != u'\t')) continue;
    m_glyphs[static_cast<size_t>(i)] = font->GetGlyph(u.c == u'\t' ? U' ' : u.cp, pixelSize(u), styleOf(u));
  }

  // Lines in pixels.
  std::vector<Line>& lines = m_lineScratch;
  lines.clear();
  const bool wrap = settings.horizontalOverflow == HorizontalWrapMode::Wrap;
  const float maxWidth = settings.generationExtents.x * scale;
  if (n > 0) {
    int i = 0;
    while (true) {
      int paragraphEnd = i;
      while (paragraphEnd < n && units[static_cast<size_t>(paragraphEnd)].c != u'\n') ++paragraphEnd;
      int s = i;
      do {
        float width = 0.0f;
        float inkWidth = 0.0f;  // through the last non-space
        int breakAt = -1;
        float breakWidth = 0.0f;
        int j = s;
        while (j < paragraphEnd) {
          const float advance = m_glyphs[static_cast<size_t>(j)].advance;
          if (IsBreakSpace(units[static_cast<size_t>(j)].c)) {
            width += advance;
            ++j;
            breakAt = j;
            breakWidth = inkWidth;
            continue;
          }
          if (wrap && j > s && advance > 0.0f && width + advance > maxWidth + kFitSlack) break;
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
  }

  // Vertical placement: a line is as tall as its largest size.
  const size_t lineTotal = lines.size();
  std::vector<Font::LineMetrics> metrics(lineTotal);
  for (size_t k = 0; k < lineTotal; ++k) {
    float largest = 0.0f;
    for (int c = lines[k].start; c < lines[k].start + lines[k].count; ++c) {
      const Unit& u = units[static_cast<size_t>(c)];
      if (u.tag == 0) largest = std::max(largest, pixelSize(u));
    }
    metrics[k] = font->GetLineMetrics(largest > 0.0f ? largest : basePixels, settings.fontStyle);
  }
  const float availableHeight = settings.generationExtents.y * scale;
  const bool truncate = settings.verticalOverflow == VerticalWrapMode::Truncate;
  int visibleCount = 0;
  float widest = 0.0f;
  float top = 0.0f;  // distance of the line's top below the block's top
  float blockHeight = 0.0f;
  float fullHeight = 0.0f;
  std::vector<float> tops(lineTotal);
  for (size_t k = 0; k < lineTotal; ++k) {
    tops[k] = top;
    const float bottom = top + metrics[k].lineHeight;
    fullHeight = bottom;
    if (!(truncate && bottom > availableHeight + kFitSlack) && visibleCount == static_cast<int>(k)) {
      ++visibleCount;
      widest = std::max(widest, lines[k].width);
      blockHeight = bottom;
    }
    top += metrics[k].lineHeight * settings.lineSpacing;
  }
  float allWidest = 0.0f;
  for (const Line& line : lines) allWidest = std::max(allWidest, line.width);
  m_fits = fullHeight <= availableHeight + kFitSlack && (wrap || allWidest <= maxWidth + kFitSlack);
  if (!emit) return true;

  const float w = settings.generationExtents.x * scale;
  const float h = availableHeight;
  const float xMin = -settings.pivot.x * w;
  const float yMax = (1.0f - settings.pivot.y) * h;
  const int column = static_cast<int>(settings.textAnchor) % 3;
  const int row = static_cast<int>(settings.textAnchor) / 3;
  const float blockTop = row == 0 ? yMax : row == 1 ? yMax - (h - blockHeight) * 0.5f : yMax - (h - blockHeight);

  m_characters.assign(static_cast<size_t>(n), TextCharInfo{});
  m_lines.clear();
  m_verts.clear();
  m_verts.reserve(4 * static_cast<size_t>(n));
  struct UvJob {
    size_t vertex;
    char32_t cp;
    float size;
    FontStyle style;
  };
  std::vector<UvJob> uvJobs;
  uvJobs.reserve(static_cast<size_t>(n));
  const Color32 baseColor = settings.color;
  for (size_t k = 0; k < lineTotal; ++k) {
    const Line& line = lines[k];
    const bool visible = static_cast<int>(k) < visibleCount;
    const float lineTop = blockTop - tops[k];
    const float baseline = lineTop - metrics[k].ascent;
    const float x0 = column == 0 ? xMin : column == 1 ? xMin + (w - line.width) * 0.5f : xMin + w - line.width;
    float cursor = x0;
    for (int c = line.start; c < line.start + line.count; ++c) {
      const Unit& u = units[static_cast<size_t>(c)];
      const Font::GlyphMetrics& g = m_glyphs[static_cast<size_t>(c)];
      TextCharInfo& info = m_characters[static_cast<size_t>(c)];
      info.character = u.c;
      info.cursorPos = Vector2(cursor, baseline);
      info.charWidth = g.advance;
      info.line = static_cast<int>(k);
      if (visible && !IsBreakSpace(u.c) && u.c != u'\n' && u.tag != 1) {
        const Color32 color = u.colored ? u.color : baseColor;
        const size_t first = m_verts.size();
        if (g.HasOutline()) {
          const float l = cursor + g.minX;
          const float r = cursor + g.maxX;
          const float b = baseline + g.minY;
          const float t = baseline + g.maxY;
          m_verts.push_back({Vector3(l, t, 0.0f), color, Vector2(), Vector2()});
          m_verts.push_back({Vector3(r, t, 0.0f), color, Vector2(), Vector2()});
          m_verts.push_back({Vector3(r, b, 0.0f), color, Vector2(), Vector2()});
          m_verts.push_back({Vector3(l, b, 0.0f), color, Vector2(), Vector2()});
          uvJobs.push_back({first, u.cp, pixelSize(u), styleOf(u)});
        } else {
          for (int v = 0; v < 4; ++v) m_verts.push_back({Vector3(cursor, baseline, 0.0f), color, Vector2(), Vector2()});
        }
      }
      cursor += g.advance;
    }
    TextLineInfo out;
    out.startCharIdx = line.start;
    out.charCount = line.count;
    out.width = line.width;
    out.topY = lineTop;
    out.height = metrics[k].lineHeight;
    out.visible = visible;
    m_lines.push_back(out);
  }
  // Placing a glyph may grow or clear the atlas and move those placed before.
  for (int pass = 0; pass < 3; ++pass) {
    const int generation = font->textureGeneration();
    for (const UvJob& job : uvJobs) {
      Rect uv;
      if (!font->GetGlyphUV(job.cp, job.size, job.style, uv)) uv = Rect();
      m_verts[job.vertex + 0].uv0 = Vector2(uv.XMin(), uv.YMax());
      m_verts[job.vertex + 1].uv0 = Vector2(uv.XMax(), uv.YMax());
      m_verts[job.vertex + 2].uv0 = Vector2(uv.XMax(), uv.YMin());
      m_verts[job.vertex + 3].uv0 = Vector2(uv.XMin(), uv.YMin());
    }
    if (font->textureGeneration() == generation) break;
  }
  m_visibleLines = visibleCount;
  m_visibleCharacters =
      visibleCount > 0 ? lines[static_cast<size_t>(visibleCount - 1)].start + lines[static_cast<size_t>(visibleCount - 1)].count
                       : 0;
  m_size = Vector2(widest, blockHeight);
  return true;
}

bool TextGenerator::Populate(std::string_view text, const TextGenerationSettings& settings) {
  return Populate(std::u16string_view(Utf8ToUtf16(text)), settings);
}

bool TextGenerator::Populate(std::u16string_view text, const TextGenerationSettings& settings) {
  m_lines.clear();
  m_characters.clear();
  m_verts.clear();
  m_visibleLines = 0;
  m_visibleCharacters = 0;
  m_size = Vector2::Zero();
  m_fontSizeUsed = settings.fontSize;
  if (!settings.font) return false;
  int size = settings.fontSize;
  if (settings.resizeTextForBestFit) {
    const int lo0 = std::max(1, settings.resizeTextMinSize);
    const int hi0 = std::max(lo0, settings.resizeTextMaxSize);
    size = lo0;
    Prepare(text, settings);
    int lo = lo0;
    int hi = hi0;
    while (lo <= hi) {
      const int mid = lo + (hi - lo) / 2;
      Layout(m_units, settings, mid, false);
      if (m_fits) {
        size = mid;
        lo = mid + 1;
      } else {
        hi = mid - 1;
      }
    }
  }
  m_fontSizeUsed = size;
  if (size < 1) return false;
  if (!settings.resizeTextForBestFit) Prepare(text, settings);
  return Layout(m_units, settings, size, true);
}

float TextGenerator::GetPreferredWidth(std::string_view text, const TextGenerationSettings& settings) {
  return GetPreferredWidth(std::u16string_view(Utf8ToUtf16(text)), settings);
}

float TextGenerator::GetPreferredWidth(std::u16string_view text, const TextGenerationSettings& settings) {
  TextGenerationSettings s = settings;
  s.horizontalOverflow = HorizontalWrapMode::Overflow;
  s.verticalOverflow = VerticalWrapMode::Overflow;
  s.resizeTextForBestFit = false;
  Populate(text, s);
  return m_size.x;
}

float TextGenerator::GetPreferredHeight(std::string_view text, const TextGenerationSettings& settings) {
  return GetPreferredHeight(std::u16string_view(Utf8ToUtf16(text)), settings);
}

float TextGenerator::GetPreferredHeight(std::u16string_view text, const TextGenerationSettings& settings) {
  TextGenerationSettings s = settings;
  s.verticalOverflow = VerticalWrapMode::Overflow;
  s.resizeTextForBestFit = false;
  Populate(text, s);
  return m_size.y;
}

void TextGenerator::FillVertices(VertexHelper& vh) const {
  for (size_t q = 0; q + 3 < m_verts.size(); q += 4) {
    const int start = vh.currentVertCount();
    for (size_t k = 0; k < 4; ++k) vh.AddVert(m_verts[q + k]);
    vh.AddTriangle(start, start + 1, start + 2);
    vh.AddTriangle(start + 2, start + 3, start);
  }
}

}  // namespace engine
