// Text layout with real font metrics: lines split at "\n" and wrapped at
// spaces to the rectangle's width (a word wider than a line is broken
// between characters), placed by the alignment. Layout runs at the font size
// times the scale factor (the canvas's pixels per unit) and reports in those
// pixels; the text divides by its pixels per unit to get canvas units.
//
// Characters are the UTF-16 units of the input, tags included, so indices
// line up with the text controls that count units. Quads follow the units in
// order: spaces, tabs, line feeds and the units of matched colour tags get
// none; every other unit on a shown line gets one, degenerate at its pen
// position on the baseline when it has no outline (tags of other kinds, a
// surrogate pair's second unit, control characters, blanks).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Color.h"
#include "engine/Font.h"
#include "engine/Vector.h"
#include "engine/ui/VertexHelper.h"

namespace engine {

enum class TextAnchor {
  UpperLeft = 0,
  UpperCenter = 1,
  UpperRight = 2,
  MiddleLeft = 3,
  MiddleCenter = 4,
  MiddleRight = 5,
  LowerLeft = 6,
  LowerCenter = 7,
  LowerRight = 8,
};
enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };

struct TextGenerationSettings {
  Font* font = nullptr;
  int fontSize = 14;
  FontStyle fontStyle = FontStyle::Normal;
  float lineSpacing = 1.0f;
  // Applies matched <b>, <i>, <color=…>, <size=…> pairs (and hides
  // <material=…> pairs); a tag without its partner stays as text.
  bool richText = true;
  TextAnchor textAnchor = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  // Truncate drops the lines that do not fit the height entirely.
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  // The largest size from resizeTextMinSize to resizeTextMaxSize at which
  // the text fits the rectangle (the minimum when none does).
  bool resizeTextForBestFit = false;
  int resizeTextMinSize = 10;
  int resizeTextMaxSize = 40;
  // The rectangle (units) and its pivot; positions are relative to the pivot.
  Vector2 generationExtents;
  Vector2 pivot{0.5f, 0.5f};
  float scaleFactor = 1.0f;
  Color color = Color::White();
};

struct TextLineInfo {
  int startCharIdx = 0;  // first unit of the line
  int charCount = 0;     // its units, trailing wrap spaces and its line feed included
  float width = 0.0f;    // without the spaces a wrap ended it at
  float topY = 0.0f;     // top edge, pixels
  float height = 0.0f;
  bool visible = true;   // false when truncated away
};

struct TextCharInfo {
  char16_t character = 0;  // the UTF-16 unit
  Vector2 cursorPos;       // pen position on the baseline, pixels
  float charWidth = 0.0f;  // advance; 0 for tag units and a pair's second unit
  int line = 0;
};

class TextGenerator {
 public:
  // Lays the text out; false (and empty) without a font or with a size below 1.
  bool Populate(std::string_view text, const TextGenerationSettings& settings);
  bool Populate(std::u16string_view text, const TextGenerationSettings& settings);

  // Width of the widest line, unwrapped (pixels).
  float GetPreferredWidth(std::string_view text, const TextGenerationSettings& settings);
  float GetPreferredWidth(std::u16string_view text, const TextGenerationSettings& settings);
  // Height of every line, wrapped as the settings say, nothing truncated (pixels).
  float GetPreferredHeight(std::string_view text, const TextGenerationSettings& settings);
  float GetPreferredHeight(std::u16string_view text, const TextGenerationSettings& settings);

  // Every line, the truncated ones too (visible false).
  const std::vector<TextLineInfo>& lines() const { return m_lines; }
  int lineCount() const { return static_cast<int>(m_lines.size()); }
  int visibleLineCount() const { return m_visibleLines; }
  // One entry per UTF-16 unit of the input.
  const std::vector<TextCharInfo>& characters() const { return m_characters; }
  int characterCount() const { return static_cast<int>(m_characters.size()); }
  // Units up to the end of the last line that fits.
  int characterCountVisible() const { return m_visibleCharacters; }
  // Quads of four vertices (top-left, top-right, bottom-right, bottom-left), pixels.
  const std::vector<UIVertex>& verts() const { return m_verts; }
  // The size the best fit chose (the font size without it).
  int fontSizeUsedForBestFit() const { return m_fontSizeUsed; }
  // The laid-out block: widest line and total height of the visible lines.
  Vector2 size() const { return m_size; }
  // The quads into vh, each as two triangles (0, 1, 2) and (2, 3, 0).
  void FillVertices(VertexHelper& vh) const;

 private:
  // One UTF-16 unit of the input with what the tags around it say.
  struct Unit {
    char16_t c = 0;
    char32_t cp = 0;         // the code point; 0 for a pair's second unit
    unsigned char tag = 0;   // as RichTextTagUnits
    FontStyle style = FontStyle::Normal;
    float size = 0.0f;       // from a size tag, in points; 0: the font size
    bool colored = false;
    Color32 color;
  };
  struct Line {
    int start = 0;
    int count = 0;
    float width = 0.0f;
  };
  void Prepare(std::u16string_view text, const TextGenerationSettings& settings);
  bool Layout(const std::vector<Unit>& units, const TextGenerationSettings& settings, int fontSize, bool emit);

  std::vector<TextLineInfo> m_lines;
  std::vector<TextCharInfo> m_characters;
  std::vector<UIVertex> m_verts;
  int m_visibleLines = 0;
  int m_visibleCharacters = 0;
  int m_fontSizeUsed = 0;
  bool m_fits = true;
  Vector2 m_size;
  // Scratch reused across layouts.
  std::vector<Unit> m_units;
  std::vector<Line> m_lineScratch;
  std::vector<Font::GlyphMetrics> m_glyphs;
};

// Tag units of the rich text the generator applies: for each UTF-16 unit of
// text, 0 for text, 1 for a unit of a matched colour tag, 2 for one of a
// matched size, bold, italic or material tag.
std::vector<unsigned char> RichTextTagUnits(std::u16string_view text);
// The text without the tag pairs the layout applies.
std::string StripRichTextTags(std::string_view text);
// "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" or one of the colour names the tags
// accept (red, green, blue, white, black, yellow, cyan, magenta, grey, …).
bool ParseRichTextColor(std::u16string_view value, Color32& out);

}  // namespace engine
