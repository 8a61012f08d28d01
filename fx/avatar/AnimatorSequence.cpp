#include "fx/avatar/AnimatorSequence.h"

namespace Lumora::GameFramework {

void AddClipEndEvents(AvatarRig* rig, const void* owner, CallbackDefine::AnimatorEventHandler onEnd) {
  AvatarRigConfig* config = rig ? rig->Config.Get() : nullptr;
  if (!config) return;
  for (const auto& clip : config->clips) rig->AddEvent(clip.name, clip.duration, onEnd, clip.name, owner);
}

void AnimatorSequence::Awake() {
  AddClipEndEvents(avatar.Get(), this, m_lifetime.Guard([this](const std::string& name) { OnEnd(name); }));
}

void AnimatorSequence::OnDestroy() { m_lifetime.Renew(); }

void AnimatorSequence::OnEnd(const std::string& animName) {
  if (m_next.empty() || m_next == animName) return;
  if (engine::Animator* a = animator.Get()) {
    a->Play(m_next);
  } else if (AvatarRig* rig = avatar.Get()) {
    rig->Play(m_next, 0.0f);
  }
}

void AnimatorSequenceEx::Awake() {
  AddClipEndEvents(avatar.Get(), this, m_lifetime.Guard([this](const std::string& name) { OnEnd(name); }));
  for (const auto& entry : nextNames) m_nextName[entry.name] = entry;
}

void AnimatorSequenceEx::OnDestroy() { m_lifetime.Renew(); }

void AnimatorSequenceEx::AddNextName(const std::string& name, const std::string& nextName, int count, bool isCover) {
  if (m_nextName.count(name) && !isCover) return;
  m_nextName[name] = AnimatorSequenceExConfig{name, nextName, count, 0};
}

const AnimatorSequenceExConfig* AnimatorSequenceEx::Find(const std::string& name) const {
  auto it = m_nextName.find(name);
  return it == m_nextName.end() ? nullptr : &it->second;
}

void AnimatorSequenceEx::OnEnd(const std::string& animName) {
  auto it = m_nextName.find(animName);
  if (it == m_nextName.end()) return;
  AnimatorSequenceExConfig& entry = it->second;
  if (++entry.curCount < entry.count) return;
  entry.curCount = 0;
  const std::string next = entry.nextName;
  if (engine::Animator* a = animator.Get()) {
    a->Play(next);
  } else if (AvatarRig* rig = avatar.Get()) {
    rig->Play(next, 0.0f);
  }
}

}  // namespace Lumora::GameFramework
