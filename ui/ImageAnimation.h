// Sprite-frame animation on images. ImageAnimation plays a list of sprite
// names at a fixed interval, a number of times or for ever, with an optional
// special last frame; ImageSequence plays one from a routine, once or
// repeating; ImageSpriteList shows the sprite an outside index picks;
// SimpleSpriteAnimation keeps several named animations on one image, played
// either way, looped or once, from a chosen or random frame, skipping frames
// on slow frames (at most eight a frame). Name lists are held by shared
// reference (the caller's list, not a copy), so they may shrink under a
// playing component: a frame outside the current list, or an empty list,
// shows nothing. Main thread; timing uses the scaled frame time.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/FixedStep.h"
#include "engine/Routine.h"
#include "engine/Sprite.h"
#include "luabind/Array.h"

namespace Lumora::GameFramework {

class ImageEx;

// The scripts' shared string arrays: a list handed over is the caller's own.
using SpriteNames = cobalt::lua::ArrayRef<std::string>;

class ImageAnimation : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "ImageAnimation"; }
  void Transfer(engine::Serializer& s) override;

  // Launches from that frame with the current LoopCount (0 or less: for ever).
  void Play(int startSpriteIndex);
  void Play(int loopCount, float interval, int startSpriteIndex);
  // The frame on show stays.
  void Stop();
  void Pause() { _isPause = true; }
  void Resume() { _isPause = false; }
  // A missing or empty list changes nothing; else stops and keeps both.
  void SetSpriteNameList(SpriteNames spriteNameList, const std::string& specialLastFrameSpriteName);

  bool isPlaying() const { return _isPlaying; }
  bool isPause() const { return _isPause; }
  int loopIndex() const { return _loopIndex; }
  int spriteIndex() const { return _spriteIndex; }

  engine::Ref<ImageEx> _image;
  bool IsAutoPlay = false;
  int LoopCount = 1;
  float Interval = 0.1f;
  SpriteNames SpriteNameList;
  std::string SpeicalLastFrameSpriteName;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Launch(int start);
  void Show(int index);

  bool _isPlaying = false;
  bool _isPause = false;
  int _loopIndex = 0;
  int _spriteIndex = 0;
  float _passedInterval = 0.0f;
  bool _isLoopForever = false;
  bool _isWaitingForLastSpecialFrame = false;
};

class ImageSequence : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "ImageSequence"; }
  void Transfer(engine::Serializer& s) override;

  void Play() { Play(0); }
  void Play(int startIndex);
  // The frame on show stays.
  void Stop();
  void Pause() { m_pause = true; }
  void Resume() { m_pause = false; }
  // Stops, then keeps the list (also a missing or empty one).
  void SetSpriteList(SpriteNames spriteName);
  bool isPlaying() const;

  bool autoPlay = true;
  bool repeat = true;
  SpriteNames sprites;
  float interval = 0.2f;
  int m_index = 0;
  int m_addval = 1;
  int m_start = 0;
  int m_end = 0;
  bool m_pause = false;
  engine::Ref<ImageEx> m_img;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Routine PlaySequence();
  engine::RoutineHandle m_co;
};

class ImageSpriteList : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "ImageSpriteList"; }
  void Transfer(engine::Serializer& s) override;

  std::vector<engine::Ref<engine::Sprite>> sprites;
  int curIndex = 0;
  int lastIndex = 0;
  engine::Ref<ImageEx> image;

 protected:
  void Start() override;
  void Update() override;
};

class SimpleSpriteAnimation : public engine::Behaviour {
 public:
  struct AnimationData {
    std::string name;
    SpriteNames spriteNames = std::make_shared<cobalt::lua::Array<std::string>>();
  };
  struct AnimationInitData {
    std::string animationName;
    std::string prefix;
    int startIndex = 0;
    int endIndex = 0;
    int zeroCount = 0;
  };

  // prefix, then zeros up to zeroCount digits, then the number; wider numbers are not cut.
  static std::string FrameName(const std::string& prefix, int number, int zeroCount);
  // A shorter frame time (a speed of 1e12) stands still, as one not positive
  // does: it would never be taken off the time in float.
  static constexpr float kMinInterval = 1e-4f;
  // Frames one update moves at most, as the engine's fixed steps; the time
  // past them is dropped.
  static constexpr int kMaxFramesPerUpdate = engine::FixedStep::kMaxStepsPerFrame;

  std::string TypeName() const override { return "SimpleSpriteAnimation"; }
  void Transfer(engine::Serializer& s) override;

  void Init() { animations.clear(); }
  // Ignored without a name or names; the list is kept, not copied.
  void AddAnimation(const std::string& animationName, SpriteNames spriteNames);
  void AddAnimationByInfo(const std::string& animationName, const std::string& prefix, int startIndex, int endIndex,
                          int zeroCount);
  // An unknown name changes nothing.
  void Play(const std::string& animationName, bool isRandomStart, bool loop, bool reverse);
  void Pause() { isPlay = false; }
  void Resume() { isPlay = true; }
  void Stop();
  void Reset();
  void SetPlaySpeed(float scalar);
  void SetFPS(float newFps);
  void SetCurrentPlaySpeed(float scalar);
  void SetCurrentFPS(float newFps);
  // One step whether or not playing, for callers with a timer of their own.
  void OnCoTimer();

  float fps = 5.0f;
  bool isPlayOnAwake = false;
  bool isPlayRamdomOnAwake = true;
  bool isReverse = false;
  bool isLoop = true;
  std::string startPlayAnimationName;
  std::vector<AnimationInitData> animationInitDatas;
  std::vector<std::shared_ptr<AnimationData>> animations;
  engine::Ref<ImageEx> img;
  std::shared_ptr<AnimationData> currentAnimation;
  int currentIndex = 0;
  int maxIndex = 0;
  float time = 0.0f;
  float timeInterval = 0.0f;
  bool isPlay = false;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override { isPlay = false; }
  void OnDestroy() override { isPlay = false; }
  void Update() override;

 private:
  void Advance();
  void ShowCurrent();
};

}  // namespace Lumora::GameFramework
