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

SpriteData::SpriteData() { anims.reserve(MaxCount); }

SpriteData::~SpriteData() {
  for (AnimSprite* anim : anims) {
    if (anim->renderData() == this) anim->SetRenderData(nullptr, -1);
  }
}

void SpriteData::Update() {
  RealCount = 0;
  for (int i = 0; i < Count; ++i) {
    AnimSprite& anim = *anims[static_cast<size_t>(i)];
    // A frame missing from the skin has nothing to show this frame.
    if (!anim.IsVisible || !anim.animSkinInfo) continue;
    const size_t slot = static_cast<size_t>(RealCount);
    Util::SetTRSHorizontal(mMatrixs[slot], anim.Position, MirrorRotation(anim), anim.Scale);
    indexList[slot] = static_cast<float>(anim.animSkinInfo->atlasIndex);
    uvList[slot] = anim.animSkinInfo->uv;
    const engine::Color& c = anim.m_Color;
    colorList[slot] = engine::Vector4(c.r, c.g, c.b, c.a);
    ++RealCount;
  }
}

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

void SpriteData::SetProperty(engine::MaterialPropertyBlock& property) {
  property.SetFloatArray(ID_Property_Index, indexList.data(), indexList.size());
  property.SetVectorArray(ID_Property_Position, uvList.data(), uvList.size());
  property.SetVectorArray(ID_Property_Color, colorList.data(), colorList.size());
}

void SpriteData::SetRotate(AnimBase& anim, int index) { WriteSlot(anim, index); }

void SpriteData::SetScale(AnimBase& anim, int index) { WriteSlot(anim, index); }

void SpriteData::WriteSlot(AnimBase& anim, int index) {
  if (index < 0 || index >= MaxCount) return;
  Util::SetTRS(mMatrixs[static_cast<size_t>(index)], anim.Position, MirrorRotation(anim), anim.Scale);
}

}  // namespace Lumora::GameFramework
