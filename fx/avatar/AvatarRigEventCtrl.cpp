#include "fx/avatar/AvatarRigEventCtrl.h"

#include <algorithm>

#include "engine/GameObject.h"

namespace Lumora::GameFramework {

std::map<int64_t, engine::Ref<AvatarRigEventCtrl>>& AvatarRigEventCtrl::Ctrls() {
  static std::map<int64_t, engine::Ref<AvatarRigEventCtrl>> ctrls;
  return ctrls;
}

std::map<int64_t, engine::Ref<AvatarRigEventCtrl>>& AvatarRigEventCtrl::IgnoreCtrls() {
  static std::map<int64_t, engine::Ref<AvatarRigEventCtrl>> ctrls;
  return ctrls;
}

void AvatarRigEventCtrl::Awake() { m_avatar = GetComponent<AvatarRig>(); }

void AvatarRigEventCtrl::OnDestroy() {
  Ctrls().erase(InstanceId());
  IgnoreCtrls().erase(InstanceId());
}

bool AvatarRigEventCtrl::IsRegistered(const AvatarRigEventCtrl* ctrl) {
  return Ctrls().count(ctrl->InstanceId()) || IgnoreCtrls().count(ctrl->InstanceId());
}

size_t AvatarRigEventCtrl::RegisteredCount() { return Ctrls().size(); }
size_t AvatarRigEventCtrl::IgnoredCount() { return IgnoreCtrls().size(); }

void AvatarRigEventCtrl::ResetRegistries() {
  Ctrls().clear();
  IgnoreCtrls().clear();
}

void AvatarRigEventCtrl::Init(const std::vector<std::string>& registerAnim) {
  if (IsRegistered(this)) return;
  (IgnoreEnable ? IgnoreCtrls() : Ctrls())[InstanceId()] = this;
  AvatarRig* rig = m_avatar.Get();
  if (!rig) return;
  for (EventData& e : events) {
    const AvatarRigConfig::ClipConfig* clip = nullptr;
    if (rig->FindClip(e.AnimationName, clip)) e.AnimationLength = clip->duration;
    rig->AddEvent(e.AnimationName, e.TriggerTime, m_lifetime.Guard([this](const std::string& key) { OnTrigger(key); }),
                  e.EventName, this);
  }
  AvatarRigConfig* config = rig->Config.Get();
  if (registerAnim.empty() || !config) return;
  for (const auto& clip : config->clips) {
    if (std::find(registerAnim.begin(), registerAnim.end(), clip.name) == registerAnim.end()) continue;
    rig->AddEvent(clip.name, 0.0f, m_lifetime.Guard([this](const std::string& name) { OnPlayStart(name); }),
                  clip.name, this);
  }
}

// The callbacks are the scripts': each is called through a copy, as it may
// set another or clear itself, and nothing of this controller is touched
// after one (it may have destroyed it).

void AvatarRigEventCtrl::OnPlayStart(const std::string& animName) {
  if (const auto call = m_onPlayStart) call(animName, 0.0f);
}

void AvatarRigEventCtrl::DoPlayEnd(const std::string& animName) {
  if (const auto call = m_onPlayEnd) call(animName, 1.0f);
}

void AvatarRigEventCtrl::OnTrigger(const std::string& key) {
  // The first entry the key names: its event name, or for an unnamed entry its clip.
  for (EventData& e : events) {
    const std::string& name = e.EventName.empty() ? e.AnimationName : e.EventName;
    if (name != key) continue;
    float length = e.AnimationLength;
    if (length <= 0.0f) {
      const AvatarRigConfig::ClipConfig* clip = nullptr;
      if (AvatarRig* rig = m_avatar.Get(); rig && rig->FindClip(e.AnimationName, clip)) length = clip->duration;
    }
    if (const auto call = m_onTriggerEvent) call(key, length > 0.0f ? e.TriggerTime / length : 0.0f);
    return;
  }
}

void AvatarRigEventCtrl::EnableAnimatorEvent(bool enable) {
  for (const auto& [id, ctrl] : Ctrls()) {
    if (AvatarRigEventCtrl* c = ctrl.Get(); c && c->m_avatar) c->m_avatar->SetEnableEvent(enable);
  }
}

void AvatarRigEventCtrl::ClearAllAnimatorEvent() {
  for (auto* registry : {&Ctrls(), &IgnoreCtrls()}) {
    for (const auto& [id, ctrl] : *registry) {
      if (AvatarRigEventCtrl* c = ctrl.Get(); c && c->m_avatar) c->m_avatar->ClearEvent();
    }
  }
  Ctrls().clear();
  IgnoreCtrls().clear();
}

}  // namespace Lumora::GameFramework
