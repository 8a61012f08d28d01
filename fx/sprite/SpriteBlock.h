// SpriteBlock: the instanced block of up to 1000 sprites of one material,
// drawn with one instanced draw of the shared quad mesh.
#pragma once

#include "fx/sprite/RenderBlock.h"

namespace Lumora::GameFramework {

class AnimSprite;

class SpriteBlock final : public RenderBlock {
 public:
  // For a first sprite: the module's mesh and the sprite's material.
  SpriteBlock(engine::Mesh* spriteMesh, engine::Material* spriteMaterial);
  void Add(AnimBase& anim) override;
  void Remove(AnimBase& anim) override;
  void OnDraw() override;
};

}  // namespace Lumora::GameFramework
