#include "engine/ui/Image.h"

#include "engine/Serializer.h"
#include "engine/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Image::Transfer(Serializer& s) {
  Graphic::Transfer(s);
  s.Field("sprite", m_sprite);
  s.Field("imageType", m_type);  // "type" is the component type name
  s.Field("preserveAspect", m_preserveAspect);
}

void Image::SetSprite(Sprite* sprite) {
  if (m_sprite.Get() == sprite) return;
  m_sprite = sprite;
  SetAllDirty();
}

void Image::SetType(Type type) {
  if (m_type == type) return;
  m_type = type;
  SetVerticesDirty();
}

void Image::SetPreserveAspect(bool value) {
  if (m_preserveAspect == value) return;
  m_preserveAspect = value;
  SetVerticesDirty();
}

Texture2D* Image::mainTexture() const {
  if (Sprite* sp = sprite(); sp && sp->texture()) return sp->texture();
  return Graphic::mainTexture();
}

float Image::pixelsPerUnit() const {
  const Sprite* sp = sprite();
  const float spritePixelsPerUnit = sp ? sp->pixelsPerUnit() : 100.0f;
  const Canvas* c = canvas();
  const float reference = c ? c->referencePixelsPerUnit() : 100.0f;
  return reference > 0.0f ? spritePixelsPerUnit / reference : spritePixelsPerUnit / 100.0f;
}

float Image::preferredWidth() const {
  const Sprite* sp = sprite();
  return sp ? sp->rect().width / pixelsPerUnit() : 0.0f;
}

float Image::preferredHeight() const {
  const Sprite* sp = sprite();
  return sp ? sp->rect().height / pixelsPerUnit() : 0.0f;
}

void Image::SetNativeSize() {
  RectTransform* rt = rectTransform();
  const Sprite* sp = sprite();
  if (!rt || !sp) return;
  const float ppu = pixelsPerUnit();
  rt->SetAnchorMax(rt->anchorMin());
  rt->SetSizeDelta(Vector2(sp->rect().width / ppu, sp->rect().height / ppu));
}

void Image::OnPopulateMesh(VertexHelper& vh) {
  const Sprite* sp = sprite();
  const RectTransform* rt = rectTransform();
  if (!sp || !rt) {
    Graphic::OnPopulateMesh(vh);
    return;
  }
  Rect r = rt->rect();
  const Vector2 size = sp->rect().Size();
  if (m_preserveAspect && size.x > 0.0f && size.y > 0.0f && r.width != 0.0f && r.height != 0.0f) {
    // Shrinks one side to the sprite's ratio; the pivot stays where it was.
    const Vector2 pivot = rt->pivot();
    const float spriteRatio = size.x / size.y;
    const float rectRatio = r.width / r.height;
    if (spriteRatio > rectRatio) {
      const float oldHeight = r.height;
      r.height = r.width / spriteRatio;
      r.y += (oldHeight - r.height) * pivot.y;
    } else {
      const float oldWidth = r.width;
      r.width = r.height * spriteRatio;
      r.x += (oldWidth - r.width) * pivot.x;
    }
  }
  const Rect uv = sp->uvRect();
  const Color32 c = color();
  const UIVertex quad[4] = {{Vector3(r.XMin(), r.YMin(), 0.0f), c, Vector2(uv.XMin(), uv.YMin()), {}},
                            {Vector3(r.XMin(), r.YMax(), 0.0f), c, Vector2(uv.XMin(), uv.YMax()), {}},
                            {Vector3(r.XMax(), r.YMax(), 0.0f), c, Vector2(uv.XMax(), uv.YMax()), {}},
                            {Vector3(r.XMax(), r.YMin(), 0.0f), c, Vector2(uv.XMax(), uv.YMin()), {}}};
  vh.AddQuad(quad);
}

}  // namespace engine
