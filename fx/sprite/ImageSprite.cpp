#include "fx/sprite/ImageSprite.h"

#include <fmt/format.h>

#include <stdexcept>

#include "engine/GameObject.h"
#include "engine/Quaternion.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/RectTransform.h"
#include "fx/sprite/RenderAnimModule.h"
#include "ui/ImageEx.h"

namespace Lumora::GameFramework {

void ImageSprite::Start() {
  mImage = GetComponent<ImageEx>();
  if (ImageEx* image = mImage.Get()) {
    image->engine::Image::SetSprite(nullptr);
    image->SetSpriteNameProperty("");
  }
}

void ImageSprite::Init(engine::Material* mat, const std::string& key, const std::string& /*skin*/) {
  RenderAnimModule* module = RenderAnimModule::Instance();
  std::shared_ptr<SpriteAnimData> data = module ? module->GetSpriteData(key) : nullptr;
  if (!data) throw std::runtime_error(fmt::format("ImageSprite.Init: no sprite animation data for the key \"{}\"", key));
  auto anim = std::make_shared<AnimSprite>();
  anim->SetAnimData(std::move(data));
  anim->Init(key);
  // The image places each frame by its own offset and scale.
  anim->fixSpritePos = true;
  mAnim = anim;
  mAnim->animSkin->material = mat;
  mGo = gameObject();
  mTran = GetComponent<engine::RectTransform>();
  if (engine::RectTransform* rt = mTran.Get()) {
    const engine::Vector2 anchored = rt->anchoredPosition();
    mPosition = engine::Vector3(anchored.x, anchored.y, 0.0f);
  }
  mSkin = mAnim->animSkin;
  mMat = mSkin->material ? engine::Material::Create(*mSkin->material) : nullptr;
  if (ImageEx* image = mImage.Get()) image->SetMaterial(mMat.Get());
  mIsInit = true;
  engine::Ref<ImageSprite> self(this);
  mAnim->onChangeVisible = [self](bool visible) {
    if (ImageSprite* me = self.Get()) me->ChangeVisible(visible);
  };
  mAnim->onChangeLayer = [self](int layer) {
    if (ImageSprite* me = self.Get()) me->ChangeLayer(layer);
  };
}

std::shared_ptr<AnimSprite> ImageSprite::Anim(const char* operation) {
  if (!mAnim) throw std::runtime_error(fmt::format("ImageSprite.{}: call Init first", operation));
  return mAnim;
}

void ImageSprite::ChangeVisible(bool visible) {
  if (ImageEx* image = mImage.Get()) image->SetEnabled(visible);
}

void ImageSprite::ChangeLayer(int layer) { gameObject()->SetLayer(layer); }

void ImageSprite::UpdateColor() {
  const std::shared_ptr<AnimSprite> anim = Anim("UpdateColor");
  if (engine::Material* m = mMat.Get()) m->SetColor(Property_Color, anim->m_Color);
}

// Each forward holds the animation through its call: a play callback may
// destroy this component, the animation's other holder.
void ImageSprite::Play(const std::string& anim, bool loop) { Anim("Play")->Play(anim, loop); }
void ImageSprite::SetSpeed(float speed) { Anim("SetSpeed")->SetSpeed(speed); }
void ImageSprite::SetAngle(float angle) { Anim("SetAngle")->SetAngle(angle); }
void ImageSprite::SetDefaultAnimation(const std::string& anim) { Anim("SetDefaultAnimation")->SetDefaultAnimation(anim); }
void ImageSprite::Stop() { Anim("Stop")->Stop(); }
void ImageSprite::Resume() { Anim("Resume")->Resume(); }
float ImageSprite::GetAnimLength(const std::string& anim) { return Anim("GetAnimLength")->GetAnimLength(anim); }
std::string ImageSprite::AnimName() { return Anim("AnimName")->AnimName(); }

engine::Vector2 ImageSprite::Size() const {
  const auto* rt = GetComponent<engine::RectTransform>();
  return rt ? rt->sizeDelta() : engine::Vector2::Zero();
}

void ImageSprite::SetSize(const engine::Vector2& size) {
  if (auto* rt = GetComponent<engine::RectTransform>()) rt->SetSizeDelta(size);
}

void ImageSprite::Update() {
  if (!mIsInit || !mAnim) return;
  // Held through the update: a play callback may destroy this component or
  // set it up again with another animation, and the frame then ends here.
  const std::shared_ptr<AnimSprite> held = mAnim;
  AnimSprite& anim = *held;
  const engine::Ref<ImageSprite> self(this);
  anim.Update(engine::Time::DeltaTime());
  if (!self || mAnim != held) return;
  if (anim.AnimIndex() != animIndex) {
    animIndex = anim.AnimIndex();
    const SpriteAnimData::SpriteInfo* info = mSkin ? mSkin->GetSpriteInfo(animIndex) : nullptr;
    if (info && mMat) mMat->SetVector(Property_Position, info->uv);
  }
  engine::RectTransform* rt = mTran.Get();
  if (!rt) return;
  if (anim.isMirror != isMirror) {
    isMirror = anim.isMirror;
    rt->SetLocalRotation(isMirror ? engine::Quaternion::Identity() : engine::Quaternion::Euler(0.0f, 180.0f, 0.0f));
  }
  rt->SetLocalScale(anim.Scale);
  const float width = rt->sizeDelta().x;
  spritePosition = anim.Position * PerUnit * (width / PerUnit);
  rt->SetAnchoredPosition(engine::Vector2(spritePosition.x + mPosition.x, spritePosition.y + mPosition.y));
}

}  // namespace Lumora::GameFramework
