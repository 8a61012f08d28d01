#include "fx/avatar/AvatarRigCurve.h"

#include <fmt/format.h>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "render/quality/VisibleObject.h"

namespace Lumora::GameFramework {

void AvatarRigCurve::Awake() {
  AvatarRig* rig = avatar.Get();
  if (!rig) return;
  m_attached = rig;
  m_playStartId = rig->onPlayStart.Add([this](const std::string& name, float ratio) { OnPlayStart(name, ratio); });
  m_switchId = rig->onSwitchEnable.Add([this](bool enable) { OnSwitchEnable(enable); });
  m_speedId = rig->onSpeedChange.Add([this](float speed) { OnSpeedChange(speed); });
  for (ClipData& clip : clips) {
    m_clips[clip.name] = &clip;
    for (size_t j = 0; j < clip.items.size(); ++j) {
      ItemData& item = clip.items[j];
      engine::GameObject* go = dynamic_cast<engine::GameObject*>(item.item.Get());
      if (auto* t = dynamic_cast<engine::Transform*>(item.item.Get())) go = t->gameObject();
      if (go) item.item = go->GetOrAddComponent<VisibleObject>();
      for (size_t k = 0; k < item.frames.size(); ++k) {
        const std::string key = fmt::format("{}_{}_{}", clip.name, j, k);
        m_events[key] = NodeData{item.item, item.frames[k].active};
        rig->AddEvent(clip.name, item.frames[k].time, [this](const std::string& k2) { OnEvent(k2); }, key, this);
        m_eventKeys.emplace_back(clip.name, key);
      }
    }
  }
}

void AvatarRigCurve::OnDestroy() { Detach(); }

void AvatarRigCurve::Detach() {
  AvatarRig* rig = m_attached.Get();
  m_attached.Reset();
  if (!rig) return;
  rig->onPlayStart.Remove(m_playStartId);
  rig->onSwitchEnable.Remove(m_switchId);
  rig->onSpeedChange.Remove(m_speedId);
  for (const auto& [clip, key] : m_eventKeys) rig->RemoveEvent(clip, key);
  m_eventKeys.clear();
}

void AvatarRigCurve::OnPlayStart(const std::string& animName, float ratio) {
  m_currentStateName.clear();
  if (engine::Animation* anim = animation.Get()) {
    if (engine::AnimationState* state = anim->GetState(animName); state && anim->Play(animName)) {
      state->SetNormalizedTime(ratio);
      state->SetSpeed(m_isEnabled ? m_speed : 0.0f);
      m_currentStateName = animName;
    }
  }
  if (!m_lastAnimName.empty()) {
    if (auto it = m_clips.find(m_lastAnimName); it != m_clips.end()) {
      for (const ItemData& item : it->second->items) SetItemActive(item.item.Get(), item.active);
    }
  }
  m_lastAnimName = animName;
}

void AvatarRigCurve::OnSwitchEnable(bool enable) {
  m_isEnabled = enable;
  engine::Animation* anim = animation.Get();
  if (engine::AnimationState* state = anim && !m_currentStateName.empty() ? anim->GetState(m_currentStateName) : nullptr) {
    state->SetSpeed(enable ? m_speed : 0.0f);
  }
}

void AvatarRigCurve::OnSpeedChange(float speed) {
  m_speed = speed;
  engine::Animation* anim = animation.Get();
  if (!m_isEnabled || !anim || m_currentStateName.empty()) return;
  if (engine::AnimationState* state = anim->GetState(m_currentStateName)) state->SetSpeed(speed);
}

void AvatarRigCurve::OnEvent(const std::string& key) {
  auto it = m_events.find(key);
  if (it != m_events.end()) SetItemActive(it->second.item.Get(), it->second.active);
}

void AvatarRigCurve::SetItemActive(engine::Object* item, bool active) {
  if (auto* visible = dynamic_cast<VisibleObject*>(item)) {
    if (visible->AnimationVisible() != active) visible->SetAnimationVisible(active);
  } else if (auto* component = dynamic_cast<engine::Component*>(item)) {
    engine::GameObject* go = component->gameObject();
    if (go && go->activeSelf() != active) go->SetActive(active);
  } else if (auto* go = dynamic_cast<engine::GameObject*>(item)) {
    if (go->activeSelf() != active) go->SetActive(active);
  }
}

}  // namespace Lumora::GameFramework
