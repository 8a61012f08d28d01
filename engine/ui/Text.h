// Text: a graphic that shows a string in a font, laid out in its rectangle
// (see TextGenerator). Its preferred width is the widest unwrapped line and
// its preferred height the height of the text wrapped at the rectangle's
// width, both in canvas units measured at the canvas's scale.
#pragma once

#include <string>

#include "engine/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextGenerator.h"

namespace engine {

class Text : public Graphic {
 public:
  Text() = default;
  std::string TypeName() const override { return "Text"; }
  // The font is written by name and read back through Font::Load (an asset
  // reference {"asset": …, "type": "Font"} is read too).
  void Transfer(Serializer& s) override;

  // Setters mark the vertices and the layout dirty when the value changes
  // (a new font also the material).
  const std::string& text() const { return m_text; }
  virtual void SetText(std::string text);
  // Without a font nothing is laid out and the preferred sizes are 0.
  Font* font() const { return m_font.Get(); }
  void SetFont(Font* font);
  int fontSize() const { return m_fontSize; }
  void SetFontSize(int size);
  FontStyle fontStyle() const { return m_fontStyle; }
  void SetFontStyle(FontStyle style);
  float lineSpacing() const { return m_lineSpacing; }
  void SetLineSpacing(float spacing);
  bool supportRichText() const { return m_richText; }
  void SetSupportRichText(bool value);
  TextAnchor alignment() const { return m_alignment; }
  void SetAlignment(TextAnchor anchor);
  HorizontalWrapMode horizontalOverflow() const { return m_horizontalOverflow; }
  void SetHorizontalOverflow(HorizontalWrapMode mode);
  VerticalWrapMode verticalOverflow() const { return m_verticalOverflow; }
  void SetVerticalOverflow(VerticalWrapMode mode);

  // The canvas's scale factor (1 outside a canvas): text is laid out at the size it is shown.
  float pixelsPerUnit() const;
  TextGenerationSettings GetGenerationSettings(const Vector2& extents) const;

  float preferredWidth() const;
  float preferredHeight() const;

  // The current text laid out in the current rectangle.
  const TextGenerator& cachedTextGenerator() const;

 protected:
  void OnPopulateMesh(VertexHelper& vh) override;

 private:
  template <typename T>
  void Change(T& field, T value);

  std::string m_text;
  Ref<Font> m_font;
  int m_fontSize = 14;
  FontStyle m_fontStyle = FontStyle::Normal;
  float m_lineSpacing = 1.0f;
  bool m_richText = true;
  TextAnchor m_alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode m_horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode m_verticalOverflow = VerticalWrapMode::Truncate;
  mutable TextGenerator m_generator;
  mutable TextGenerator m_layoutGenerator;
};

}  // namespace engine
