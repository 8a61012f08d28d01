// SpriteRenderer: shows a sprite in the world, tinted and optionally mirrored.
// A renderer (enabled flag, material slot 0, sorting, visibility to the
// cameras). Data only: whatever draws reads these fields.
#pragma once

#include "engine/Color.h"
#include "engine/Renderer.h"
#include "engine/Sprite.h"
#include "engine/render/MaterialPropertyBlock.h"

namespace engine {

class SpriteRenderer : public Renderer {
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

 private:
  Ref<Sprite> m_sprite;
  Color m_color = Color::White();
  bool m_flipX = false;
  bool m_flipY = false;
};

}  // namespace engine
