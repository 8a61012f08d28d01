#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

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
  s.Field("fillMethod", m_fillMethod);
  s.Field("fillOrigin", m_fillOrigin);
  s.Field("fillClockwise", m_fillClockwise);
  s.Field("alphaHitTestMinimumThreshold", m_alphaHitTestMinimumThreshold);
}

void Image::SetSprite(Sprite* sprite) {
  if (m_sprite.Get() == sprite) return;
  m_sprite = sprite;
  SetAllDirty();
}

void Image::SetOverrideSprite(Sprite* sprite) {
  if (m_overrideSprite.Get() == sprite) return;
  m_overrideSprite = sprite;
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

void Image::SetFillMethod(FillMethod value) {
  if (m_fillMethod == value) return;
  m_fillMethod = value;
  SetVerticesDirty();
}

void Image::SetFillOrigin(int value) {
  if (m_fillOrigin == value) return;
  m_fillOrigin = value;
  SetVerticesDirty();
}

void Image::SetFillClockwise(bool value) {
  if (m_fillClockwise == value) return;
  m_fillClockwise = value;
  SetVerticesDirty();
}

bool Image::IsRaycastLocationValid(const Vector2& screenPoint, const Camera* eventCamera) const {
  if (m_alphaHitTestMinimumThreshold <= 0.0f) return true;
  if (m_alphaHitTestMinimumThreshold > 1.0f) return false;
  const Sprite* sp = activeSprite();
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
  if (Sprite* sp = activeSprite(); sp && sp->texture()) return sp->texture();
  return Graphic::mainTexture();
}

float Image::pixelsPerUnit() const {
  const Sprite* sp = activeSprite();
  const float spritePixelsPerUnit = sp ? sp->pixelsPerUnit() : 100.0f;
  const Canvas* c = canvas();
  const float reference = c ? c->referencePixelsPerUnit() : 100.0f;
  return reference > 0.0f ? spritePixelsPerUnit / reference : spritePixelsPerUnit / 100.0f;
}

float Image::preferredWidth() const {
  const Sprite* sp = activeSprite();
  return sp ? sp->rect().width / pixelsPerUnit() : 0.0f;
}

float Image::preferredHeight() const {
  const Sprite* sp = activeSprite();
  return sp ? sp->rect().height / pixelsPerUnit() : 0.0f;
}

void Image::SetNativeSize() {
  RectTransform* rt = rectTransform();
  const Sprite* sp = activeSprite();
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
  if (!activeSprite() || !rectTransform()) {
    Graphic::OnPopulateMesh(vh);
    return;
  }
  vh.Clear();
  switch (m_type) {
    case Type::Simple:
      GenerateSimpleSprite(vh, m_preserveAspect);
      break;
    case Type::Sliced:
      GenerateSlicedSprite(vh);
      break;
    case Type::Tiled:
      GenerateTiledSprite(vh);
      break;
    case Type::Filled:
      GenerateFilledSprite(vh, m_preserveAspect);
      break;
  }
}

void Image::GenerateSlicedSprite(VertexHelper& vh) {
  const Sprite* sp = activeSprite();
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

Vector4 Image::GetDrawingDimensions(bool preserveAspect) const {
  const Sprite* sp = activeSprite();
  const RectTransform* rt = rectTransform();
  Rect r = rt ? rt->rect() : Rect();
  if (!sp) return Vector4(r.XMin(), r.YMin(), r.XMax(), r.YMax());
  const Vector4 padding = sp->padding();
  const Vector2 size = sp->rect().Size();
  const float spriteW = std::nearbyint(size.x);
  const float spriteH = std::nearbyint(size.y);
  const Vector4 v(spriteW > 0 ? padding.x / spriteW : 0.0f, spriteH > 0 ? padding.y / spriteH : 0.0f,
                  spriteW > 0 ? (spriteW - padding.z) / spriteW : 1.0f,
                  spriteH > 0 ? (spriteH - padding.w) / spriteH : 1.0f);
  if (preserveAspect && rt && size.x > 0.0f && size.y > 0.0f && r.width != 0.0f && r.height != 0.0f) {
    r = FitToRatio(r, size, rt->pivot());
  }
  return Vector4(r.x + r.width * v.x, r.y + r.height * v.y, r.x + r.width * v.z, r.y + r.height * v.w);
}

void Image::GenerateSimpleSprite(VertexHelper& vh, bool preserveAspect) {
  const Vector4 d = GetDrawingDimensions(preserveAspect);
  const Vector4 uv = activeSprite()->outerUV();
  const Color32 c = color();
  const UIVertex quad[4] = {{Vector3(d.x, d.y, 0.0f), c, Vector2(uv.x, uv.y), {}},
                            {Vector3(d.x, d.w, 0.0f), c, Vector2(uv.x, uv.w), {}},
                            {Vector3(d.z, d.w, 0.0f), c, Vector2(uv.z, uv.w), {}},
                            {Vector3(d.z, d.y, 0.0f), c, Vector2(uv.z, uv.y), {}}};
  vh.AddQuad(quad);
}

namespace {

// A 16-bit index buffer holds at most this many quads.
constexpr double kMaxTileQuads = 65000 / 4;

double TileCount(float length, float tile) { return length > 0.0f ? std::ceil(double(length) / tile) : 0.0; }

// emit(start, end, fraction) for each tile over [from, to], the last one cut
// short to the fraction of a whole tile it covers.
template <typename Emit>
void ForEachTile(float from, float to, float tile, Emit&& emit) {
  const int count = static_cast<int>(TileCount(to - from, tile));
  for (int i = 0; i < count; ++i) {
    const float start = from + tile * static_cast<float>(i);
    const float end = std::min(start + tile, to);
    if (end > start) emit(start, end, (end - start) / tile);
  }
}

void AddRectQuad(VertexHelper& vh, Color32 c, float x0, float y0, float x1, float y1, float u0, float v0, float u1,
                 float v1) {
  const UIVertex quad[4] = {{Vector3(x0, y0, 0.0f), c, Vector2(u0, v0), {}},
                            {Vector3(x0, y1, 0.0f), c, Vector2(u0, v1), {}},
                            {Vector3(x1, y1, 0.0f), c, Vector2(u1, v1), {}},
                            {Vector3(x1, y0, 0.0f), c, Vector2(u1, v0), {}}};
  vh.AddQuad(quad);
}

}  // namespace

void Image::GenerateTiledSprite(VertexHelper& vh) {
  const Sprite* sp = activeSprite();
  const Vector4 outer = sp->outerUV();
  const Vector4 inner = sp->innerUV();
  const Vector4 border = sp->border();
  const Rect rect = rectTransform()->rect();
  if (!std::isfinite(rect.width) || !std::isfinite(rect.height)) return;
  const float ppu = pixelsPerUnit();
  const Vector4 b = GetAdjustedBorders(border / ppu, rect);
  const float x0 = rect.x + b.x, x1 = rect.XMax() - b.z;
  const float y0 = rect.y + b.y, y1 = rect.YMax() - b.w;
  float tileW = (sp->rect().width - border.x - border.z) / ppu;
  float tileH = (sp->rect().height - border.y - border.w) / ppu;
  // A sprite that is all border tiles nothing: its inner area spans the rest.
  if (!(tileW > 0.0f)) tileW = std::max(x1 - x0, 1.0f);
  if (!(tileH > 0.0f)) tileH = std::max(y1 - y0, 1.0f);
  // Tiles far smaller than the rectangle would overflow the index buffer:
  // they grow until the mesh fits.
  for (;;) {
    const double nx = TileCount(x1 - x0, tileW), ny = TileCount(y1 - y0, tileH);
    if (nx * ny + 2 * (nx + ny) + 4 <= kMaxTileQuads) break;
    tileW *= 2.0f;
    tileH *= 2.0f;
  }
  const Color32 c = color();
  const float du = inner.z - inner.x, dv = inner.w - inner.y;
  if (m_fillCenter) {
    ForEachTile(y0, y1, tileH, [&](float ty0, float ty1, float fy) {
      ForEachTile(x0, x1, tileW, [&](float tx0, float tx1, float fx) {
        AddRectQuad(vh, c, tx0, ty0, tx1, ty1, inner.x, inner.y, inner.x + du * fx, inner.y + dv * fy);
      });
    });
  }
  if (border.SqrMagnitude() <= 0.0f) return;
  // The edges repeat along their length; the corners are drawn once.
  const float xs[4] = {rect.x, x0, x1, rect.XMax()};
  const float ys[4] = {rect.y, y0, y1, rect.YMax()};
  const float us[4] = {outer.x, inner.x, inner.z, outer.z};
  const float vs[4] = {outer.y, inner.y, inner.w, outer.w};
  for (int side = 0; side < 3; side += 2) {
    if (xs[side + 1] > xs[side]) {
      ForEachTile(y0, y1, tileH, [&](float ty0, float ty1, float fy) {
        AddRectQuad(vh, c, xs[side], ty0, xs[side + 1], ty1, us[side], inner.y, us[side + 1], inner.y + dv * fy);
      });
    }
    if (ys[side + 1] > ys[side]) {
      ForEachTile(x0, x1, tileW, [&](float tx0, float tx1, float fx) {
        AddRectQuad(vh, c, tx0, ys[side], tx1, ys[side + 1], inner.x, vs[side], inner.x + du * fx, vs[side + 1]);
      });
    }
  }
  for (int x = 0; x < 3; x += 2) {
    for (int y = 0; y < 3; y += 2) {
      if (xs[x + 1] > xs[x] && ys[y + 1] > ys[y]) {
        AddRectQuad(vh, c, xs[x], ys[y], xs[x + 1], ys[y + 1], us[x], vs[y], us[x + 1], vs[y + 1]);
      }
    }
  }
}

void Image::GenerateFilledSprite(VertexHelper& vh, bool preserveAspect) {
  if (m_fillAmount <= 0.0f) return;
  const Vector4 d = GetDrawingDimensions(preserveAspect);
  const Vector4 uv = activeSprite()->outerUV();
  const Color32 c = color();
  // The sprite's UVs are a linear map of the drawing rectangle.
  const auto vertex = [&](Vector2 p) {
    const float tu = d.z != d.x ? (p.x - d.x) / (d.z - d.x) : 0.0f;
    const float tv = d.w != d.y ? (p.y - d.y) / (d.w - d.y) : 0.0f;
    return UIVertex{Vector3(p.x, p.y, 0.0f), c, Vector2(uv.x + (uv.z - uv.x) * tu, uv.y + (uv.w - uv.y) * tv), {}};
  };
  if (m_fillMethod == FillMethod::Horizontal || m_fillMethod == FillMethod::Vertical) {
    Vector4 r = d;
    if (m_fillMethod == FillMethod::Horizontal) {
      const float w = (d.z - d.x) * m_fillAmount;
      if (m_fillOrigin == 1) r.x = d.z - w; else r.z = d.x + w;
    } else {
      const float h = (d.w - d.y) * m_fillAmount;
      if (m_fillOrigin == 1) r.y = d.w - h; else r.w = d.y + h;
    }
    const UIVertex quad[4] = {vertex(Vector2(r.x, r.y)), vertex(Vector2(r.x, r.w)), vertex(Vector2(r.z, r.w)),
                              vertex(Vector2(r.z, r.y))};
    vh.AddQuad(quad);
    return;
  }
  // Radial fills sweep a hand around a centre through one, two or four
  // quadrants; directions are numbered clockwise: up, right, down, left.
  enum { kUp, kRight, kDown, kLeft };
  const int origin = m_fillOrigin & 3;
  const float midX = (d.x + d.z) * 0.5f, midY = (d.y + d.w) * 0.5f;
  Vector2 centre;
  int start = kUp;
  int quadrants = 4;
  switch (m_fillMethod) {
    case FillMethod::Radial90: {
      const Vector2 corners[4] = {{d.x, d.y}, {d.x, d.w}, {d.z, d.w}, {d.z, d.y}};
      centre = corners[origin];
      // Each corner's two inward directions are origin and origin + 1, clockwise.
      start = m_fillClockwise ? origin : (origin + 1) % 4;
      quadrants = 1;
      break;
    }
    case FillMethod::Radial180: {
      const Vector2 sides[4] = {{midX, d.y}, {d.x, midY}, {midX, d.w}, {d.z, midY}};
      centre = sides[origin];
      start = m_fillClockwise ? (origin + 3) % 4 : (origin + 1) % 4;
      quadrants = 2;
      break;
    }
    default: {
      static constexpr int kStarts[4] = {kDown, kRight, kUp, kLeft};
      centre = Vector2(midX, midY);
      start = kStarts[origin];
      break;
    }
  }
  const auto axis = [&](int dir) {
    switch (dir) {
      case kUp: return Vector2(0.0f, d.w - centre.y);
      case kRight: return Vector2(d.z - centre.x, 0.0f);
      case kDown: return Vector2(0.0f, d.y - centre.y);
      default: return Vector2(d.x - centre.x, 0.0f);
    }
  };
  const int step = m_fillClockwise ? 1 : 3;
  constexpr float kQuarterTurn = 1.5707964f;
  for (int k = 0; k < quadrants; ++k) {
    const float amount = std::clamp(m_fillAmount * static_cast<float>(quadrants) - static_cast<float>(k), 0.0f, 1.0f);
    if (amount <= 0.0f) break;
    const int from = (start + step * k) % 4;
    const Vector2 a = axis(from), b = axis((from + step) % 4);
    // The hand's angle is measured on the quadrant's unit square, from a toward b.
    Vector2 far(1.0f, 1.0f), last(0.0f, 1.0f);
    if (amount < 1.0f) {
      const float angle = amount * kQuarterTurn;
      if (amount <= 0.5f) {
        far = Vector2(1.0f, std::tan(angle));
        last = far;
      } else {
        last = Vector2(std::tan(kQuarterTurn - angle), 1.0f);
      }
    }
    const auto at = [&](Vector2 s) { return vertex(centre + a * s.x + b * s.y); };
    const UIVertex quad[4] = {at(Vector2(0.0f, 0.0f)), at(Vector2(1.0f, 0.0f)), at(far), at(last)};
    vh.AddQuad(quad);
  }
}

}  // namespace engine
