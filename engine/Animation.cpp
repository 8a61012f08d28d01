/*
 * Plays at most one named state at a time through Play, since starting a state disables the
 * others. Play only marks the state; AdvanceAnimation moves its time, sends the events it crossed
 * and disables it at the end. Once nothing is enabled, the same step starts the next queued name.
 * Requests are logged in m_calls as they come in. Transfer writes the states out and reads them
 * back through AddClip, so loading follows the same replace-or-append rule as code that adds
 * clips.
 */
#include "engine/Animation.h"

#include <algorithm>
#include <vector>

#include "engine/Serializer.h"
#include "engine/Time.h"

namespace engine {

void AnimationClip::AddEvent(const AnimationEvent& event) {
  // The search lands past events of equal time, so a newcomer goes behind them; a lower bound
  // would put it in front and reverse the order of sending.
  auto at = std::upper_bound(m_events.begin(), m_events.end(), event.time,
                             [](float t, const AnimationEvent& e) { return t < e.time; });
  m_events.insert(at, event);
}

void AnimationClip::SetEvents(std::vector<AnimationEvent> events) {
  std::stable_sort(events.begin(), events.end(),
                   [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
  m_events = std::move(events);
}

void Animation::Transfer(Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("clip", m_defaultClip);
  s.Field("playAutomatically", m_playAutomatically);
  Json& node = s.Node();
  if (s.IsWriting()) {
    Json clips = Json::array();
    for (const auto& state : m_states) {
      // The name written is the state's, not the clip's own, so a clip added under another name
      // comes back with that name for both.
      Json clip = {{"name", state->m_name},
                   {"length", state->m_clip.length()},
                   {"speed", state->m_speed},
                   {"loop", state->m_clip.loop()}};
      if (!state->m_clip.events().empty()) {
        Json events = Json::array();
        for (const AnimationEvent& e : state->m_clip.events()) {
          events.push_back({{"time", e.time},
                            {"functionName", e.functionName},
                            {"stringParameter", e.stringParameter},
                            {"intParameter", e.intParameter}});
        }
        clip["events"] = std::move(events);
      }
      clips.push_back(std::move(clip));
    }
    node["clips"] = std::move(clips);
    return;
  }
  auto it = node.find("clips");
  // Without a clips array the present states stay as they are. With one, entries are merged by
  // name, and nothing is removed first.
  if (it == node.end() || !it->is_array()) return;
  for (const Json& entry : *it) {
    if (!entry.is_object() || !entry.value("name", Json()).is_string()) continue;
    AnimationClip clip(entry["name"].get<std::string>(), entry.value("length", 0.0f));
    clip.SetLoop(entry.value("loop", false));
    // Events: {"time", "functionName", "stringParameter", "intParameter"}.
    if (auto events = entry.find("events"); events != entry.end() && events->is_array()) {
      for (const Json& e : *events) {
        if (!e.is_object()) continue;
        AnimationEvent event;
        // Fields are fetched as raw JSON and type-checked below, so a missing or mistyped one
        // leaves the event's default in place.
        const Json time = e.value("time", Json());
        const Json name = e.value("functionName", Json());
        const Json text = e.value("stringParameter", Json());
        const Json number = e.value("intParameter", Json());
        if (time.is_number()) event.time = time.get<float>();
        if (name.is_string()) event.functionName = name.get<std::string>();
        if (text.is_string()) event.stringParameter = text.get<std::string>();
        if (number.is_number_integer()) event.intParameter = number.get<int>();
        clip.AddEvent(event);
      }
    }
    // AddClip fills the default clip only when it is empty, so a name read from "clip" above wins
    // over the first entry. The state surely exists afterwards, which is why GetState is used
    // unchecked.
    AddClip(clip, clip.name());
    GetState(clip.name())->SetSpeed(entry.value("speed", 1.0f));
  }
}

void Animation::AddClip(const AnimationClip& clip, const std::string& name) {
  if (AnimationState* existing = GetState(name)) {
    // Only the clip is swapped: speed, normalised time and the enabled flag carry on, so a
    // half-played state stays at half of the new length.
    existing->m_clip = clip;
    return;
  }
  auto state = std::make_unique<AnimationState>();
  state->m_name = name;
  state->m_clip = clip;
  // States are held by pointer, so the addresses given out by GetState and States survive growth
  // of the vector; they end when RemoveClip erases the state.
  m_states.push_back(std::move(state));
  if (m_defaultClip.empty()) m_defaultClip = name;
}

AnimationClip* Animation::GetClip(const std::string& name) {
  AnimationState* state = GetState(name);
  return state ? &state->m_clip : nullptr;
}

std::vector<AnimationState*> Animation::States() const {
  std::vector<AnimationState*> out;
  out.reserve(m_states.size());
  for (const auto& state : m_states) out.push_back(state.get());
  return out;
}

bool Animation::RemoveClip(const std::string& name) {
  const bool removed =
      std::erase_if(m_states, [&](const std::unique_ptr<AnimationState>& state) { return state->m_name == name; }) > 0;
  // An empty default lets the next newly added clip take its place. Queued names are left alone;
  // AdvanceAnimation drops those that no longer have a state.
  if (removed && m_defaultClip == name) m_defaultClip.clear();
  return removed;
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
  m_calls.push_back({"Play", name});
  for (const auto& state : m_states) {
    if (state.get() != target) state->m_enabled = false;
  }
  // An ended state stands at 1 and would end again on the next step, so it restarts at 0. One
  // disabled at 0.4 resumes from 0.4.
  if (!target->m_enabled && target->m_normalizedTime >= 1.0f) target->m_normalizedTime = 0.0f;
  // Set only when the state was not running, so playing a running state again does not make events
  // at its current time due a second time.
  if (!target->m_enabled) target->m_fresh = true;
  target->m_enabled = true;
  return true;
}

bool Animation::Play() { return Play(m_defaultClip); }

void Animation::Stop(const std::string& name) {
  m_calls.push_back({"Stop", name});
  if (AnimationState* state = GetState(name)) {
    // The queue is kept here, unlike in Stop() without a name, so a waiting name can start on the
    // next step.
    state->m_enabled = false;
    state->m_normalizedTime = 0.0f;
  }
}

void Animation::Rewind() {
  m_calls.push_back({"Rewind", ""});
  for (const auto& state : m_states) state->m_normalizedTime = 0.0f;
}

void Animation::Rewind(const std::string& name) {
  m_calls.push_back({"Rewind", name});
  if (AnimationState* state = GetState(name)) state->m_normalizedTime = 0.0f;
}

bool Animation::PlayQueued(const std::string& name, QueueMode mode) {
  m_calls.push_back({"PlayQueued", name, 0.0f, mode});
  if (!GetState(name)) return false;
  // With nothing playing there is nothing to wait for, so the state starts at once instead of at
  // the next animation step.
  if (mode == QueueMode::PlayNow || !isPlaying()) return Play(name);
  m_queue.push_back(name);
  return true;
}

bool Animation::CrossFade(const std::string& name, float fadeLength) {
  m_calls.push_back({"CrossFade", name, fadeLength});
  // Play logs its own entry too, so a cross-fade to a known state leaves two calls: "CrossFade",
  // then "Play".
  return Play(name);
}

bool Animation::CrossFadeQueued(const std::string& name, float fadeLength, QueueMode mode) {
  m_calls.push_back({"CrossFadeQueued", name, fadeLength, mode});
  if (!GetState(name)) return false;
  if (mode == QueueMode::PlayNow || !isPlaying()) return Play(name);
  m_queue.push_back(name);
  return true;
}

void Animation::Stop() {
  m_calls.push_back({"Stop", ""});
  m_queue.clear();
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

// Neither this nor OnDisable touches the states, so one that was playing is still marked as
// playing when the component is enabled again.
void Animation::OnEnable() { AnimationPhase::Add(this, this); }

void Animation::OnDisable() { AnimationPhase::Remove(this); }

void Animation::AdvanceAnimation(float dt) {
  // Indexes, not iterators: an event handler may add states.
  for (size_t i = 0; i < m_states.size(); ++i) {
    AnimationState* state = m_states[i].get();
    if (!state->m_enabled) continue;
    const float length = state->m_clip.length();
    // Ends a clip without length at once, looping or not and without events; the division by
    // length below needs a positive value.
    if (length <= 0.0f) {
      state->m_normalizedTime = 1.0f;
      state->m_enabled = false;
      continue;
    }
    const double from = static_cast<double>(state->m_normalizedTime) * length;
    const bool fresh = state->m_fresh;
    state->m_fresh = false;
    state->m_normalizedTime += dt * state->m_speed / length;
    // Taken before wrapping, so it can pass the length. With length 2, time 0.9, speed 1 and dt
    // 0.5, from is 1.8 and to is 2.3, while the stored time becomes 1.15 and wraps to 0.15.
    const double to = static_cast<double>(state->m_normalizedTime) * length;
    const bool loop = state->m_clip.loop();
    if (state->m_normalizedTime >= 1.0f) {
      if (loop) {
        // Drops all whole turns at once, so a long frame that reaches 2.3 leaves 0.3.
        state->m_normalizedTime -= static_cast<float>(static_cast<int>(state->m_normalizedTime));
      } else {
        state->m_normalizedTime = 1.0f;
        state->m_enabled = false;
      }
    }
    if (state->m_clip.events().empty()) continue;
    // Copied because a handler may remove the state; after each event it is looked up again by
    // name, not through the old pointer.
    const std::string name = state->m_name;
    const auto due = AnimationPhase::DueEvents(state->m_clip.events(), length, loop, from, to, fresh);
    for (const AnimationEvent& e : due) {
      AnimationEventReceivers::Send(gameObject(), e);
      // A handler that played another state ends this one's events.
      AnimationState* again = GetState(name);
      // The enabled flag counts only for looping states. A non-looping one may have been disabled
      // above for reaching its end in this very step, and its last events are still due.
      if (!again || (!again->m_enabled && loop)) break;
    }
  }
  // The queue moves on once nothing plays.
  while (!m_queue.empty() && !isPlaying()) {
    const std::string next = m_queue.front();
    m_queue.erase(m_queue.begin());
    // A name whose state is gone makes Play return false, and the loop tries the next one.
    Play(next);
  }
}

bool Animation::PlayAt(const std::string& name, float normalizedTime) {
  AnimationState* state = GetState(name);
  if (!state) return false;
  Play(name);
  // Must follow Play, which may reset an ended state's time to 0 and would overwrite the requested
  // position.
  state->SetNormalizedTime(normalizedTime);
  return true;
}

}  // namespace engine
