#include "fx/sprite/AnimSprite.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <stdexcept>

#include "fx/sprite/RenderAnimModule.h"
#include "fx/sprite/RenderData.h"

namespace Lumora::GameFramework {

namespace {

// The members a frame and a frame change read lie in the three lines
// PrefetchFrame asks for; the end-of-animation callbacks' emptiness words
// share the line before.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
constexpr size_t kHotStart = offsetof(AnimSprite, OnPlayUpdate) + AnimSprite::kHotLineSkip;
static_assert(kHotStart % 64 == 0);
static_assert(offsetof(AnimSprite, animItem) + sizeof(void*) <= kHotStart + 192);
static_assert(offsetof(AnimSprite, OnPlayStart) + 16 >= kHotStart - 64);
#pragma GCC diagnostic pop

float NormaliseAngle(float angle) {
  float a = std::fmod(angle, AnimSprite::ANGLE_MAX);
  if (a < 0.0f) a += AnimSprite::ANGLE_MAX;
  return a;
}

}  // namespace

void AnimSprite::Init(const std::string& /*key*/) {
  if (!animItem) throw std::runtime_error("AnimSprite.Init: no animation data");
  animSkin = &animItem->skin;
  customAngle = animItem->customAngle;
}

void AnimSprite::SetDefaultAnimation(const std::string& anim) {
  m_animNameDefault = anim;
  if (!isPlaying) Play(anim, true);
}

void AnimSprite::Play(const std::string& name, bool loop) {
  if (name.empty() || name == m_animName || !animItem) return;
  const SpriteAnimData::AnimData* data = animItem->GetItem(name);
  if (!data) return;
  Start(data, name, loop, 0.0f);
}

void AnimSprite::Play(const std::string& name, float normalizedTime) {
  if (name.empty() || name == m_animName || !animItem) return;
  const SpriteAnimData::AnimData* data = animItem->GetItem(name);
  if (!data) return;
  const float time = normalizedTime >= 0.0f ? std::fmod(normalizedTime, 1.0f) * data->length : 0.0f;
  Start(data, name, data->isLoop, time);
}

// The callbacks are the scripts': each is called through a copy (it may
// clear or replace itself) and given a copy of the name (it may play another
// animation or change the default, whose field the name may be). Whoever
// holds the sprite keeps it through the calls it makes into it.

void AnimSprite::Start(const SpriteAnimData::AnimData* data, const std::string& name, bool loop, float time) {
  const std::string played = name;
  ReportStop();
  isPlaying = true;
  m_animName = played;
  isLoop = loop;
  m_animTime = time;
  animData = data;
  SetDirection(mDirection, true);
  if (const auto call = OnPlay) call(played, 0.0f);
  if (const auto call = OnPlayStart) call(played, 0.0f);
}

void AnimSprite::ReportStop() {
  if (m_animName.empty() || !OnStop) return;
  const float length = animData ? animData->length : 0.0f;
  const auto call = OnStop;
  call(std::string(m_animName), length > 0.0f ? m_animTime / length : 0.0f);
}

// Inlined into the per-frame path; the rarer frame change stays out of line.
[[gnu::always_inline]] inline void AnimSprite::UpdatePosition() {
  engine::Vector3 p = m_position;
  if (hasParent) {
    if (engine::Transform* parent = m_parent.Get()) p = p + parent->Position();
  }
  if (fixSpritePos) {
    p.x += isMirror ? -spritePos.x : spritePos.x;
    p.y += spritePos.y;
  }
  if (fixZ) p.z += fixZOffset + p.y / OFFSET_Y - p.x / OFFSET_X;
  Position = p;
}

[[gnu::always_inline]] inline bool AnimSprite::DoPlay() {
  if (!animData || !animClip) return true;
  const float length = animData->length;
  const float start = static_cast<float>(animClip->startIndex);
  float position = start;
  if (length > 0.0f) {
    // Most frames the time is inside the animation already.
    if (m_animTime >= length || m_animTime < 0.0f) [[unlikely]]
      m_animTime = std::fmod(m_animTime, length);
    position += m_animTime / length * static_cast<float>(animClip->length);
  }
  // One compare for the usual frame; not a number (an endless length) is the
  // clip's start, and the frame is never past an int.
  if (!(position >= 0.0f && position <= 2.0e9f)) [[unlikely]] {
    if (!std::isfinite(position)) position = start;
    position = std::clamp(position, 0.0f, 2.0e9f);
  }
  PlayTime = position;
  const int index = static_cast<int>(position);
  const bool found = index == animIndex || ChangeFrame(index);
  UpdatePosition();
  return found;
}

bool AnimSprite::ChangeFrame(int index) {
  animIndex = index;
  animSkinInfo = animSkin ? animSkin->GetSpriteInfo(index) : nullptr;
  if (!animSkinInfo) return false;
  spriteScale = animSkinInfo->scale;
  spritePos = engine::Vector2(animSkinInfo->pos.x * m_Scale.x, animSkinInfo->pos.y * m_Scale.y);
  ResetScale();
  return true;
}

bool AnimSprite::Advance(float dt) {
  if (!isPlaying) return false;
  bool outside = false;
  const float length = animData ? animData->length : 0.0f;
  if (length > 0.0f) {
    m_animTime += m_PlaySpeed * dt;
    float now = length;
    if (m_animTime >= length) [[unlikely]] {
      outside = ReachEnd(length);
      // The default's own length when it took over.
      now = animData ? animData->length : 0.0f;
    }
    if (OnPlayUpdate && now > 0.0f) [[unlikely]] {
      outside = true;
      const auto call = OnPlayUpdate;
      call(std::string(m_animName), m_animTime / now);
    }
  }
  return !DoPlay() || outside;
}

bool AnimSprite::ReachEnd(float length) {
  // A looping crowd sprite with nothing to tell: the name is not even read.
  if (isLoop && !OnPlayEnd && !OnPlayStart) {
    m_animTime = std::fmod(m_animTime, length);
    return false;
  }
  bool outside = false;
  const std::string name = m_animName;
  if (const auto call = OnPlayEnd) {
    outside = true;
    call(name, 1.0f);
  }
  if (isLoop) {
    m_animTime = std::fmod(m_animTime, length);
    if (const auto call = OnPlayStart) {
      outside = true;
      call(name, 0.0f);
    }
  } else if (!AutoPlayNextAnimation || m_animNameDefault.empty()) {
    isPlaying = false;
    m_animTime = length;
    outside = outside || static_cast<bool>(OnStop);
    ReportStop();
  } else {
    outside = true;
    Play(m_animNameDefault, true);
  }
  return outside;
}

void AnimSprite::ResetScale() {
  float sx = m_Scale.x;
  float sy = m_Scale.y;
  if (fixSpritePos) {
    sx *= spriteScale.x;
    sy *= spriteScale.y;
  }
  Scale = engine::Vector3(sx, sy, m_Scale.z);
  const int size = animItem ? animItem->sourceSize : 0;
  const float f = size > 0 ? 100.0f / static_cast<float>(size) : 1.0f;
  sourceScale = engine::Vector3(sx * f, sy * f, 1.0f);
}

void AnimSprite::SetScale(float x, float y, float z) {
  AnimBase::SetScale(x, y, z);
  ResetScale();
}

int AnimSprite::SetAngle(const engine::Vector3& direct) {
  const double x = direct.x;
  const double y = direct.y;
  const double length = std::sqrt(x * x + y * y);
  float b = 0.0f;
  if (length >= 1e-15) {
    const double cosine = std::clamp(-y / length, -1.0, 1.0);
    b = static_cast<float>(std::acos(cosine)) * 57.29578f;
  }
  return SetAngle(x >= 0.0 ? ANGLE_MAX - b : b);
}

int AnimSprite::SetAngle(float angle) {
  float a = NormaliseAngle(angle);
  if (fixAngleCurve) a = mCurve.Evaluate(a);
  mAngle = a;
  const int d = CaclDirect(a);
  if (d >= 0 && d != mDirection && FixOffset(d)) SetDirection(d, false);
  if (_renderData) _renderData->SetRotate(*this, _renderIndex);
  return d;
}

int AnimSprite::CaclDirect(float a) const {
  if (customAngle) return animData ? animData->GetDirectIndex(a) : -1;
  if (mDirectionCount <= 0 || !(mAngleSnap > 0.0f)) return 0;
  float v = a + mAngleSnap / 2.0f;
  if (v >= ANGLE_MAX) v -= ANGLE_MAX;
  int d = static_cast<int>(v / mAngleSnap);
  if (d < 0) d = 0;
  if (d > mDirectionCount) d = mDirectionCount;
  return d;
}

bool AnimSprite::FixOffset(int d) const {
  if (std::abs(mDirection - d) != 1) return true;
  const int up = CaclDirect(NormaliseAngle(mAngle + AngleOffset));
  const int down = CaclDirect(NormaliseAngle(mAngle - AngleOffset));
  return up == down || mDirection == -1;
}

void AnimSprite::SetDirection(int direct, bool force) {
  if (direct == mDirection && !force) return;
  mDirection = std::max(direct, 0);
  if (!animData) return;
  mDirectionCount = static_cast<int>(animData->clips.size());
  if (mDirectionCount <= 0) {
    mAngleSnap = 0.0f;
    animClip = nullptr;
    return;
  }
  mAngleSnap = ANGLE_MAX / static_cast<float>(mDirectionCount);
  if (mDirection >= mDirectionCount) mDirection = 0;
  animClip = &animData->clips[static_cast<size_t>(mDirection)];
  isMirror = animClip->isMirror;
}

void AnimSprite::ReplaceData(AnimBase& anim) {
  _renderIndex = anim.RenderIndex();
  if (!_renderData) return;
  _renderData->SetRotate(*this, _renderIndex);
  _renderData->SetScale(*this, _renderIndex);
}

float AnimSprite::GetAnimLength(const std::string& anim) {
  const SpriteAnimData::AnimData* data = animItem && !anim.empty() ? animItem->GetItem(anim) : nullptr;
  if (!data) return 0.0f;
  float length = data->length;
  if (length > 0.0f && m_SpeedFactor > 0.0f) length *= m_SpeedFactor;
  return length;
}

void AnimSprite::SetFixAngleCurve(bool fix) {
  fixAngleCurve = fix;
  if (fix) {
    if (RenderAnimModule* module = RenderAnimModule::Instance()) mCurve = module->GetAngleCurve();
  } else {
    mCurve = engine::AnimationCurve();
  }
}

float AnimSprite::GetDuration(const std::string& anim) const {
  const SpriteAnimData::AnimData* data = animItem && !anim.empty() ? animItem->GetItem(anim) : nullptr;
  return data ? data->length : 0.0f;
}

std::vector<std::string> AnimSprite::GetAnimList() const {
  std::vector<std::string> names;
  if (!animItem) return names;
  names.reserve(animItem->datas.size());
  for (const auto& d : animItem->datas) names.push_back(d.key);
  return names;
}

void AnimSprite::SetFrameByTime(float time) {
  if (!animData) return;
  const float length = animData->length;
  m_animTime = length > 0.0f ? std::fmod(time, length) : 0.0f;
  DoPlay();
}

void AnimSprite::SetFrameByNormalize(float normalTime) {
  if (!animData) return;
  m_animTime = std::fmod(normalTime, 1.0f) * animData->length;
  DoPlay();
}

engine::Material* AnimSprite::Material() const { return animSkin ? animSkin->material.Get() : nullptr; }

std::string AnimSprite::MaterialName() const {
  const engine::Material* m = Material();
  return m ? m->Name() : std::string();
}

std::string AnimSprite::Key() const { return animItem ? animItem->key : std::string(); }

std::string AnimSprite::Skin() const { return animSkin ? animSkin->key : std::string(); }

float AnimSprite::NormalizedTime() const {
  const float length = animData ? animData->length : 0.0f;
  return length > 0.0f ? m_animTime / length : 0.0f;
}

}  // namespace Lumora::GameFramework
