#include "fx/gpuanim/GPUAnimUpdater.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Lumora::GameFramework {

void GPUAnimUpdater::TakeRunningAsPrevious() {
  mPreLoop = mLoop;
  mPreAnimLength = mAnimLength;
  mPreTime = mCurTime;
  mPreNormalizedTime = mNormalizedCurTime;
}

void GPUAnimUpdater::Play(float curTime, float animLength, float speed, bool loop, float fadeTime) {
  if (!(animLength > 0.0f)) throw std::runtime_error("something is wrong, because anim length is 0.");
  TakeRunningAsPrevious();
  mLoop = loop;
  mAnimLength = animLength;
  mCurTime = curTime;
  mWeight = 0.0f;
  mFadeTime = fadeTime;
  CurSpeed = speed;
  mNormalizedCurTime = curTime / animLength;
  mFading = mPreAnimLength > 0.0f && fadeTime > 0.0f;
  mIsPlaying = true;
  ++m_playCount;
}

void GPUAnimUpdater::Fade(float fadeTime) {
  TakeRunningAsPrevious();
  mWeight = 0.0f;
  mFadeTime = fadeTime;
  mFading = mPreAnimLength > 0.0f && fadeTime > 0.0f;
}

void GPUAnimUpdater::Stop() {
  mLoop = false;
  mIsPlaying = false;
  mCurTime = 0.0f;
  mNormalizedCurTime = 0.0f;
  mFading = false;
}

void GPUAnimUpdater::Update(float deltaTime) {
  if (!mIsPlaying) return;
  const float length = mAnimLength;
  const float d = CurSpeed * deltaTime;
  mCurTime += d;
  if (mLoop) {
    mCurTime -= length * std::floor(mCurTime / length);
    mCurTime = std::clamp(mCurTime, 0.0f, length);
  }
  const float reportedTime = mCurTime;
  bool ended = false;
  if (mCurTime > length) {
    mCurTime = length;
    mIsPlaying = false;
    ended = true;
  }
  mNormalizedCurTime = mCurTime / length;
  bool faded = false;
  if (!mFading) {
    mWeight = 1.0f;
  } else {
    float p = mPreTime + d;
    if (p >= mPreAnimLength) p = mPreLoop ? p - mPreAnimLength : mPreAnimLength;
    mPreTime = p;
    mPreNormalizedTime = p / mPreAnimLength;
    mWeight += d / mFadeTime;
    if (mWeight >= 1.0f) {
      mWeight = 1.0f;
      mFading = false;
      faded = true;
    }
  }
  // The callbacks come last, once the state is complete: one may play
  // another clip (which then stands) or destroy the animator that owns this.
  // Each is called through a copy, as it may replace or clear itself.
  if (!faded && !ended && !mClipPlayTimeCallback) return;
  const std::weak_ptr<char> alive = m_token;
  const int play = m_playCount;
  if (faded && mFadeCallback) {
    const auto call = mFadeCallback;
    call();
    if (alive.expired()) return;
  }
  if (const auto call = mClipPlayTimeCallback) {
    call(reportedTime, length);
    if (alive.expired() || play != m_playCount) return;
  }
  if (!ended) return;
  if (const auto call = mClipPlayEndCallback) call();
}

}  // namespace Lumora::GameFramework

