#include "engine/Sprite.h"

#include <algorithm>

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
      m_border(border) {
  OverrideGeometry({Vector2(0.0f, 0.0f), Vector2(0.0f, rect.height), Vector2(rect.width, rect.height),
                    Vector2(rect.width, 0.0f)},
                   {0, 1, 2, 2, 3, 0});
}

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

Vector4 Sprite::outerUV() const {
  const Rect uv = uvRect();
  return Vector4(uv.XMin(), uv.YMin(), uv.XMax(), uv.YMax());
}

Vector4 Sprite::innerUV() const {
  const Texture2D* t = texture();
  if (!t) return Vector4(0.0f, 0.0f, 1.0f, 1.0f);
  const float w = static_cast<float>(t->width());
  const float h = static_cast<float>(t->height());
  return Vector4((m_rect.x + m_border.x) / w, (m_rect.y + m_border.y) / h, (m_rect.XMax() - m_border.z) / w,
                 (m_rect.YMax() - m_border.w) / h);
}

std::array<Vector2, 4> Sprite::uvPoints() const {
  const Rect uv = uvRect();
  return {Vector2(uv.XMin(), uv.YMax()), Vector2(uv.XMax(), uv.YMax()), Vector2(uv.XMin(), uv.YMin()),
          Vector2(uv.XMax(), uv.YMin())};
}

bool Sprite::OverrideGeometry(const std::vector<Vector2>& vertices, const std::vector<std::uint16_t>& triangles) {
  if (triangles.size() % 3 != 0) {
    Debug::LogError("Sprite.OverrideGeometry: the triangle list is not a multiple of three");
    return false;
  }
  for (std::uint16_t index : triangles) {
    if (index >= vertices.size()) {
      Debug::LogError(fmt::format("Sprite.OverrideGeometry: triangle index {} beyond {} vertices", index,
                                  vertices.size()));
      return false;
    }
  }
  const Texture2D* t = texture();
  const float w = t ? static_cast<float>(t->width()) : 1.0f;
  const float h = t ? static_cast<float>(t->height()) : 1.0f;
  m_vertices.clear();
  m_uv.clear();
  for (Vector2 v : vertices) {
    v.x = std::clamp(v.x, 0.0f, m_rect.width);
    v.y = std::clamp(v.y, 0.0f, m_rect.height);
    m_vertices.push_back(v);
    m_uv.emplace_back((m_rect.x + v.x) / w, (m_rect.y + v.y) / h);
  }
  m_triangles = triangles;
  return true;
}

}  // namespace engine
