#include "engine/SpriteRenderer.h"

#include "engine/Serializer.h"

namespace engine {

void SpriteRenderer::Transfer(Serializer& s) {
  // A sprite renderer's data names its one material and its order itself.
  Behaviour::Transfer(s);
  s.Field("sprite", m_sprite);
  Ref<Material> material(sharedMaterial());
  s.Field("material", material);
  if (s.IsReading() && material) SetSharedMaterial(material.Get());
  s.Field("color", m_color);
  s.Field("flipX", m_flipX);
  s.Field("flipY", m_flipY);
  int order = sortingOrder();
  s.Field("sortingOrder", order);
  SetSortingOrder(order);
}

}  // namespace engine
