#include "engine/ui/Text.h"

#include "engine/Serializer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Text::Transfer(Serializer& s) {
  Graphic::Transfer(s);
  s.Field("text", m_text);
  if (s.IsWriting()) {
    s.Node()["font"] = m_font ? Json(m_font->Name()) : Json(nullptr);
  } else if (auto it = s.Node().find("font"); it != s.Node().end() && it->is_string()) {
    m_font = Font::Load(it->get<std::string>());
  } else {
    s.Field("font", m_font);
  }
  s.Field("fontSize", m_fontSize);
  s.Field("fontStyle", m_fontStyle);
  s.Field("lineSpacing", m_lineSpacing);
  s.Field("supportRichText", m_richText);
  s.Field("alignment", m_alignment);
  s.Field("horizontalOverflow", m_horizontalOverflow);
  s.Field("verticalOverflow", m_verticalOverflow);
}

template <typename T>
void Text::Change(T& field, T value) {
  if (field == value) return;
  field = std::move(value);
  SetVerticesDirty();
  SetLayoutDirty();
}

void Text::SetText(std::string text) { Change(m_text, std::move(text)); }
void Text::SetFontSize(int size) { Change(m_fontSize, size); }
void Text::SetFontStyle(FontStyle style) { Change(m_fontStyle, style); }
void Text::SetLineSpacing(float spacing) { Change(m_lineSpacing, spacing); }
void Text::SetSupportRichText(bool value) { Change(m_richText, value); }
void Text::SetAlignment(TextAnchor anchor) { Change(m_alignment, anchor); }
void Text::SetHorizontalOverflow(HorizontalWrapMode mode) { Change(m_horizontalOverflow, mode); }
void Text::SetVerticalOverflow(VerticalWrapMode mode) { Change(m_verticalOverflow, mode); }

void Text::SetFont(Font* font) {
  if (m_font.Get() == font) return;
  m_font = font;
  SetAllDirty();
}

float Text::pixelsPerUnit() const {
  const Canvas* c = canvas();
  return c ? c->scaleFactor() : 1.0f;
}

TextGenerationSettings Text::GetGenerationSettings(const Vector2& extents) const {
  TextGenerationSettings s;
  s.font = font();
  s.fontSize = m_fontSize;
  s.fontStyle = m_fontStyle;
  s.lineSpacing = m_lineSpacing;
  s.richText = m_richText;
  s.textAnchor = m_alignment;
  s.horizontalOverflow = m_horizontalOverflow;
  s.verticalOverflow = m_verticalOverflow;
  s.generationExtents = extents;
  const RectTransform* rt = rectTransform();
  s.pivot = rt ? rt->pivot() : Vector2(0.5f, 0.5f);
  s.scaleFactor = pixelsPerUnit();
  s.color = color();
  return s;
}

float Text::preferredWidth() const {
  return m_layoutGenerator.GetPreferredWidth(m_text, GetGenerationSettings(Vector2::Zero()));
}

float Text::preferredHeight() const {
  const RectTransform* rt = rectTransform();
  const float width = rt ? rt->rect().width : 0.0f;
  return m_layoutGenerator.GetPreferredHeight(m_text, GetGenerationSettings(Vector2(width, 0.0f)));
}

const TextGenerator& Text::cachedTextGenerator() const {
  const RectTransform* rt = rectTransform();
  const Vector2 extents = rt ? rt->rect().Size() : Vector2::Zero();
  m_generator.Populate(m_text, GetGenerationSettings(extents));
  return m_generator;
}

void Text::OnPopulateMesh(VertexHelper& vh) { cachedTextGenerator().FillVertices(vh); }

}  // namespace engine
