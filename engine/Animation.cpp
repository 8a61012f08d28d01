#include "engine/Animation.h"

#include "engine/Serializer.h"
#include "engine/Time.h"

namespace engine {

void Animation::Transfer(Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("clip", m_defaultClip);
  s.Field("playAutomatically", m_playAutomatically);
  Json& node = s.Node();
  if (s.IsWriting()) {
    Json clips = Json::array();
    for (const auto& state : m_states) {
      clips.push_back({{"name", state->m_name},
                       {"length", state->m_clip.length()},
                       {"speed", state->m_speed},
                       {"loop", state->m_clip.loop()}});
    }
    node["clips"] = std::move(clips);
    return;
  }
  auto it = node.find("clips");
  if (it == node.end() || !it->is_array()) return;
  for (const Json& entry : *it) {
    if (!entry.is_object() || !entry.value("name", Json()).is_string()) continue;
    AnimationClip clip(entry["name"].get<std::string>(), entry.value("length", 0.0f));
    clip.SetLoop(entry.value("loop", false));
    AddClip(clip, clip.name());
    GetState(clip.name())->SetSpeed(entry.value("speed", 1.0f));
  }
}

void Animation::AddClip(const AnimationClip& clip, const std::string& name) {
  if (AnimationState* existing = GetState(name)) {
    existing->m_clip = clip;
    return;
  }
  auto state = std::make_unique<AnimationState>();
  state->m_name = name;
  state->m_clip = clip;
  m_states.push_back(std::move(state));
  if (m_defaultClip.empty()) m_defaultClip = name;
}

AnimationState* Animation::GetState(const std::string& name) {
  for (const auto& state : m_states) {
    if (state->m_name == name) return state.get();
  }
  return nullptr;
}

bool Animation::Play(const std::string& name) {
  AnimationState* target = GetState(name);
  if (!target) return false;
  m_plays.push_back(name);
  for (const auto& state : m_states) {
    if (state.get() != target) state->m_enabled = false;
  }
  if (!target->m_enabled && target->m_normalizedTime >= 1.0f) target->m_normalizedTime = 0.0f;
  target->m_enabled = true;
  return true;
}

bool Animation::Play() { return Play(m_defaultClip); }

void Animation::Stop() {
  for (const auto& state : m_states) {
    state->m_enabled = false;
    state->m_normalizedTime = 0.0f;
  }
}

bool Animation::isPlaying() const {
  for (const auto& state : m_states) {
    if (state->m_enabled) return true;
  }
  return false;
}

bool Animation::IsPlaying(const std::string& name) const {
  for (const auto& state : m_states) {
    if (state->m_name == name) return state->m_enabled;
  }
  return false;
}

void Animation::Start() {
  if (m_playAutomatically && !m_defaultClip.empty()) Play(m_defaultClip);
}

void Animation::Update() {
  const float dt = Time::DeltaTime();
  for (const auto& state : m_states) {
    if (!state->m_enabled) continue;
    const float length = state->m_clip.length();
    if (length <= 0.0f) {
      state->m_normalizedTime = 1.0f;
      state->m_enabled = false;
      continue;
    }
    state->m_normalizedTime += dt * state->m_speed / length;
    if (state->m_normalizedTime >= 1.0f) {
      if (state->m_clip.loop()) {
        state->m_normalizedTime -= static_cast<float>(static_cast<int>(state->m_normalizedTime));
      } else {
        state->m_normalizedTime = 1.0f;
        state->m_enabled = false;
      }
    }
  }
}

bool Animation::PlayAt(const std::string& name, float normalizedTime) {
  AnimationState* state = GetState(name);
  if (!state) return false;
  Play(name);
  state->SetNormalizedTime(normalizedTime);
  return true;
}

}  // namespace engine
