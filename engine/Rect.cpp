// Rect containment, overlap and normalised-coordinate bodies.
#include "engine/Rect.h"

namespace engine {

namespace {

// The same area with non-negative width and height.
Rect OrderMinMax(Rect r) {
  if (r.XMin() > r.XMax()) {
    const float oldXMin = r.XMin();
    r.SetXMin(r.XMax());
    r.SetXMax(oldXMin);
  }
  if (r.YMin() > r.YMax()) {
    const float oldYMin = r.YMin();
    r.SetYMin(r.YMax());
    r.SetYMax(oldYMin);
  }
  return r;
}

}  // namespace

bool Rect::Contains(const Vector2& point) const {
  return point.x >= XMin() && point.x < XMax() && point.y >= YMin() && point.y < YMax();
}

bool Rect::Contains(const Vector3& point, bool allowInverse) const {
  if (!allowInverse) return Contains(Vector2(point.x, point.y));
  const bool xInside = (width < 0.0f && point.x <= XMin() && point.x > XMax()) ||
                       (width >= 0.0f && point.x >= XMin() && point.x < XMax());
  const bool yInside = (height < 0.0f && point.y <= YMin() && point.y > YMax()) ||
                       (height >= 0.0f && point.y >= YMin() && point.y < YMax());
  return xInside && yInside;
}

bool Rect::Overlaps(const Rect& other, bool allowInverse) const {
  Rect self = *this;
  Rect o = other;
  if (allowInverse) {
    self = OrderMinMax(self);
    o = OrderMinMax(o);
  }
  return o.XMax() > self.XMin() && o.XMin() < self.XMax() && o.YMax() > self.YMin() && o.YMin() < self.YMax();
}

Vector2 Rect::NormalizedToPoint(const Rect& rect, const Vector2& n) {
  return {Mathf::Lerp(rect.x, rect.XMax(), n.x), Mathf::Lerp(rect.y, rect.YMax(), n.y)};
}

Vector2 Rect::PointToNormalized(const Rect& rect, const Vector2& p) {
  return {Mathf::InverseLerp(rect.x, rect.XMax(), p.x), Mathf::InverseLerp(rect.y, rect.YMax(), p.y)};
}

}  // namespace engine
