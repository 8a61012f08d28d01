#include "fx/avatar/AnimatorProxy.h"

#include <algorithm>

#include "engine/AnimationEvent.h"
#include "engine/GameObject.h"
#include "engine/Quaternion.h"
#include "engine/Serializer.h"
#include "engine/Transform.h"

namespace Lumora::GameFramework {

void AnimatorProxy::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("animator", animator);
  s.Field("animatorRig", animatorRig);
  s.Field("DefaultAnimName", DefaultAnimName);
}

void AnimatorProxy::Awake() {
  engine::AnimationEventReceivers::Register(this, "OnAnimatorEvent",
                                            [this](const engine::AnimationEvent& e) { OnAnimatorEvent(e.stringParameter); });
}

void AnimatorProxy::Start() {
  if (!animator && !animatorRig) {
    animator = GetComponentInChildren<engine::Animator>(true);
    animatorRig = GetComponentInChildren<AvatarRig>(true);
  }
  if (m_currentAnimName.empty() && !DefaultAnimName.empty()) Play(DefaultAnimName);
}

void AnimatorProxy::OnDisable() {
  if (!DefaultAnimName.empty()) Play(DefaultAnimName);
}

void AnimatorProxy::OnDestroy() { engine::AnimationEventReceivers::Unregister(this); }

void AnimatorProxy::Play(const std::string& animName) {
  if (animName.empty()) return;
  m_currentAnimName = animName;
  if (engine::Animator* a = animator.Get()) {
    a->SetTrigger(animName);
  } else if (AvatarRig* rig = animatorRig.Get()) {
    rig->Play(animName, 0.0f);
  }
}

void AnimatorProxy::Play(const std::string& animName, int layer) {
  if (animName.empty()) return;
  m_currentAnimName = animName;
  if (engine::Animator* a = animator.Get()) {
    a->Play(animName, layer);
  } else if (AvatarRig* rig = animatorRig.Get()) {
    rig->Play(animName, 0.0f);
  }
}

void AnimatorProxy::Play(const std::string& animName, int layer, float normalizedTime) {
  if (animName.empty()) return;
  m_currentAnimName = animName;
  if (engine::Animator* a = animator.Get()) {
    a->Play(animName, layer, normalizedTime);
  } else if (AvatarRig* rig = animatorRig.Get()) {
    rig->Play(animName, normalizedTime);
  }
}

float AnimatorProxy::NormalizeTime() const {
  if (engine::Animator* a = animator.Get()) return a->GetCurrentAnimatorStateInfo(0).normalizedTime;
  if (AvatarRig* rig = animatorRig.Get()) return rig->normalizedTime();
  return -1.0f;
}

float AnimatorProxy::GetAnimationTime(const std::string& animName) const {
  AvatarRig* rig = animatorRig.Get();
  const AvatarRigConfig::ClipConfig* clip = nullptr;
  return rig && rig->FindClip(animName, clip) ? clip->duration : 0.0f;
}

void AnimatorProxy::SetAngle(float angle) { transform()->SetLocalRotation(engine::Quaternion::Euler(0.0f, angle, 0.0f)); }

void AnimatorProxy::AddEvent(const std::string& animName, float time, CallbackDefine::AnimatorEventHandler onEvent) {
  const std::string key = std::to_string(m_eventId);
  if (engine::Animator* a = animator.Get()) {
    // The clip's start, whatever time was asked: clip events go where the
    // controller's clips are shared.
    if (engine::RuntimeAnimatorController* controller = a->runtimeAnimatorController()) {
      if (engine::AnimationClip* clip = controller->FindClip(animName)) clip->AddEvent({0.0f, "OnAnimatorEvent", key});
    }
  } else if (AvatarRig* rig = animatorRig.Get()) {
    rig->AddEvent(animName, time, m_lifetime.Guard([this](const std::string& k) { OnAnimatorEvent(k); }), key, this);
  }
  ++m_eventId;
  m_events[key] = EventInfo{animName, std::move(onEvent)};
}

void AnimatorProxy::OnAnimatorEvent(const std::string& key) {
  auto it = m_events.find(key);
  if (it == m_events.end()) return;
  const EventInfo info = it->second;
  if (info.onEvent) info.onEvent(info.animName);
}

void AnimatorProxy::ClearEvent() {
  if (engine::Animator* a = animator.Get()) {
    if (engine::RuntimeAnimatorController* controller = a->runtimeAnimatorController()) {
      for (engine::AnimationClip* clip : controller->animationClips()) {
        if (clip->events().empty()) continue;
        std::vector<engine::AnimationEvent> events = clip->events();
        bool removed = false;
        for (const auto& entry : m_events) {
          const auto& key = entry.first;
          if (entry.second.animName != clip->name()) continue;
          auto found = std::find_if(events.begin(), events.end(),
                                    [&](const engine::AnimationEvent& e) { return e.stringParameter == key; });
          if (found != events.end()) {
            events.erase(found);
            removed = true;
          }
        }
        if (removed) clip->SetEvents(std::move(events));
      }
    }
  } else if (AvatarRig* rig = animatorRig.Get()) {
    for (const auto& [key, info] : m_events) rig->RemoveEvent(info.animName, key);
  }
  m_events.clear();
}

}  // namespace Lumora::GameFramework
