// SpriteInstAnim: the instanced sprite renderer: blocks of one material and
// at most 1000 sprites, in creation order; emptied blocks stay for reuse.
#pragma once

#include <memory>
#include <vector>

#include "fx/sprite/RenderBlock.h"

namespace Lumora::GameFramework {

class AnimSprite;

class SpriteInstAnim {
 public:
  virtual ~SpriteInstAnim() = default;
  virtual void Update(float dt);
  virtual void Add(AnimSprite& anim);
  virtual void Remove(AnimSprite& anim);
  virtual void Dispose();
  // Every block rewrites all its slots at the next Update.
  void DiscardFrames();

  // The first block of the sprite's material with room; else a new one.
  RenderBlock& GetBlock(AnimSprite& anim);

  std::vector<std::unique_ptr<RenderBlock>> blocks;
  // The shared quad mesh new blocks draw (the module's).
  engine::Ref<engine::Mesh> spriteMesh;
};

}  // namespace Lumora::GameFramework
