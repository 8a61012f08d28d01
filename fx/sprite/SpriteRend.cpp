/*
 * Mirrors one animation onto a scene object with its own sprite renderer. Init creates the object
 * and hooks visibility and layer changes to callbacks, while Update compares frame, mirroring and
 * colour with what was last applied and pushes the differences. Scale and position are written on
 * every Update. Init must come first, since Update uses mAnim unchecked.
 */
#include "fx/sprite/SpriteRend.h"

#include "fx/sprite/AnimSprite.h"

namespace Lumora::GameFramework {

void SpriteRend::Init(const std::shared_ptr<AnimSprite>& anim) {
  mAnim = anim;
  mGo = engine::GameObject::Create(anim->Key());
  mTran = mGo->transform();
  mRender = mGo->AddComponent<engine::SpriteRenderer>();
  mRender->SetSortingOrder(0);
  // A non-owning pointer: the skin has to outlive this entry.
  mSkin = anim->animSkin;
  // The renderer outlives neither its object nor this entry: the callbacks
  // reach them through weak handles.
  engine::Ref<engine::SpriteRenderer> render = mRender;
  engine::Ref<engine::GameObject> go = mGo;
  anim->onChangeVisible = [render](bool visible) {
    if (engine::SpriteRenderer* r = render.Get()) r->SetEnabled(visible);
  };
  anim->onChangeLayer = [go](int layer) {
    if (engine::GameObject* g = go.Get()) g->SetLayer(layer);
  };
  UpdateRotate();
}

void SpriteRend::Update(float /*dt*/) {
  AnimSprite& anim = *mAnim;
  // animIndex starts at -1, so the first valid frame counts as a change and sets the sprite.
  if (anim.AnimIndex() != animIndex) UpdateIndex();
  if (anim.isMirror != isMirror) UpdateRotate();
  if (anim.isColorDirty()) UpdateColor();
  if (engine::Transform* t = mTran.Get()) {
    t->SetLocalScale(anim.SourceScale());
    t->SetPosition(anim.Position);
  }
}

void SpriteRend::UpdateIndex() {
  // Recorded before the checks, so a frame that cannot be shown is not tried again until the index
  // changes.
  animIndex = mAnim->AnimIndex();
  engine::SpriteRenderer* r = mRender.Get();
  if (!r || !mSkin || animIndex < 0 || static_cast<size_t>(animIndex) >= mSkin->sprites.size()) return;
  // A frame missing from the skin keeps the last sprite shown.
  r->SetSprite(mSkin->sprites[static_cast<size_t>(animIndex)].sprite.Get());
}

void SpriteRend::UpdateRotate() {
  isMirror = mAnim->isMirror;
  if (engine::SpriteRenderer* r = mRender.Get()) r->SetFlipX(isMirror);
}

void SpriteRend::UpdateColor() {
  if (engine::SpriteRenderer* r = mRender.Get()) r->SetColor(mAnim->m_Color);
  // The flag lives on the animation, so it is cleared here to stop the same colour being applied
  // every frame.
  mAnim->SetColorDirty(false);
}

void SpriteRend::ChangeVisible(bool visible) {
  if (engine::SpriteRenderer* r = mRender.Get()) r->SetEnabled(visible);
}

void SpriteRend::ChangeLayer(int layer) {
  if (engine::GameObject* g = mGo.Get()) g->SetLayer(layer);
}

// The callbacks may stay on the animation: once the object is destroyed their handles give null
// and they do nothing.
void SpriteRend::Dispose() {
  if (engine::GameObject* g = mGo.Get()) engine::Object::DestroyImmediate(g);
}

}  // namespace Lumora::GameFramework
