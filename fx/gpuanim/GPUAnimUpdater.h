// GPUAnimUpdater: the clock of one vertex-texture animator: the current
// clip's time, looping, the end and per-update callbacks, and the previous
// clip's time and weight during a cross-fade (the previous clip advances at
// the new clip's speed). A looping clip never ends; a non-looping one stops
// at its length, normalised time 1, and raises the end callback once.
// An update raises its callbacks after its state is complete (a finished
// fade, the time, the end), so a callback may play another clip or destroy
// the owner.
#pragma once

#include <functional>
#include <memory>

namespace Lumora::GameFramework {

class GPUAnimUpdater {
 public:
  float CurSpeed = 1.0f;

  // Throws std::runtime_error "something is wrong, because anim length is 0."
  // for a length <= 0. The running clip becomes the previous one; a fade
  // runs when the previous clip had a length and fadeTime > 0.
  void Play(float curTime, float animLength, float speed, bool loop, float fadeTime);
  // Only while playing.
  void Update(float deltaTime);
  // Loop off, not playing, time 0, no fade.
  void Stop();
  void Pause() { mIsPlaying = false; }
  void Resume() { mIsPlaying = true; }
  // A new fade from the running clip without changing it.
  void Fade(float fadeTime);

  void SetFadeCallback(std::function<void()> callback) { mFadeCallback = std::move(callback); }
  void SetClipPlayEndCallback(std::function<void()> callback) { mClipPlayEndCallback = std::move(callback); }
  void SetClipPlayTimeCallback(std::function<void(float time, float length)> callback) {
    mClipPlayTimeCallback = std::move(callback);
  }

  bool IsPlaying() const { return mIsPlaying; }
  bool IsFading() const { return mFading; }
  float GetNormalizedCurTime() const { return mNormalizedCurTime; }
  float GetPreNormalizedTime() const { return mPreNormalizedTime; }
  float GetFadeWeight() const { return mWeight; }
  float CurTime() const { return mCurTime; }
  float AnimLength() const { return mAnimLength; }
  bool IsLoop() const { return mLoop; }

 private:
  void TakeRunningAsPrevious();

  bool mLoop = false;
  bool mIsPlaying = false;
  float mAnimLength = 0.0f;
  float mCurTime = 0.0f;
  float mNormalizedCurTime = 0.0f;
  bool mFading = false;
  float mWeight = 0.0f;
  float mFadeTime = 0.0f;
  bool mPreLoop = false;
  float mPreAnimLength = 0.0f;
  float mPreTime = 0.0f;
  float mPreNormalizedTime = 0.0f;
  std::function<void()> mFadeCallback;
  std::function<void()> mClipPlayEndCallback;
  std::function<void(float, float)> mClipPlayTimeCallback;
  std::shared_ptr<char> m_token = std::make_shared<char>();  // expires with the updater
  int m_playCount = 0;
};

}  // namespace Lumora::GameFramework
