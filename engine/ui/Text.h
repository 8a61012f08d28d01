// Text: a graphic that shows a string in a font, laid out in its rectangle
// (see TextGenerator). Its preferred width is the widest unwrapped line and
// its preferred height the height of the text wrapped at the rectangle's
// width, both in canvas units measured at the canvas's scale. It samples its
// font's glyph texture; while enabled it is told when that texture is
// rebuilt (FontUpdateTracker) and rebuilds its mesh.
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
  bool resizeTextForBestFit() const { return m_bestFit; }
  void SetResizeTextForBestFit(bool value);
  int resizeTextMinSize() const { return m_bestFitMin; }
  void SetResizeTextMinSize(int size);
  int resizeTextMaxSize() const { return m_bestFitMax; }
  void SetResizeTextMaxSize(int size);
  FontStyle fontStyle() const { return m_fontStyle; }
  void SetFontStyle(FontStyle style);
  float lineSpacing() const { return m_lineSpacing; }
  void SetLineSpacing(float spacing);
  bool supportRichText() const { return m_richText; }
  void SetSupportRichText(bool value);
  // Kept for authors and schemes; the generator places glyphs by their advances.
  bool alignByGeometry() const { return m_alignByGeometry; }
  void SetAlignByGeometry(bool value) { m_alignByGeometry = value; }
  TextAnchor alignment() const { return m_alignment; }
  void SetAlignment(TextAnchor anchor);
  HorizontalWrapMode horizontalOverflow() const { return m_horizontalOverflow; }
  void SetHorizontalOverflow(HorizontalWrapMode mode);
  VerticalWrapMode verticalOverflow() const { return m_verticalOverflow; }
  void SetVerticalOverflow(VerticalWrapMode mode);

  // The canvas's scale factor (1 outside a canvas): text is laid out at the
  // size it is shown, in pixels; positions divide by it.
  float pixelsPerUnit() const;
  TextGenerationSettings GetGenerationSettings(const Vector2& extents) const;

  float preferredWidth() const;
  float preferredHeight() const;

  // The current text laid out in the current rectangle (pixels).
  const TextGenerator& cachedTextGenerator() const;
  // The generator of the preferred sizes, for measuring other strings.
  TextGenerator& cachedTextGeneratorForLayout() const { return m_layoutGenerator; }

  // The font's glyph texture; the white texture without a font.
  Texture2D* mainTexture() const override;
  // The font's texture was rebuilt: the glyph rectangles moved, so the
  // vertices are marked dirty.
  virtual void FontTextureChanged();
  // How often that happened to this text (diagnostics, tests).
  int fontTextureChanges() const { return m_fontTextureChanges; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnPopulateMesh(VertexHelper& vh) override;
  // The string laid out: the text's own, converted to UTF-16.
  virtual std::u16string LayoutText() const;
  // On a pixel-perfect canvas, what moves the first vertex (pixels) onto a
  // whole pixel; zero elsewhere.
  Vector2 RoundingOffset(const Vector2& firstVertex) const;
  // Scales the generator's pixels to units, shifted by the rounding offset.
  void FillScaled(const TextGenerator& gen, VertexHelper& vh) const;

 private:
  template <typename T>
  void Change(T& field, T value);

  std::string m_text;
  Ref<Font> m_font;
  int m_fontSize = 14;
  bool m_bestFit = false;
  int m_bestFitMin = 10;
  int m_bestFitMax = 40;
  int m_fontTextureChanges = 0;
  FontStyle m_fontStyle = FontStyle::Normal;
  float m_lineSpacing = 1.0f;
  bool m_richText = true;
  bool m_alignByGeometry = false;
  TextAnchor m_alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode m_horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode m_verticalOverflow = VerticalWrapMode::Truncate;
  mutable TextGenerator m_generator;
  mutable TextGenerator m_layoutGenerator;
};

}  // namespace engine
