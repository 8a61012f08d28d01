// Sprite: a rectangle of a texture with a pivot and a pixels-per-unit scale.
// Engine-owned like every asset; it refers to its texture weakly (the texture
// belongs to whoever loaded it).
#pragma once

#include <string>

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

 private:
  friend class Asset;
  Sprite(Texture2D* texture, const Rect& rect, const Vector2& pivotPixels, float pixelsPerUnit,
         const Vector4& border);

  Ref<Texture2D> m_texture;
  Rect m_rect;
  Vector2 m_pivot;
  float m_pixelsPerUnit = 100.0f;
  Vector4 m_border;
};

}  // namespace engine
