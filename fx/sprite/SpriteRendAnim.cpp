/*
 * Runs the fallback renderer as a flat list with one SpriteRend per animation, updated in list
 * order.
 */
#include "fx/sprite/SpriteRendAnim.h"

#include "fx/sprite/AnimSprite.h"

namespace Lumora::GameFramework {

void SpriteRendAnim::Update(float dt) {
  for (const auto& rend : spriteList) rend->Update(dt);
}

void SpriteRendAnim::Add(const std::shared_ptr<AnimSprite>& anim) {
  auto rend = std::make_unique<SpriteRend>();
  rend->Init(anim);
  spriteList.push_back(std::move(rend));
}

// The last entry fills the gap, so order is not kept: removing A from A, B, C leaves C, B. An
// animation not in the list is ignored.
void SpriteRendAnim::Remove(AnimSprite& anim) {
  for (size_t i = 0; i < spriteList.size(); ++i) {
    if (spriteList[i]->mAnim.get() != &anim) continue;
    spriteList[i]->Dispose();
    spriteList[i] = std::move(spriteList.back());
    spriteList.pop_back();
    return;
  }
}

void SpriteRendAnim::Dispose() { spriteList.clear(); }

}  // namespace Lumora::GameFramework
