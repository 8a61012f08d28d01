#include "engine/Sprite.h"

#include "engine/Log.h"
#include "engine/Texture2D.h"

namespace engine {

Sprite::Sprite(Texture2D* texture, const Rect& rect, const Vector2& pivotPixels, float pixelsPerUnit,
               const Vector4& border)
    : Asset(std::string()),
      m_texture(texture),
      m_rect(rect),
      m_pivot(pivotPixels),
      m_pixelsPerUnit(pixelsPerUnit),
      m_border(border) {}

Sprite* Sprite::Create(Texture2D* texture, const Rect& rect, const Vector2& pivot, float pixelsPerUnit,
                       const Vector4& border) {
  if (!texture) {
    Debug::LogError("Sprite.Create: no texture");
    return nullptr;
  }
  if (rect.x < 0.0f || rect.y < 0.0f || rect.width < 0.0f || rect.height < 0.0f ||
      rect.XMax() > static_cast<float>(texture->width()) || rect.YMax() > static_cast<float>(texture->height())) {
    Debug::LogError(fmt::format("Sprite.Create: rect ({}, {}, {}, {}) lies outside the {}x{} texture '{}'", rect.x,
                                rect.y, rect.width, rect.height, texture->width(), texture->height(),
                                texture->Name()));
    return nullptr;
  }
  if (!(pixelsPerUnit > 0.0f)) {
    Debug::LogError("Sprite.Create: pixelsPerUnit must be above 0");
    return nullptr;
  }
  const Vector2 pivotPixels(pivot.x * rect.width, pivot.y * rect.height);
  return Asset::Create<Sprite>(texture, rect, pivotPixels, pixelsPerUnit, border);
}

Rect Sprite::uvRect() const {
  const Texture2D* t = texture();
  if (!t) return Rect(0.0f, 0.0f, 1.0f, 1.0f);
  const float w = static_cast<float>(t->width());
  const float h = static_cast<float>(t->height());
  return Rect(m_rect.x / w, m_rect.y / h, m_rect.width / w, m_rect.height / h);
}

}  // namespace engine
