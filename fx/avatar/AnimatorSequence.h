// Animation chains: when a rig clip reaches its end (an event at its
// duration on every clip), play a next animation on the animator, or on the
// rig from 0. AnimatorSequence has one next name; AnimatorSequenceEx has one
// per clip with the number of ends to wait (the next may be the clip itself).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/Component.h"
#include "engine/Lifetime.h"
#include "fx/avatar/AvatarRig.h"

namespace Lumora::GameFramework {

class AnimatorSequence : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "AnimatorSequence"; }
  engine::Ref<engine::Animator> animator;
  engine::Ref<AvatarRig> avatar;
  const std::string& NextAnimationName() const { return m_next; }
  void SetNextAnimationName(std::string name) { m_next = std::move(name); }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void OnEnd(const std::string& animName);
  std::string m_next;
  engine::Lifetime m_lifetime;
};

struct AnimatorSequenceExConfig {
  std::string name;
  std::string nextName;
  int count = 1;
  int curCount = 0;
};

class AnimatorSequenceEx : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "AnimatorSequenceEx"; }
  engine::Ref<engine::Animator> animator;
  engine::Ref<AvatarRig> avatar;
  std::vector<AnimatorSequenceExConfig> nextNames;

  void AddNextName(const std::string& name, const std::string& nextName, int count, bool isCover);
  const AnimatorSequenceExConfig* Find(const std::string& name) const;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void OnEnd(const std::string& animName);
  std::map<std::string, AnimatorSequenceExConfig> m_nextName;
  engine::Lifetime m_lifetime;
};

// Both sequences' end events: one at the duration of every clip of the rig.
void AddClipEndEvents(AvatarRig* rig, const void* owner, CallbackDefine::AnimatorEventHandler onEnd);

}  // namespace Lumora::GameFramework
