#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/Log.h"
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
  s.Field("fillCenter", m_fillCenter);
  s.Field("fillAmount", m_fillAmount);
  s.Field("alphaHitTestMinimumThreshold", m_alphaHitTestMinimumThreshold);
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

void Image::SetFillCenter(bool value) {
  if (m_fillCenter == value) return;
  m_fillCenter = value;
  SetVerticesDirty();
}

void Image::SetFillAmount(float value) {
  value = std::clamp(value, 0.0f, 1.0f);
  if (m_fillAmount == value) return;
  m_fillAmount = value;
  SetVerticesDirty();
}

bool Image::IsRaycastLocationValid(const Vector2& screenPoint, const Camera* eventCamera) const {
  if (m_alphaHitTestMinimumThreshold <= 0.0f) return true;
  if (m_alphaHitTestMinimumThreshold > 1.0f) return false;
  const Sprite* sp = sprite();
  const RectTransform* rt = rectTransform();
  if (!sp || !rt || !sp->texture()) return true;
  const Texture2D* texture = sp->texture();
  if (!texture->isReadable()) {
    Debug::LogError(fmt::format("Image: the alpha hit test needs a readable texture; '{}' is not", texture->Name()));
    return true;
  }
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, screenPoint, eventCamera, local)) return false;
  const Rect r = rt->rect();
  if (r.width == 0.0f || r.height == 0.0f) return false;
  const Rect uv = sp->uvRect();
  const float u = uv.x + (local.x - r.x) / r.width * uv.width;
  const float v = uv.y + (local.y - r.y) / r.height * uv.height;
  return texture->GetPixelBilinear(u, v).a >= m_alphaHitTestMinimumThreshold;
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

Vector4 Image::GetAdjustedBorders(Vector4 border, const Rect& rect) {
  const float size[2] = {rect.width, rect.height};
  float* nearSide[2] = {&border.x, &border.y};
  float* farSide[2] = {&border.z, &border.w};
  for (int axis = 0; axis < 2; ++axis) {
    const float sum = *nearSide[axis] + *farSide[axis];
    if (size[axis] < sum && sum != 0.0f) {
      const float ratio = size[axis] / sum;
      *nearSide[axis] *= ratio;
      *farSide[axis] *= ratio;
    }
  }
  return border;
}

void Image::OnPopulateMesh(VertexHelper& vh) {
  if (!sprite() || !rectTransform()) {
    Graphic::OnPopulateMesh(vh);
    return;
  }
  vh.Clear();
  if (m_type == Type::Sliced) {
    GenerateSlicedSprite(vh);
  } else {
    GenerateSimpleSprite(vh, m_preserveAspect);
  }
}

void Image::GenerateSlicedSprite(VertexHelper& vh) {
  const Sprite* sp = sprite();
  const Vector4 border = sp->border();
  if (border.SqrMagnitude() <= 0.0f) {
    GenerateSimpleSprite(vh, false);
    return;
  }
  const Vector4 outer = sp->outerUV();
  const Vector4 inner = sp->innerUV();
  const Rect rect = rectTransform()->rect();
  const float ppu = pixelsPerUnit();
  const Vector4 padding = sp->padding() / ppu;
  const Vector4 adjusted = GetAdjustedBorders(border / ppu, rect);
  const float vx[4] = {rect.x + padding.x, rect.x + adjusted.x, rect.x + rect.width - adjusted.z,
                       rect.x + rect.width - padding.z};
  const float vy[4] = {rect.y + padding.y, rect.y + adjusted.y, rect.y + rect.height - adjusted.w,
                       rect.y + rect.height - padding.w};
  const float ux[4] = {outer.x, inner.x, inner.z, outer.z};
  const float uy[4] = {outer.y, inner.y, inner.w, outer.w};
  const Color32 c = color();
  vh.ReserveQuads(9);
  for (int x = 0; x < 3; ++x) {
    for (int y = 0; y < 3; ++y) {
      if (!m_fillCenter && x == 1 && y == 1) continue;
      const UIVertex quad[4] = {{Vector3(vx[x], vy[y], 0.0f), c, Vector2(ux[x], uy[y]), {}},
                                {Vector3(vx[x], vy[y + 1], 0.0f), c, Vector2(ux[x], uy[y + 1]), {}},
                                {Vector3(vx[x + 1], vy[y + 1], 0.0f), c, Vector2(ux[x + 1], uy[y + 1]), {}},
                                {Vector3(vx[x + 1], vy[y], 0.0f), c, Vector2(ux[x + 1], uy[y]), {}}};
      vh.AddQuad(quad);
    }
  }
}

Rect Image::FitToRatio(Rect r, Vector2 size, Vector2 pivot) {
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
  return r;
}

void Image::GenerateSimpleSprite(VertexHelper& vh, bool preserveAspect) {
  const Sprite* sp = sprite();
  const RectTransform* rt = rectTransform();
  Rect r = rt->rect();
  const Vector2 size = sp->rect().Size();
  if (preserveAspect && size.x > 0.0f && size.y > 0.0f && r.width != 0.0f && r.height != 0.0f) {
    r = FitToRatio(r, size, rt->pivot());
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
