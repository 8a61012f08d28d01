// World2DSpriteFrameAnimatior: flips a world figure's sprite renderer through
// the frames of its animation kind and facing, on the shared time-timer list
// at the kind's frame rate, only while the renderer is seen by a camera. A
// one-shot chains into a looping kind or a stop; effect targets follow the
// facing sector.
#pragma once

#include <limits>
#include <vector>

#include "core/ExTimer.h"
#include "engine/Component.h"
#include "engine/SpriteRenderer.h"
#include "fx/sprite/SpriteFrameFxTarget.h"
#include "fx/sprite/WorldFrameAnimConfigData.h"

namespace Lumora::GameFramework {

class World2DSpriteFrameAnimatior : public engine::Behaviour, public ICoTimer {
 public:
  static constexpr int noneAnimType = -1;
  static constexpr int stopAnimType = -2;

  std::string TypeName() const override { return "World2DSpriteFrameAnimatior"; }

  int AnimType() const { return animType; }
  void SetAnimType(int type);
  float AnimAngle() const { return animAngle; }
  void SetAnimAngle(float angle);
  void Play(int animationType, bool loop);
  void PlayThenLoopAnimation(int animationType, int loopAnimationType);
  void PlayThenStopAnimation(int animationType);
  void Stop();
  void LoadSpriteRenderer();
  // Whole seconds (integer division); 0 without a configuration or rate.
  float GetAnimationTime(int type) const;
  engine::Sprite* GetSprite(int index) const;

  // The renderer's visibility to the cameras (its listener calls these).
  void OnBecameVisible();
  void OnBecameInvisible();

  float CoTime() const override { return m_coTime; }
  void OnCoTimer(float dt) override;
  std::string ToString() const override { return "World2DSpriteFrameAnimatior"; }

  bool isPlayOnStart = false;
  bool randomAnimation = false;
  int nextAnimType = noneAnimType;
  bool m_visible = false;
  bool m_needUpdate = false;
  int animType = 0;
  float animAngle = 0.0f;
  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  std::shared_ptr<WorldFrameAnimConfigData> animConfig;
  int framesStart = 0;
  int framesCount = 0;
  int angleIndex = 0;
  std::vector<engine::Ref<SpriteFrameFxTarget>> spriteFrameFxTargets;
  int curFrameIndex = -1;
  int curFrameOffset = 0;

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void UpdateFramesList();
  void ResetParameter();
  void UpdateSpriteRenderer();
  void UpdateAnimator();
  void RequestTicks();
  void WithdrawTicks(bool immediate);
  // Follows the visibility of the current sprite renderer.
  void WatchRenderer();

  float m_coTime = std::numeric_limits<float>::infinity();
  engine::Ref<engine::SpriteRenderer> m_watched;
  int m_listenerId = 0;
};

}  // namespace Lumora::GameFramework
