// Text layout with real font metrics: lines split at "\n" and wrapped at
// spaces to the rectangle's width (a word wider than a line is broken
// between characters), placed by the alignment. Layout runs at the font size
// times the scale factor and reports in units (pixels over the scale), so
// text measures as it will be drawn on a scaled canvas.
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
  // Strips the style tags (<b>, <i>, <color=…>, <size=…>, <material=…> and
  // their closings) before layout; their effects are not applied.
  bool richText = true;
  TextAnchor textAnchor = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  // Truncate drops the lines that do not fit the height entirely.
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  // The rectangle (units) and its pivot; positions are relative to the pivot.
  Vector2 generationExtents;
  Vector2 pivot{0.5f, 0.5f};
  float scaleFactor = 1.0f;
  Color color = Color::White();
};

struct TextLineInfo {
  int startCharIdx = 0;  // first character of the line (index into characters)
  int charCount = 0;     // its characters, trailing wrap spaces included
  float width = 0.0f;    // without the spaces a wrap ended it at
  float topY = 0.0f;     // top edge, rectangle space
  float height = 0.0f;
  bool visible = true;   // false when truncated away
};

struct TextCharInfo {
  char32_t character = 0;
  Vector2 cursorPos;  // left end of the baseline, rectangle space
  float charWidth = 0.0f;
  int line = 0;
};

class TextGenerator {
 public:
  // Lays the text out; false (and empty) without a font or with a size below 1.
  bool Populate(std::string_view text, const TextGenerationSettings& settings);

  // Width of the widest line, unwrapped.
  float GetPreferredWidth(std::string_view text, const TextGenerationSettings& settings);
  // Height of every line, wrapped as the settings say, nothing truncated.
  float GetPreferredHeight(std::string_view text, const TextGenerationSettings& settings);

  const std::vector<TextLineInfo>& lines() const { return m_lines; }
  int lineCount() const { return static_cast<int>(m_lines.size()); }
  // Every character after the tags were stripped, line breaks included.
  const std::vector<TextCharInfo>& characters() const { return m_characters; }
  // The laid-out block: widest line and total height of the visible lines.
  Vector2 size() const { return m_size; }
  // One quad per visible glyph with ink, in rectangle space.
  void FillVertices(VertexHelper& vh) const;

 private:
  std::vector<TextLineInfo> m_lines;
  std::vector<TextCharInfo> m_characters;
  struct Quad {
    Vector2 min;
    Vector2 max;
  };
  std::vector<Quad> m_quads;
  Color32 m_color{255, 255, 255, 255};
  Vector2 m_size;
};

// The text without the style tags the layout strips.
std::string StripRichTextTags(std::string_view text);

}  // namespace engine
