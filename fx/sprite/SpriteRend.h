// SpriteRend: one sprite of the fallback renderer: a scene object of its own
// with an engine sprite renderer that follows the animation's frame,
// mirroring, colour, visibility, layer, scale and position.
#pragma once

#include <memory>

#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "engine/Transform.h"
#include "fx/sprite/SpriteAnimData.h"

namespace Lumora::GameFramework {

class AnimSprite;

class SpriteRend {
 public:
  void Init(const std::shared_ptr<AnimSprite>& anim);
  void Update(float dt);
  void UpdateIndex();
  void UpdateRotate();
  void UpdateColor();
  void ChangeVisible(bool visible);
  void ChangeLayer(int layer);
  void Dispose();

  std::shared_ptr<AnimSprite> mAnim;
  engine::Ref<engine::GameObject> mGo;
  engine::Ref<engine::Transform> mTran;
  engine::Ref<engine::SpriteRenderer> mRender;
  int animIndex = -1;
  bool isMirror = false;
  const SpriteAnimData::SpriteSkinItem* mSkin = nullptr;
};

}  // namespace Lumora::GameFramework
