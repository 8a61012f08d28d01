#include "engine/Animator.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Serializer.h"

namespace engine {

RuntimeAnimatorController* RuntimeAnimatorController::Create(std::string name) {
  return Asset::Create<RuntimeAnimatorController>(std::move(name));
}

AnimationClip* RuntimeAnimatorController::AddClip(const AnimationClip& clip) {
  m_clips.push_back(std::make_unique<AnimationClip>(clip));
  return m_clips.back().get();
}

std::vector<AnimationClip*> RuntimeAnimatorController::animationClips() const {
  std::vector<AnimationClip*> out;
  out.reserve(m_clips.size());
  for (const auto& clip : m_clips) out.push_back(clip.get());
  return out;
}

AnimationClip* RuntimeAnimatorController::FindClip(const std::string& name) const {
  for (const auto& clip : m_clips) {
    if (clip->name() == name) return clip.get();
  }
  return nullptr;
}

RuntimeAnimatorController* RuntimeAnimatorController::FindLive(const std::string& name) {
  for (Object* o : ObjectTable::LiveObjects()) {
    if (auto* c = dynamic_cast<RuntimeAnimatorController*>(o); c && c->Name() == name) return c;
  }
  return nullptr;
}

void Animator::Transfer(Serializer& s) {
  Behaviour::Transfer(s);
  Json& node = s.Node();
  if (s.IsWriting()) {
    if (RuntimeAnimatorController* c = m_controller.Get()) {
      Json clips = Json::array();
      for (AnimationClip* clip : c->animationClips()) {
        Json events = Json::array();
        for (const AnimationEvent& e : clip->events()) {
          events.push_back({{"time", e.time}, {"functionName", e.functionName}, {"stringParameter", e.stringParameter}});
        }
        clips.push_back({{"name", clip->name()}, {"length", clip->length()}, {"loop", clip->loop()}, {"events", events}});
      }
      node["controller"] = {{"name", c->Name()}, {"clips", clips}};
    }
    return;
  }
  auto it = node.find("controller");
  if (it == node.end() || !it->is_object()) return;
  const std::string name = it->value("name", std::string());
  RuntimeAnimatorController* controller = name.empty() ? nullptr : RuntimeAnimatorController::FindLive(name);
  if (!controller) {
    controller = RuntimeAnimatorController::Create(name);
    auto clips = it->find("clips");
    if (clips != it->end() && clips->is_array()) {
      for (const Json& entry : *clips) {
        if (!entry.is_object() || !entry.value("name", Json()).is_string()) continue;
        AnimationClip clip(entry["name"].get<std::string>(), entry.value("length", 0.0f));
        clip.SetLoop(entry.value("loop", false));
        auto events = entry.find("events");
        if (events != entry.end() && events->is_array()) {
          for (const Json& e : *events) {
            if (!e.is_object()) continue;
            clip.AddEvent({e.value("time", 0.0f), e.value("functionName", std::string()),
                           e.value("stringParameter", std::string())});
          }
        }
        controller->AddClip(clip);
      }
    }
  }
  SetRuntimeAnimatorController(controller);
}

void Animator::SetRuntimeAnimatorController(RuntimeAnimatorController* controller) {
  m_controller = controller;
  // Without a controller there is nothing to advance: such animators (a
  // playable graph drives them) stay out of the animation phase.
  if (isActiveAndEnabled()) {
    if (controller) {
      AnimationPhase::Add(this, this);
    } else {
      AnimationPhase::Remove(this);
    }
  }
  m_clip = nullptr;
  m_normalizedTime = 0.0f;
  // The controller's first clip is the default state.
  if (controller && !controller->animationClips().empty()) {
    m_clip = controller->animationClips().front();
    m_fresh = true;
  }
}

bool Animator::hasBoundPlayables() const {
  return m_controller.Get() != nullptr && gameObject() && gameObject()->activeInHierarchy();
}

void Animator::Play(const std::string& stateName, int layer, float normalizedTime) {
  if (layer > 0) return;
  RuntimeAnimatorController* controller = m_controller.Get();
  AnimationClip* clip = controller ? controller->FindClip(stateName) : nullptr;
  m_plays.push_back(stateName);
  if (!clip) return;
  m_clip = clip;
  m_normalizedTime = std::isfinite(normalizedTime) ? normalizedTime : 0.0f;
  m_fresh = true;
}

void Animator::SetTrigger(const std::string& name) {
  m_triggers.push_back(name);
  Play(name, 0, 0.0f);
}

void Animator::CrossFade(const std::string& stateName, float normalizedTransitionDuration, int layer) {
  if (layer > 0) return;
  m_lastCrossFade = normalizedTransitionDuration;
  Play(stateName, layer, 0.0f);
}

void Animator::SetStateSpeed(float speed, float multiplier) {
  m_stateSpeed = speed;
  m_multiplier = multiplier;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int /*layer*/) const {
  AnimatorStateInfo info;
  if (!m_clip || !m_controller) return info;
  info.name = m_clip->name();
  info.normalizedTime = m_normalizedTime;
  info.length = m_clip->length();
  info.speed = m_stateSpeed;
  info.speedMultiplier = m_multiplier;
  info.loop = m_clip->loop();
  return info;
}

std::vector<AnimatorClipInfo> Animator::GetCurrentAnimatorClipInfo(int /*layer*/) const {
  if (!m_clip || !m_controller) return {};
  return {AnimatorClipInfo{m_clip, 1.0f}};
}

void Animator::OnEnable() {
  if (m_controller) AnimationPhase::Add(this, this);
}

void Animator::OnDisable() { AnimationPhase::Remove(this); }

void Animator::AdvanceAnimation(float dt) {
  if (!m_clip || !m_controller) return;
  AnimationClip* clip = m_clip;
  const float length = clip->length();
  if (length <= 0.0f) return;
  const float step = dt * m_speed * m_stateSpeed * m_multiplier;
  const double from = static_cast<double>(m_normalizedTime) * length;
  const bool fresh = m_fresh;
  m_fresh = false;
  m_normalizedTime += step / length;
  if (!clip->loop() && m_normalizedTime > 1.0f) m_normalizedTime = 1.0f;
  if (m_normalizedTime < 0.0f) m_normalizedTime = 0.0f;
  if (step < 0.0f) return;
  const double to = static_cast<double>(m_normalizedTime) * length;
  const auto due = AnimationPhase::DueEvents(clip->events(), length, clip->loop(), from, to, fresh);
  // A handler may destroy this animator (or its object) at once: then the
  // events end there.
  const Ref<Animator> self(this);
  for (const AnimationEvent& e : due) {
    AnimationEventReceivers::Send(gameObject(), e);
    if (!self) return;
    // A handler that played a state ends the events of the old one.
    if (m_clip != clip || m_fresh || !m_controller) break;
  }
}

}  // namespace engine
