#include "fx/sprite/AnimSprite.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Lumora::GameFramework {

void AnimSprite::Init(const std::string& /*key*/) {
  if (!AnimData) throw std::runtime_error("AnimSprite.Init: no animation data");
  animSkin = AnimData->skin;
  customAngle = AnimData->customAngle;
}

void AnimSprite::Play(const std::string& anim, bool loop) {
  if (anim.empty() || anim == m_animName || !AnimData) return;
  const SpriteAnimData::AnimClip* clip = AnimData->FindClip(anim, m_direction);
  if (!clip) return;
  m_clip = clip;
  m_animName = anim;
  m_loop = loop;
  m_time = 0.0f;
  m_playing = true;
  Refresh();
}

void AnimSprite::SetDefaultAnimation(const std::string& anim) {
  m_defaultAnim = anim;
  if (!m_playing) Play(anim, true);
}

float AnimSprite::GetAnimLength(const std::string& anim) const {
  const SpriteAnimData::AnimClip* clip = AnimData ? AnimData->FindClip(anim, m_direction) : nullptr;
  const float length = clip ? clip->length : 0.0f;
  return length > 0.0f && speedFactor > 0.0f ? length * speedFactor : length;
}

int AnimSprite::SetAngle(float angle) {
  const int count = AnimData ? std::max(1, AnimData->directionCount) : 1;
  const float a = std::fmod(std::fmod(angle, 360.0f) + 360.0f, 360.0f);
  const int direction = std::min(count - 1, static_cast<int>(a / (360.0f / static_cast<float>(count))));
  if (direction != m_direction) {
    m_direction = direction;
    if (m_clip && AnimData) {
      if (const auto* clip = AnimData->FindClip(m_animName, direction)) m_clip = clip;
      Refresh();
    }
  }
  return m_direction;
}

void AnimSprite::Update(float dt) {
  if (!m_clip) return;
  if (m_playing) {
    m_time += playSpeed * dt;
    const float length = m_clip->length;
    if (length > 0.0f && m_time >= length) {
      if (m_loop) {
        m_time = std::fmod(m_time, length);
      } else if (AutoPlayNextAnimation && !m_defaultAnim.empty() && m_defaultAnim != m_animName) {
        m_animName.clear();
        Play(m_defaultAnim, true);
        return;
      } else {
        m_time = length;
        m_playing = false;
      }
    }
  }
  Refresh();
}

void AnimSprite::Refresh() {
  if (!m_clip) return;
  isMirror = m_clip->mirror;
  const float length = m_clip->length;
  const float fraction = length > 0.0f ? std::min(m_time / length, 0.9999f) : 0.0f;
  m_animIndex = std::max(0, m_clip->startIndex + static_cast<int>(fraction * static_cast<float>(m_clip->frameCount)));
  Scale = baseScale;
  Position = basePosition;
  if (!spritePositionFix) return;
  if (m_animIndex >= 0 && static_cast<size_t>(m_animIndex) < animSkin.sprites.size()) {
    const auto& info = animSkin.sprites[static_cast<size_t>(m_animIndex)];
    Scale.x *= info.scale.x;
    Scale.y *= info.scale.y;
    Position.x += isMirror ? -info.pos.x : info.pos.x;
    Position.y += info.pos.y;
  }
}

}  // namespace Lumora::GameFramework
