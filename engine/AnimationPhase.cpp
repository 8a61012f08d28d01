#include "engine/AnimationPhase.h"

#include <algorithm>
#include <cmath>

#include "engine/Component.h"
#include "engine/PlayableGraph.h"
#include "engine/Time.h"

namespace engine {

std::vector<AnimationPhase::Entry>& AnimationPhase::Entries() {
  static std::vector<Entry> entries;
  return entries;
}

void AnimationPhase::Add(Behaviour* behaviour, AnimatedBehaviour* animated) {
  auto& entries = Entries();
  for (const Entry& e : entries) {
    if (e.behaviour.Get() == behaviour) return;
  }
  entries.push_back({Ref<Behaviour>(behaviour), animated});
}

void AnimationPhase::Remove(Behaviour* behaviour) {
  std::erase_if(Entries(), [behaviour](const Entry& e) { return !e.behaviour || e.behaviour.Get() == behaviour; });
}

void AnimationPhase::Run(float dt) {
  // Graphs first: the animators and directors below read what they played.
  PlayableGraph::UpdateAll(dt, Time::UnscaledDeltaTime());
  auto& entries = Entries();
  std::erase_if(entries, [](const Entry& e) { return !e.behaviour; });
  const std::vector<Entry> snapshot = entries;
  for (const Entry& e : snapshot) {
    Behaviour* b = e.behaviour.Get();
    if (!b) continue;
    const bool stillListed =
        std::any_of(entries.begin(), entries.end(), [b](const Entry& x) { return x.behaviour.Get() == b; });
    if (!stillListed || !b->isActiveAndEnabled()) continue;
    e.animated->AdvanceAnimation(dt);
  }
}

size_t AnimationPhase::Count() {
  auto& entries = Entries();
  std::erase_if(entries, [](const Entry& e) { return !e.behaviour; });
  return entries.size();
}

std::vector<AnimationEvent> AnimationPhase::DueEvents(const std::vector<AnimationEvent>& events, float length,
                                                      bool loop, double from, double to, bool includeFrom) {
  std::vector<AnimationEvent> due;
  if (events.empty() || length <= 0.0f || to < from) return due;
  auto inWindow = [&](double at) { return (includeFrom ? at >= from : at > from) && at <= to; };
  if (!loop) {
    for (const AnimationEvent& e : events) {
      if (inWindow(e.time)) due.push_back(e);
    }
    return due;
  }
  const double len = length;
  const double first = std::floor(from / len);
  const double last = std::min(std::floor(to / len), first + 63.0);
  for (double k = first; k <= last; k += 1.0) {
    for (const AnimationEvent& e : events) {
      if (e.time < 0.0f || e.time > length) continue;
      if (inWindow(k * len + e.time)) due.push_back(e);
    }
  }
  return due;
}

}  // namespace engine
