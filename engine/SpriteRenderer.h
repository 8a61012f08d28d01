// SpriteRenderer: shows a sprite in the world, tinted and optionally mirrored.
// Data only: whatever draws reads these fields.
#pragma once

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Material.h"
#include "engine/Sprite.h"
#include "engine/render/MaterialPropertyBlock.h"

namespace engine {

class SpriteRenderer : public Behaviour {
 public:
  SpriteRenderer() = default;
  std::string TypeName() const override { return "SpriteRenderer"; }
  void Transfer(Serializer& s) override;

  Sprite* sprite() const { return m_sprite.Get(); }
  void SetSprite(Sprite* sprite) { m_sprite = sprite; }
  const Color& color() const { return m_color; }
  void SetColor(const Color& color) { m_color = color; }
  bool flipX() const { return m_flipX; }
  void SetFlipX(bool flip) { m_flipX = flip; }
  bool flipY() const { return m_flipY; }
  void SetFlipY(bool flip) { m_flipY = flip; }
  // The material shared with every renderer that holds it; null without one.
  Material* sharedMaterial() const { return m_material.Get(); }
  void SetSharedMaterial(Material* material) { m_material = material; }
  int sortingOrder() const { return m_sortingOrder; }
  void SetSortingOrder(int order) { m_sortingOrder = order; }
  // Per-renderer values over the shared material: a copy in, a copy out.
  void GetPropertyBlock(MaterialPropertyBlock& block) const { block = m_block; }
  void SetPropertyBlock(const MaterialPropertyBlock& block) { m_block = block; }
  const MaterialPropertyBlock& propertyBlock() const { return m_block; }

 private:
  Ref<Sprite> m_sprite;
  Ref<Material> m_material;
  Color m_color = Color::White();
  bool m_flipX = false;
  bool m_flipY = false;
  int m_sortingOrder = 0;
  MaterialPropertyBlock m_block;
};

}  // namespace engine
