#include "engine/ui/RawImage.h"

#include "engine/Serializer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VertexHelper.h"

namespace engine {

void RawImage::Transfer(Serializer& s) {
  Graphic::Transfer(s);
  s.Field("texture", m_texture);
  s.Field("uvRect", m_uvRect);
}

void RawImage::SetTexture(Texture2D* texture) {
  if (m_texture.Get() == texture) return;
  m_texture = texture;
  SetMaterialDirty();
}

void RawImage::SetRenderTexture(RenderTexture* texture) {
  if (m_renderTexture.Get() == texture) return;
  m_renderTexture = texture;
  SetMaterialDirty();
}

void RawImage::SetUVRect(const Rect& rect) {
  if (m_uvRect == rect) return;
  m_uvRect = rect;
  SetVerticesDirty();
}

Texture2D* RawImage::mainTexture() const {
  if (Texture2D* t = m_texture.Get()) return t;
  return Texture2D::whiteTexture();
}

void RawImage::SetNativeSize() {
  RectTransform* rt = rectTransform();
  const Texture2D* t = m_texture.Get();
  if (!rt || !t) return;
  rt->SetAnchorMax(rt->anchorMin());
  rt->SetSizeDelta(Vector2(static_cast<float>(t->width()) * m_uvRect.width,
                           static_cast<float>(t->height()) * m_uvRect.height));
}

void RawImage::OnPopulateMesh(VertexHelper& vh) {
  const RectTransform* rt = rectTransform();
  if (!rt) return;
  const Rect r = rt->rect();
  const Rect& uv = m_uvRect;
  const Color32 c = color();
  const UIVertex quad[4] = {{Vector3(r.XMin(), r.YMin(), 0.0f), c, Vector2(uv.XMin(), uv.YMin()), {}},
                            {Vector3(r.XMin(), r.YMax(), 0.0f), c, Vector2(uv.XMin(), uv.YMax()), {}},
                            {Vector3(r.XMax(), r.YMax(), 0.0f), c, Vector2(uv.XMax(), uv.YMax()), {}},
                            {Vector3(r.XMax(), r.YMin(), 0.0f), c, Vector2(uv.XMax(), uv.YMin()), {}}};
  vh.AddQuad(quad);
}

}  // namespace engine
