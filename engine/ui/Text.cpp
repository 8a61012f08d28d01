#include "engine/ui/Text.h"

#include <cmath>

#include "engine/Serializer.h"
#include "engine/Texture2D.h"
#include "engine/Utf.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FontUpdateTracker.h"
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
  s.Field("resizeTextForBestFit", m_bestFit);
  s.Field("resizeTextMinSize", m_bestFitMin);
  s.Field("resizeTextMaxSize", m_bestFitMax);
  s.Field("fontStyle", m_fontStyle);
  s.Field("lineSpacing", m_lineSpacing);
  s.Field("supportRichText", m_richText);
  s.Field("alignByGeometry", m_alignByGeometry);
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
void Text::SetResizeTextForBestFit(bool value) { Change(m_bestFit, value); }
void Text::SetResizeTextMinSize(int size) { Change(m_bestFitMin, size); }
void Text::SetResizeTextMaxSize(int size) { Change(m_bestFitMax, size); }
void Text::SetFontStyle(FontStyle style) { Change(m_fontStyle, style); }
void Text::SetLineSpacing(float spacing) { Change(m_lineSpacing, spacing); }
void Text::SetSupportRichText(bool value) { Change(m_richText, value); }
void Text::SetAlignment(TextAnchor anchor) { Change(m_alignment, anchor); }
void Text::SetHorizontalOverflow(HorizontalWrapMode mode) { Change(m_horizontalOverflow, mode); }
void Text::SetVerticalOverflow(VerticalWrapMode mode) { Change(m_verticalOverflow, mode); }

void Text::SetFont(Font* font) {
  if (font == m_font.Get()) return;
  if (isActiveAndEnabled()) FontUpdateTracker::UntrackText(this);
  m_font = font;
  if (isActiveAndEnabled()) FontUpdateTracker::TrackText(this);
  SetAllDirty();
}

void Text::OnEnable() {
  Graphic::OnEnable();
  FontUpdateTracker::TrackText(this);
}

void Text::OnDisable() {
  FontUpdateTracker::UntrackText(this);
  Graphic::OnDisable();
}

void Text::FontTextureChanged() {
  ++m_fontTextureChanges;
  SetVerticesDirty();
}

Texture2D* Text::mainTexture() const {
  Font* f = font();
  return f ? f->texture() : Graphic::mainTexture();
}

std::u16string Text::LayoutText() const { return Utf8ToUtf16(m_text); }

float Text::pixelsPerUnit() const {
  const Canvas* c = canvas();
  return c ? c->scaleFactor() : 1.0f;
}

TextGenerationSettings Text::GetGenerationSettings(const Vector2& extents) const {
  TextGenerationSettings s;
  s.font = font();
  s.fontSize = m_fontSize;
  s.resizeTextForBestFit = m_bestFit;
  s.resizeTextMinSize = m_bestFitMin;
  s.resizeTextMaxSize = m_bestFitMax;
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
  return m_layoutGenerator.GetPreferredWidth(LayoutText(), GetGenerationSettings(Vector2::Zero())) / pixelsPerUnit();
}

float Text::preferredHeight() const {
  const RectTransform* rt = rectTransform();
  const float width = rt ? rt->rect().width : 0.0f;
  return m_layoutGenerator.GetPreferredHeight(LayoutText(), GetGenerationSettings(Vector2(width, 0.0f))) /
         pixelsPerUnit();
}

const TextGenerator& Text::cachedTextGenerator() const {
  const RectTransform* rt = rectTransform();
  const Vector2 extents = rt ? rt->rect().Size() : Vector2::Zero();
  m_generator.Populate(LayoutText(), GetGenerationSettings(extents));
  return m_generator;
}

Vector2 Text::RoundingOffset(const Vector2& firstVertex) const {
  const Canvas* c = canvas();
  if (!c || !c->pixelPerfect()) return Vector2::Zero();
  return Vector2(std::round(firstVertex.x), std::round(firstVertex.y)) - firstVertex;
}

void Text::FillScaled(const TextGenerator& gen, VertexHelper& vh) const {
  const std::vector<UIVertex>& verts = gen.verts();
  if (verts.empty()) return;
  const float ppu = pixelsPerUnit();
  const float unitsPerPixel = 1.0f / ppu;
  const Vector2 offset = RoundingOffset(Vector2(verts[0].position.x, verts[0].position.y));
  vh.ReserveQuads(static_cast<int>(verts.size() / 4));
  for (size_t q = 0; q + 3 < verts.size(); q += 4) {
    const int start = vh.currentVertCount();
    for (size_t k = 0; k < 4; ++k) {
      UIVertex v = verts[q + k];
      v.position.x = (v.position.x + offset.x) * unitsPerPixel;
      v.position.y = (v.position.y + offset.y) * unitsPerPixel;
      vh.AddVert(v);
    }
    vh.AddTriangle(start, start + 1, start + 2);
    vh.AddTriangle(start + 2, start + 3, start);
  }
}

void Text::OnPopulateMesh(VertexHelper& vh) {
  if (!font()) return;
  FillScaled(cachedTextGenerator(), vh);
}

}  // namespace engine
