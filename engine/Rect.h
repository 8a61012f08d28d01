// Axis-aligned 2D rectangles: Rect (float, position + size, may have a
// negative size) and RectInt (int). Edge setters move one edge and keep the
// opposite one where it was.
#pragma once

#include "engine/Vector.h"

namespace engine {

struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float width_, float height_) : x(x_), y(y_), width(width_), height(height_) {}
  constexpr Rect(const Vector2& position, const Vector2& size)
      : x(position.x), y(position.y), width(size.x), height(size.y) {}

  static constexpr Rect Zero() { return {}; }
  static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
    return {xmin, ymin, xmax - xmin, ymax - ymin};
  }

  constexpr void Set(float newX, float newY, float newWidth, float newHeight) {
    x = newX;
    y = newY;
    width = newWidth;
    height = newHeight;
  }

  constexpr float XMin() const { return x; }
  constexpr float YMin() const { return y; }
  constexpr float XMax() const { return x + width; }
  constexpr float YMax() const { return y + height; }
  constexpr void SetXMin(float value) {
    const float oldXMax = XMax();
    x = value;
    width = oldXMax - x;
  }
  constexpr void SetYMin(float value) {
    const float oldYMax = YMax();
    y = value;
    height = oldYMax - y;
  }
  constexpr void SetXMax(float value) { width = value - x; }
  constexpr void SetYMax(float value) { height = value - y; }

  constexpr Vector2 Position() const { return {x, y}; }
  constexpr void SetPosition(const Vector2& p) {
    x = p.x;
    y = p.y;
  }
  constexpr Vector2 Size() const { return {width, height}; }
  constexpr void SetSize(const Vector2& s) {
    width = s.x;
    height = s.y;
  }
  constexpr Vector2 Center() const { return {x + width / 2.0f, y + height / 2.0f}; }
  // Moves the rectangle; the size stays.
  constexpr void SetCenter(const Vector2& c) {
    x = c.x - width / 2.0f;
    y = c.y - height / 2.0f;
  }
  constexpr Vector2 Min() const { return {XMin(), YMin()}; }
  constexpr Vector2 Max() const { return {XMax(), YMax()}; }
  constexpr void SetMin(const Vector2& m) {
    SetXMin(m.x);
    SetYMin(m.y);
  }
  constexpr void SetMax(const Vector2& m) {
    SetXMax(m.x);
    SetYMax(m.y);
  }

  // Min edges inclusive, max edges exclusive. allowInverse also accepts
  // rectangles with a negative width or height.
  bool Contains(const Vector2& point) const;
  bool Contains(const Vector3& point, bool allowInverse = false) const;
  // Open overlap: touching edges do not count.
  bool Overlaps(const Rect& other, bool allowInverse = false) const;

  // Point at normalised coordinates (clamped to 0..1) inside the rectangle.
  static Vector2 NormalizedToPoint(const Rect& rect, const Vector2& normalizedCoords);
  // Normalised coordinates of a point, clamped to 0..1.
  static Vector2 PointToNormalized(const Rect& rect, const Vector2& point);

  // Exact comparison.
  friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

struct RectInt {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  constexpr RectInt() = default;
  constexpr RectInt(int x_, int y_, int width_, int height_) : x(x_), y(y_), width(width_), height(height_) {}
  constexpr RectInt(const Vector2Int& position, const Vector2Int& size)
      : x(position.x), y(position.y), width(size.x), height(size.y) {}

  // The lower and upper edges whatever the sign of the size.
  constexpr int XMin() const { return Mathf::Min(x, x + width); }
  constexpr int YMin() const { return Mathf::Min(y, y + height); }
  constexpr int XMax() const { return Mathf::Max(x, x + width); }
  constexpr int YMax() const { return Mathf::Max(y, y + height); }
  constexpr void SetXMin(int value) {
    const int oldXMax = XMax();
    x = value;
    width = oldXMax - x;
  }
  constexpr void SetYMin(int value) {
    const int oldYMax = YMax();
    y = value;
    height = oldYMax - y;
  }
  constexpr void SetXMax(int value) { width = value - x; }
  constexpr void SetYMax(int value) { height = value - y; }

  constexpr Vector2Int Position() const { return {x, y}; }
  constexpr Vector2Int Size() const { return {width, height}; }
  constexpr Vector2 Center() const { return {x + width / 2.0f, y + height / 2.0f}; }
  constexpr Vector2Int Min() const { return {XMin(), YMin()}; }
  constexpr Vector2Int Max() const { return {XMax(), YMax()}; }
  constexpr void SetMinMax(const Vector2Int& min, const Vector2Int& max) {
    x = min.x;
    y = min.y;
    width = max.x - min.x;
    height = max.y - min.y;
  }

  // Min edges inclusive, max edges exclusive.
  constexpr bool Contains(const Vector2Int& p) const {
    return p.x >= XMin() && p.y >= YMin() && p.x < XMax() && p.y < YMax();
  }
  constexpr bool Overlaps(const RectInt& other) const {
    return other.XMin() < XMax() && other.XMax() > XMin() && other.YMin() < YMax() && other.YMax() > YMin();
  }

  friend constexpr bool operator==(const RectInt&, const RectInt&) = default;
};

}  // namespace engine
