// AnimatorProxy: plays a named animation, reports its progress and
// dispatches scripted events on whichever it has, the engine's animator
// (first) or a bone-texture rig. Event keys are "0", "1", ... and are never
// reused. With an animator, an event goes onto the controller's clip at time
// 0, whatever time is given (the engine calls OnAnimatorEvent with the key);
// with a rig it goes at the given time.
#pragma once

#include <map>
#include <string>

#include "core/CallbackDefine.h"
#include "engine/Animator.h"
#include "engine/Component.h"
#include "engine/Lifetime.h"
#include "fx/avatar/AvatarRig.h"

namespace Lumora::GameFramework {

class AnimatorProxy : public engine::Behaviour {
 public:
  struct EventInfo {
    std::string animName;
    CallbackDefine::AnimatorEventHandler onEvent;
  };

  std::string TypeName() const override { return "AnimatorProxy"; }
  void Transfer(engine::Serializer& s) override;

  engine::Ref<engine::Animator> animator;
  engine::Ref<AvatarRig> animatorRig;
  std::string DefaultAnimName;

  void Play(const std::string& animName);
  void Play(const std::string& animName, int layer);
  void Play(const std::string& animName, int layer, float normalizedTime);
  float NormalizeTime() const;
  const std::string& CurrentAnimName() const { return m_currentAnimName; }
  float GetAnimationTime(const std::string& animName) const;
  void SetAngle(float angle);
  void AddEvent(const std::string& animName, float time, CallbackDefine::AnimatorEventHandler onEvent);
  void ClearEvent();
  void OnAnimatorEvent(const std::string& key);

  int nextEventId() const { return m_eventId; }
  const std::map<std::string, EventInfo>& events() const { return m_events; }

 protected:
  void Awake() override;
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  std::string m_currentAnimName;
  int m_eventId = 0;
  std::map<std::string, EventInfo> m_events;
  engine::Lifetime m_lifetime;
};

}  // namespace Lumora::GameFramework
