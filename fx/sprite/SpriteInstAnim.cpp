/*
 * Groups sprites by material into blocks of limited size and draws the blocks in creation order.
 */
#include "fx/sprite/SpriteInstAnim.h"

#include "fx/sprite/AnimSprite.h"
#include "fx/sprite/SpriteBlock.h"

namespace Lumora::GameFramework {

void SpriteInstAnim::Update(float /*dt*/) {
  for (const auto& block : blocks) block->OnDraw();
}

void SpriteInstAnim::Add(AnimSprite& anim) { GetBlock(anim).Add(anim); }

// The block is found by its render data, not its material, so a material changed since Add does
// not matter.
void SpriteInstAnim::Remove(AnimSprite& anim) {
  RenderData* data = anim.renderData();
  if (!data) return;
  for (const auto& block : blocks) {
    if (block->data.get() == data) {
      block->Remove(anim);
      return;
    }
  }
}

void SpriteInstAnim::DiscardFrames() {
  for (const auto& block : blocks) {
    if (block->data) block->data->DiscardFrames();
  }
}

// Destroying a block's SpriteData detaches the sprites it still holds.
void SpriteInstAnim::Dispose() { blocks.clear(); }

RenderBlock& SpriteInstAnim::GetBlock(AnimSprite& anim) {
  engine::Material* material = anim.Material();
  for (const auto& block : blocks) {
    // A full block is passed over, so a material can own several blocks.
    if (block->IsMatch(material) && !block->IsFull()) return *block;
  }
  blocks.push_back(std::make_unique<SpriteBlock>(spriteMesh.Get(), material));
  return *blocks.back();
}

}  // namespace Lumora::GameFramework
