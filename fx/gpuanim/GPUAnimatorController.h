// GPUAnimatorController: the scripts' face of a vertex-texture animator:
// play, pause, stop, the per-object speed, an effect joint's position and
// the clip-end callback. Every controller follows the static global pause
// (unless it ignores it) and global speed on its next frame; a global speed
// set while paused takes effect in the frame the pause ends.
#pragma once

#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Lifetime.h"
#include "fx/gpuanim/GPUAnimator.h"

namespace Lumora::GameFramework {

class GPUAnimatorController : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "GPUAnimatorController"; }
  void Transfer(engine::Serializer& s) override;

  engine::Ref<GPUAnimator> animator;
  // Raised with the clip's name when a non-looping clip ends.
  std::function<void(std::string)> onClipPlayEnd;

  static bool IsGlobalPause() { return isGlobalPause; }
  static void SetIsGlobalPause(bool pause) { isGlobalPause = pause; }
  static float GlobalSpeed() { return globalSpeed; }
  static void SetGlobalSpeed(float speed) { globalSpeed = speed; }

  bool IsIgnoreGlobalPause() const { return isIgnoreGlobalPause; }
  void SetIsIgnoreGlobalPause(bool ignore) { isIgnoreGlobalPause = ignore; }
  float Speed() const { return speed; }
  // Applies speed * GlobalSpeed to the animator at once.
  void SetSpeed(float value);

  void Play(const std::string& animName, float fadeTime, bool isNormalizeTime);
  void Pause();
  void Stop();
  // The effect joint's world position at the current clip and time (the
  // root's position for a joint the clip lacks).
  void GetNodePosition(const std::string& nodeName, float& x, float& y, float& z) const;

  bool isInPause() const { return m_isInPause; }

  static bool isGlobalPause;
  static float globalSpeed;

 protected:
  void Awake() override;
  void Update() override;

 private:
  GPUAnimator* Target() const;

  bool isIgnoreGlobalPause = false;
  float speed = 1.0f;
  bool m_isInPause = false;
  float myGlobalSpeed = 1.0f;
  engine::Lifetime m_lifetime;
};

}  // namespace Lumora::GameFramework
