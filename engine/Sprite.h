// Sprite: a rectangle of a texture with a pivot and a pixels-per-unit scale.
// Engine-owned like every asset; it refers to its texture weakly (the texture
// belongs to whoever loaded it).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Asset.h"
#include "engine/Rect.h"
#include "engine/Vector.h"

namespace engine {

class Texture2D;

class Sprite final : public Asset {
 public:
  // rect in texture pixels (it must lie inside the texture), pivot normalised
  // over the rect, border (left, bottom, right, top) in pixels. Null, with an
  // error, without a texture, for a rect outside it or a scale not above 0.
  static Sprite* Create(Texture2D* texture, const Rect& rect, const Vector2& pivot,
                        float pixelsPerUnit = 100.0f, const Vector4& border = Vector4::Zero());

  Texture2D* texture() const { return m_texture.Get(); }
  const Rect& rect() const { return m_rect; }
  // Where the sprite lies in its texture (the same as rect: nothing is packed tighter).
  const Rect& textureRect() const { return m_rect; }
  // The pivot in pixels from the rect's bottom-left corner.
  Vector2 pivot() const { return m_pivot; }
  float pixelsPerUnit() const { return m_pixelsPerUnit; }
  const Vector4& border() const { return m_border; }
  // The rect in texture coordinates (0..1); the whole texture without one.
  Rect uvRect() const;
  // The texture rect as (uMin, vMin, uMax, vMax), and the same inside the border.
  Vector4 outerUV() const;
  Vector4 innerUV() const;
  // The rect's corners in texture coordinates: top-left, top-right,
  // bottom-left, bottom-right.
  std::array<Vector2, 4> uvPoints() const;
  // Trimmed transparent margins (left, bottom, right, top) in pixels; zero unless set.
  const Vector4& padding() const { return m_padding; }
  void SetPadding(const Vector4& padding) { m_padding = padding; }

  // The sprite's own mesh: vertices in pixels from the rect's bottom-left
  // corner, their UVs, and triangles over them. A new sprite has the rect's
  // quad; OverrideGeometry sets a tight outline (vertices clamped into the
  // rect, triangles naming missing vertices refused with an error).
  const std::vector<Vector2>& vertices() const { return m_vertices; }
  const std::vector<Vector2>& uv() const { return m_uv; }
  const std::vector<std::uint16_t>& triangles() const { return m_triangles; }
  bool OverrideGeometry(const std::vector<Vector2>& vertices, const std::vector<std::uint16_t>& triangles);

 private:
  friend class Asset;
  Sprite(Texture2D* texture, const Rect& rect, const Vector2& pivotPixels, float pixelsPerUnit,
         const Vector4& border);

  Ref<Texture2D> m_texture;
  Rect m_rect;
  Vector2 m_pivot;
  float m_pixelsPerUnit = 100.0f;
  Vector4 m_border;
  Vector4 m_padding;
  std::vector<Vector2> m_vertices;
  std::vector<Vector2> m_uv;
  std::vector<std::uint16_t> m_triangles;
};

}  // namespace engine
