// SpriteRendAnim: the fallback sprite renderer: one scene object with an
// engine sprite renderer per sprite.
#pragma once

#include <memory>
#include <vector>

#include "fx/sprite/SpriteRend.h"

namespace Lumora::GameFramework {

class AnimSprite;

class SpriteRendAnim {
 public:
  virtual ~SpriteRendAnim() = default;
  virtual void Update(float dt);
  virtual void Add(const std::shared_ptr<AnimSprite>& anim);
  // Destroys the sprite's object at once; nothing when it is not held.
  virtual void Remove(AnimSprite& anim);
  // Forgets the entries; their objects stay with their scene.
  virtual void Dispose();

  std::vector<std::unique_ptr<SpriteRend>> spriteList;
};

}  // namespace Lumora::GameFramework
