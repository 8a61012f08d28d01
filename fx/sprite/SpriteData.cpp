/*
 * Keeps a block's sprites in a dense list and fills the matrix and property arrays for its
 * instanced draw. Sprites may write their own slots through WriteFrame before Update runs; Update
 * accepts those slots if the count matches, and otherwise repacks the visible sprites. A sprite's
 * RenderIndex has to match its place in anims, which AddData and RemoveData maintain.
 */
#include "fx/sprite/SpriteData.h"

#include "core/ConstDefine.h"
#include "core/Util.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "fx/sprite/AnimSprite.h"

namespace Lumora::GameFramework {

namespace {

const engine::Quaternion& MirrorRotation(const AnimBase& anim) {
  return anim.isMirror ? ConstDefine::Forward() : ConstDefine::Back();
}

}  // namespace

SpriteData::SpriteData() : m_rotations{&ConstDefine::Back(), &ConstDefine::Forward()} { anims.reserve(MaxCount); }

SpriteData::~SpriteData() {
  // Sprites outlive the block, so their pointer back to it is cleared, but only where it still
  // names this block.
  for (AnimSprite* anim : anims) {
    if (anim->renderData() == this) anim->SetRenderData(nullptr, -1);
  }
}

[[gnu::always_inline]] inline void SpriteData::WriteDrawn(const AnimSprite& anim, size_t slot) {
  Util::SetTRSHorizontal(mMatrixs[slot], anim.Position, *m_rotations[anim.isMirror ? 1 : 0], anim.Scale);
  indexList[slot] = static_cast<float>(anim.animSkinInfo->atlasIndex);
  uvList[slot] = anim.animSkinInfo->uv;
  const engine::Color& c = anim.m_Color;
  colorList[slot] = engine::Vector4(c.r, c.g, c.b, c.a);
}

void SpriteData::Update() {
  // Equal counts mean no slot was left out, so the list order is already packed. If one of five
  // sprites is hidden, four writes do not match and the pass below packs slots 0 to 3, giving
  // RealCount 4.
  const bool written = m_framesWritten == Count;
  m_framesWritten = 0;
  if (written) {
    RealCount = Count;
    return;
  }
  RealCount = 0;
  for (int i = 0; i < Count; ++i) {
    const AnimSprite& anim = *anims[static_cast<size_t>(i)];
    // A frame missing from the skin has nothing to show this frame.
    if (!anim.IsVisible || !anim.animSkinInfo) continue;
    WriteDrawn(anim, static_cast<size_t>(RealCount));
    ++RealCount;
  }
}

void SpriteData::WriteFrame(AnimSprite& anim) {
  // A hidden sprite, or one without its frame, leaves packing to Update.
  if (!anim.IsVisible || !anim.animSkinInfo) return;
  const int index = anim.RenderIndex();
  // Rejects a stale index, which would overwrite another sprite's slot.
  if (index < 0 || index >= Count || anims[static_cast<size_t>(index)] != &anim) return;
  WriteDrawn(anim, static_cast<size_t>(index));
  ++m_framesWritten;
}

// Capacity is not checked here; callers need a block with room, as SpriteInstAnim::GetBlock
// supplies. The new index is the old Count, so Count grows last.
void SpriteData::AddData(AnimBase& anim) {
  auto* sprite = static_cast<AnimSprite*>(&anim);
  anims.push_back(sprite);
  Util::SetTRS(mMatrixs[static_cast<size_t>(Count)], zero, identity, anim.Scale);
  anim.SetRenderData(this, Count);
  ++Count;
}

void SpriteData::RemoveData(AnimBase& anim) {
  if (anim.renderData() != this) return;
  const int index = anim.RenderIndex();
  if (index < 0 || index >= Count || anims[static_cast<size_t>(index)] != &anim) return;
  const int last = Count - 1;
  // The last sprite fills the gap to keep the list dense: removing index 1 of four moves index 3
  // there. ReplaceData receives the removed sprite while it still holds its block and index.
  if (index != last) {
    AnimSprite* moved = anims[static_cast<size_t>(last)];
    anims[static_cast<size_t>(index)] = moved;
    moved->ReplaceData(anim);
  }
  anims.pop_back();
  // The removed sprite forgets the block, so a later turn of it cannot
  // rewrite the slot of the sprite that moved in.
  anim.SetRenderData(nullptr, -1);
  --Count;
}

// Hands over the arrays at full MaxCount length; entries from RealCount on may be stale, and the
// draw's instance count leaves them out.
void SpriteData::SetProperty(engine::MaterialPropertyBlock& property) {
  property.SetFloatArray(ID_Property_Index, indexList.data(), indexList.size());
  property.SetVectorArray(ID_Property_Position, uvList.data(), uvList.size());
  property.SetVectorArray(ID_Property_Color, colorList.data(), colorList.size());
}

void SpriteData::SetRotate(AnimBase& anim, int index) { WriteSlot(anim, index); }

void SpriteData::SetScale(AnimBase& anim, int index) { WriteSlot(anim, index); }

// Writes just the matrix; page, rectangle and tint wait for WriteDrawn.
void SpriteData::WriteSlot(AnimBase& anim, int index) {
  if (index < 0 || index >= MaxCount) return;
  Util::SetTRS(mMatrixs[static_cast<size_t>(index)], anim.Position, MirrorRotation(anim), anim.Scale);
}

}  // namespace Lumora::GameFramework
