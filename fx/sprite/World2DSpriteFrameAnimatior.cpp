#include "fx/sprite/World2DSpriteFrameAnimatior.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Random.h"

namespace Lumora::GameFramework {

void World2DSpriteFrameAnimatior::Start() {
  if (!spriteRenderer) spriteRenderer = GetComponent<engine::SpriteRenderer>();
  WatchRenderer();
  UpdateFramesList();
  if (isPlayOnStart) Play(animType, true);
}

void World2DSpriteFrameAnimatior::OnEnable() {
  if (isPlayOnStart) Play(animType, true);
}

void World2DSpriteFrameAnimatior::OnDisable() {
  WithdrawTicks(false);
  nextAnimType = noneAnimType;
}

void World2DSpriteFrameAnimatior::OnDestroy() {
  m_needUpdate = false;
  if (engine::SpriteRenderer* r = m_watched.Get()) r->RemoveVisibilityListener(m_listenerId);
  // Also while off screen: a node left for a lazy removal must not outlive us.
  ExTimer::Remove(this, true);
}

void World2DSpriteFrameAnimatior::SetAnimType(int type) {
  if (!animConfig || !animConfig->CheckAnimation(type)) return;
  animType = type;
  UpdateFramesList();
}

void World2DSpriteFrameAnimatior::SetAnimAngle(float angle) {
  float a = std::fmod(angle, 360.0f);
  if (a < 0.0f) a += 360.0f;
  animAngle = a;
  UpdateFramesList();
}

void World2DSpriteFrameAnimatior::Play(int animationType, bool loop) {
  if (loop) {
    nextAnimType = noneAnimType;
  } else if (nextAnimType == noneAnimType) {
    nextAnimType = animType;
  }
  RequestTicks();
  SetAnimType(animationType);
}

void World2DSpriteFrameAnimatior::PlayThenLoopAnimation(int animationType, int loopAnimationType) {
  RequestTicks();
  nextAnimType = loopAnimationType;
  SetAnimType(animationType);
}

void World2DSpriteFrameAnimatior::PlayThenStopAnimation(int animationType) {
  RequestTicks();
  nextAnimType = stopAnimType;
  SetAnimType(animationType);
}

void World2DSpriteFrameAnimatior::Stop() {
  WithdrawTicks(false);
  nextAnimType = noneAnimType;
}

void World2DSpriteFrameAnimatior::LoadSpriteRenderer() {
  if (!spriteRenderer) spriteRenderer = GetComponent<engine::SpriteRenderer>();
  WatchRenderer();
  if (animConfig && spriteRenderer) UpdateFramesList();
}

float World2DSpriteFrameAnimatior::GetAnimationTime(int type) const {
  if (!animConfig) return 0.0f;
  const int rate = animConfig->GetFrameRate(type);
  if (rate == 0) return 0.0f;
  return static_cast<float>(animConfig->GetAnimationFrameCount(type) / rate);
}

engine::Sprite* World2DSpriteFrameAnimatior::GetSprite(int index) const {
  return animConfig ? animConfig->GetSprite(index) : nullptr;
}

void World2DSpriteFrameAnimatior::OnBecameVisible() {
  m_visible = true;
  if (m_needUpdate) ExTimer::Add(this);
}

void World2DSpriteFrameAnimatior::OnBecameInvisible() {
  m_visible = false;
  if (m_needUpdate) ExTimer::Remove(this, false);
}

void World2DSpriteFrameAnimatior::WatchRenderer() {
  engine::SpriteRenderer* renderer = spriteRenderer.Get();
  if (renderer == m_watched.Get()) return;
  if (engine::SpriteRenderer* old = m_watched.Get()) old->RemoveVisibilityListener(m_listenerId);
  m_watched = renderer;
  m_listenerId = 0;
  if (!renderer) return;
  m_listenerId = renderer->AddVisibilityListener(this, [this](bool visible) {
    if (visible) {
      OnBecameVisible();
    } else {
      OnBecameInvisible();
    }
  });
}

void World2DSpriteFrameAnimatior::OnCoTimer(float /*dt*/) { UpdateAnimator(); }

void World2DSpriteFrameAnimatior::UpdateFramesList() {
  if (!animConfig) return;
  framesStart = animConfig->GetSprites(animType, animAngle, framesCount, angleIndex);
  ResetParameter();
}

void World2DSpriteFrameAnimatior::ResetParameter() {
  CoRecord = 0.0f;
  const int rate = animConfig ? animConfig->GetFrameRate(animType) : 0;
  // A kind without a rate never advances.
  m_coTime = rate > 0 ? 1.0f / static_cast<float>(rate) : std::numeric_limits<float>::infinity();
  curFrameOffset = randomAnimation && framesCount > 0 ? engine::Random::Range(0, framesCount) : 0;
  UpdateSpriteRenderer();
  for (const auto& target : spriteFrameFxTargets) {
    if (SpriteFrameFxTarget* t = target.Get()) t->SetFixConfigIndex(angleIndex);
  }
}

void World2DSpriteFrameAnimatior::UpdateSpriteRenderer() {
  if (framesCount <= 0) return;
  const int i = framesStart + curFrameOffset;
  engine::SpriteRenderer* renderer = spriteRenderer.Get();
  if (i != curFrameIndex) {
    curFrameIndex = i;
    if (renderer && animConfig) renderer->SetSprite(animConfig->GetSprite(i));
  }
  if (renderer) renderer->SetFlipX(animAngle <= 180.0f);
}

void World2DSpriteFrameAnimatior::UpdateAnimator() {
  ++curFrameOffset;
  if (curFrameOffset >= framesCount) {
    if (nextAnimType >= 0) {
      Play(nextAnimType, true);
      return;
    }
    if (nextAnimType == stopAnimType) {
      Stop();
      return;
    }
    curFrameOffset = 0;
  }
  UpdateSpriteRenderer();
}

void World2DSpriteFrameAnimatior::RequestTicks() {
  m_needUpdate = true;
  if (m_visible) ExTimer::Add(this);
}

void World2DSpriteFrameAnimatior::WithdrawTicks(bool immediate) {
  m_needUpdate = false;
  if (m_visible) ExTimer::Remove(this, immediate);
}

}  // namespace Lumora::GameFramework
