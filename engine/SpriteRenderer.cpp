#include "engine/SpriteRenderer.h"

#include "engine/Serializer.h"

namespace engine {

void SpriteRenderer::Transfer(Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("sprite", m_sprite);
  s.Field("material", m_material);
  s.Field("color", m_color);
  s.Field("flipX", m_flipX);
  s.Field("flipY", m_flipY);
  s.Field("sortingOrder", m_sortingOrder);
}

}  // namespace engine
