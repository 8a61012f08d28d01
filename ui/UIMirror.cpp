/*
 * Rewrites a UI graphic's triangles so that half or a quarter of a picture fills the whole
 * rectangle by reflection. ModifyMesh pulls the triangles into one shared list, picks a step by
 * the image's type and writes the list back to the vertex helper. The simple and sliced steps move
 * the vertices and hand over to Mirror, which appends the reflected copies; the tiled step keeps
 * the positions and reflects texture coordinates instead. While m_isGradualMat is set, the steps
 * also fill uv1 with each vertex's place in the rectangle.
 */
#include "ui/UIMirror.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Serializer.h"
#include "engine/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ui/ImageEx.h"

namespace Lumora::GameFramework {

using engine::UIVertex;

namespace {

// One list serves all mirrors, so its memory is reused from one rebuild to the next. Nothing that
// ModifyMesh calls may start another ModifyMesh while the list is in use.
std::vector<UIVertex>& Pool() {
  static std::vector<UIVertex> pool;
  return pool;
}

float Dist(const engine::Vector3& a, const engine::Vector3& b) { return (a - b).Magnitude(); }

// Looks for corners that coincide, pair by pair; a triangle whose three corners lie apart on one
// line is not caught.
bool Degenerate(const UIVertex* t) {
  constexpr float kEps = 0.00001f;
  return Dist(t[0].position, t[1].position) < kEps || Dist(t[1].position, t[2].position) < kEps ||
         Dist(t[0].position, t[2].position) < kEps;
}

}  // namespace

void UIMirror::Transfer(engine::Serializer& s) {
  engine::BaseMeshEffect::Transfer(s);
  int type = static_cast<int>(m_MirrorType);
  s.Field("m_MirrorType", type);
  // A number outside 0 to 2 leaves the mirror type as it was, so loaded data cannot bring in a
  // value that the switches below lack.
  if (s.IsReading() && type >= 0 && type <= 2) m_MirrorType = static_cast<MirrorType>(type);
}

engine::RectTransform* UIMirror::rect() {
  if (!m_RectTransform) m_RectTransform = GetComponent<engine::RectTransform>();
  return m_RectTransform.Get();
}

void UIMirror::OnEnable() {
  auto* image = dynamic_cast<ImageEx*>(graphic());
  // Taken once per enable: a later change of the image's IsGradualMat shows here only after the
  // effect is enabled again.
  m_isGradualMat = image && image->IsGradualMat;
  engine::BaseMeshEffect::OnEnable();
}

void UIMirror::SetMirrorType(MirrorType type) {
  if (m_MirrorType == type) return;
  m_MirrorType = type;
  if (engine::Graphic* g = graphic()) g->SetVerticesDirty();
}

void UIMirror::SetNativeSize() {
  auto* image = dynamic_cast<engine::Image*>(graphic());
  engine::RectTransform* rt = rect();
  if (!image || !image->activeSprite() || !rt) return;
  const float ppu = image->pixelsPerUnit();
  const float w = image->activeSprite()->rect().width / ppu;
  const float h = image->activeSprite()->rect().height / ppu;
  // With both anchors on one point, the size delta is the size itself. A 120 by 80 sprite at 2
  // pixels per unit measures 60 by 40, so Horizontal gives 120 by 40 and Quarter 120 by 80.
  rt->SetAnchorMax(rt->anchorMin());
  switch (m_MirrorType) {
    case MirrorType::Horizontal:
      rt->SetSizeDelta(engine::Vector2(2.0f * w, h));
      break;
    case MirrorType::Vertical:
      rt->SetSizeDelta(engine::Vector2(w, 2.0f * h));
      break;
    case MirrorType::Quarter:
      rt->SetSizeDelta(engine::Vector2(2.0f * w, 2.0f * h));
      break;
  }
  image->SetVerticesDirty();
}

// Stores the position as a fraction of the rectangle in uv1; a side of zero length gives 0 instead
// of a division by zero. It must run after the vertex has its final position.
void UIMirror::Normalise(UIVertex& v, const engine::Rect& r) const {
  v.uv1 = engine::Vector2(r.width != 0.0f ? (v.position.x - r.XMin()) / r.width : 0.0f,
                          r.height != 0.0f ? (v.position.y - r.YMin()) / r.height : 0.0f);
}

void UIMirror::ModifyMesh(engine::VertexHelper& vh) {
  if (!isActiveAndEnabled()) return;
  engine::Graphic* g = graphic();
  engine::RectTransform* rt = rect();
  if (!g || !rt) return;
  const engine::Rect r = rt->rect();
  std::vector<UIVertex>& verts = Pool();
  vh.GetUIVertexStream(verts);
  auto* image = dynamic_cast<engine::Image*>(g);
  if (!image) {
    SimpleStep(verts, r);
  } else {
    switch (image->type()) {
      case engine::Image::Type::Simple:
        SimpleStep(verts, r);
        break;
      case engine::Image::Type::Sliced:
        SlicedStep(verts, r);
        break;
      case engine::Image::Type::Tiled:
        TiledStep(verts, r);
        break;
      default:
        verts.clear();
        return;  // filled images keep their mesh
    }
  }
  // The stream already holds the old triangles, so the helper is emptied first; otherwise the
  // unmirrored mesh would stay beneath the new one.
  vh.Clear();
  vh.AddUIVertexTriangleStream(verts);
  verts.clear();
}

// Halves each vertex's distance from the lower edge of every mirrored axis. With XMin -50 and
// width 100, x = 50 moves to 0 and x = -50 stays; Mirror then sends -50 to 50.
void UIMirror::SimpleStep(std::vector<UIVertex>& verts, const engine::Rect& r) {
  const bool onX = m_MirrorType != MirrorType::Vertical;
  const bool onY = m_MirrorType != MirrorType::Horizontal;
  for (UIVertex& v : verts) {
    if (onX) v.position.x = (r.XMin() + v.position.x) * 0.5f;
    if (onY) v.position.y = (r.YMin() + v.position.y) * 0.5f;
    if (m_isGradualMat) Normalise(v, r);
  }
  Mirror(verts, r);
}

void UIMirror::SlicedStep(std::vector<UIVertex>& verts, const engine::Rect& r) {
  auto* image = dynamic_cast<engine::Image*>(graphic());
  engine::Sprite* sprite = image ? image->activeSprite() : nullptr;
  if (!sprite || sprite->border() == engine::Vector4::Zero()) {
    SimpleStep(verts, r);
    return;
  }
  const float ppu = image->pixelsPerUnit();
  engine::Vector4 border = sprite->border() / ppu;  // left, bottom, right, top
  // Borders wider together than the rectangle are shrunk in proportion: 80 and 120 in a width of
  // 100 give k = 0.5, so 40 and 60. The test for a positive sum keeps the divisor from being zero.
  if (border.x + border.z > r.width && border.x + border.z > 0.0f) {
    const float k = r.width / (border.x + border.z);
    border.x *= k;
    border.z *= k;
  }
  if (border.y + border.w > r.height && border.y + border.w > 0.0f) {
    const float k = r.height / (border.y + border.w);
    border.y *= k;
    border.w *= k;
  }
  const bool onX = m_MirrorType != MirrorType::Vertical;
  const bool onY = m_MirrorType != MirrorType::Horizontal;
  const float halfW = r.width / 2.0f, centreX = r.XMin() + halfW;
  const float halfH = r.height / 2.0f, centreY = r.YMin() + halfH;
  for (UIVertex& v : verts) {
    if (onX) {
      // A left border wider than half the rectangle would cross the mirror line, so vertices at or
      // beyond the centre are put on it.
      if (halfW < border.x && v.position.x >= centreX) {
        v.position.x = centreX;
      } else if (v.position.x >= border.x) {
        v.position.x = r.XMin() + v.position.x;
      }
    }
    if (onY) {
      if (halfH < border.y && v.position.y >= centreY) {
        v.position.y = centreY;
      } else if (v.position.y >= border.y) {
        v.position.y = r.YMin() + v.position.y;
      }
    }
    if (m_isGradualMat) Normalise(v, r);
  }
  // Squeezing collapses the middle cells: drop the empty triangles.
  size_t count = verts.size() / 3;
  size_t t = 0;
  while (t < count) {
    if (Degenerate(&verts[3 * t])) {
      --count;
      // The last triangle fills the gap, and t stays put because the one moved in has not been
      // tested yet. Triangle order may change; when the empty triangle is itself the last,
      // shrinking count is enough.
      if (t != count) std::copy_n(verts.begin() + static_cast<std::ptrdiff_t>(3 * count), 3,
                                  verts.begin() + static_cast<std::ptrdiff_t>(3 * t));
      continue;
    }
    ++t;
  }
  verts.resize(3 * count);
  Mirror(verts, r);
}

void UIMirror::TiledStep(std::vector<UIVertex>& verts, const engine::Rect& r) {
  auto* image = dynamic_cast<engine::Image*>(graphic());
  engine::Sprite* sprite = image ? image->activeSprite() : nullptr;
  if (!sprite || verts.size() < 3) return;
  const float ppu = image->pixelsPerUnit();
  const float tileW = sprite->rect().width / ppu, tileH = sprite->rect().height / ppu;
  const engine::Vector4 inner = sprite->innerUV();
  const bool onX = m_MirrorType != MirrorType::Vertical;
  const bool onY = m_MirrorType != MirrorType::Horizontal;
  for (size_t t = 0; t + 2 < verts.size(); t += 3) {
    UIVertex* tri = &verts[t];
    // The middle of the bounding box, not the mean of the corners, gives both triangles of a
    // tile's quad the same centre and so the same column.
    const float cx = (std::max({tri[0].position.x, tri[1].position.x, tri[2].position.x}) +
                      std::min({tri[0].position.x, tri[1].position.x, tri[2].position.x})) / 2.0f;
    const float cy = (std::max({tri[0].position.y, tri[1].position.y, tri[2].position.y}) +
                      std::min({tri[0].position.y, tri[1].position.y, tri[2].position.y})) / 2.0f;
    if (onX && tileW > 0.0f) {
      const int column = static_cast<int>(std::floor((cx - r.XMin()) / tileW));
      // With XMin -100 and tiles 40 wide, a centre at -40 gives 60 / 40 = 1.5, column 1, which is
      // flipped. Testing against 0 rather than 1 also catches negative odd columns.
      if (column % 2 != 0) {
        // Reflects u within the sprite's inner range: between 0.25 and 0.75, 0.25 becomes 0.75 and
        // 0.75 becomes 0.25.
        for (int i = 0; i < 3; ++i) tri[i].uv0.x = inner.z - tri[i].uv0.x + inner.x;
      }
    }
    if (onY && tileH > 0.0f) {
      const int row = static_cast<int>(std::floor((cy - r.YMin()) / tileH));
      if (row % 2 != 0) {
        for (int i = 0; i < 3; ++i) tri[i].uv0.y = inner.w - tri[i].uv0.y + inner.y;
      }
    }
    if (m_isGradualMat) {
      for (int i = 0; i < 3; ++i) Normalise(tri[i], r);
    }
  }
}

void UIMirror::Mirror(std::vector<UIVertex>& verts, const engine::Rect& r) {
  const float cx = r.XMin() + r.width / 2.0f, cy = r.YMin() + r.height / 2.0f;
  const size_t n = verts.size();
  auto copyAcross = [&](size_t count, bool onX) {
    for (size_t i = 0; i < count; ++i) {
      UIVertex v = verts[i];
      if (onX) {
        v.position.x = 2.0f * cx - v.position.x;
      } else {
        v.position.y = 2.0f * cy - v.position.y;
      }
      // The copy carries its source's uv1, which no longer fits the reflected position.
      if (m_isGradualMat) Normalise(v, r);
      verts.push_back(v);
    }
  };
  switch (m_MirrorType) {
    case MirrorType::Horizontal:
      verts.reserve(2 * n);
      copyAcross(n, true);
      break;
    case MirrorType::Vertical:
      verts.reserve(2 * n);
      copyAcross(n, false);
      break;
    case MirrorType::Quarter:
      verts.reserve(4 * n);
      copyAcross(n, true);
      // The second pass takes in the copies made by the first, so 6 vertices become 12 and then
      // 24, covering all four quarters.
      copyAcross(2 * n, false);
      break;
  }
}

}  // namespace Lumora::GameFramework
