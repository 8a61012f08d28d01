#include "engine/AnimationPhase.h"

#include <algorithm>
#include <cmath>

#include "engine/Component.h"
#include "engine/PlayableGraph.h"
#include "engine/Time.h"

namespace engine {

AnimationPhase::List& AnimationPhase::Entries() {
  static List list;
  return list;
}

void AnimationPhase::Prune(List& list) {
  std::erase_if(list.entries, [](const Entry& e) { return !e.listed || !e.behaviour; });
}

void AnimationPhase::Add(Behaviour* behaviour, AnimatedBehaviour* animated) {
  for (Entry& e : Entries().entries) {
    if (e.behaviour.Get() == behaviour) {
      e.listed = true;
      return;
    }
  }
  Entries().entries.push_back({Ref<Behaviour>(behaviour), animated, true});
}

void AnimationPhase::Remove(Behaviour* behaviour) {
  List& list = Entries();
  auto gone = [behaviour](const Entry& e) { return !e.behaviour || e.behaviour.Get() == behaviour; };
  if (!list.running) {
    std::erase_if(list.entries, gone);
    return;
  }
  // Run walks the list by index: mark now, drop when it ends.
  for (Entry& e : list.entries) {
    if (gone(e)) e.listed = false;
  }
}

void AnimationPhase::Run(float dt) {
  // Graphs first: the animators and directors below read what they played.
  PlayableGraph::UpdateAll(dt, Time::UnscaledDeltaTime());
  List& list = Entries();
  if (list.running) return;
  // Those added meanwhile are past `count` and wait a frame; those removed
  // meanwhile are unlisted and skipped (unless added again). Gone and
  // unlisted entries are dropped once the walk has met one.
  const size_t count = list.entries.size();
  struct Running {
    List& list;
    bool prune = false;
    explicit Running(List& l) : list(l) { list.running = true; }
    ~Running() {
      list.running = false;
      if (prune) Prune(list);
    }
  } running(list);
  for (size_t i = 0; i < count; ++i) {
    const Entry& e = list.entries[i];
    Behaviour* b = e.behaviour.Get();
    if (!b || !e.listed) {
      running.prune = true;
      continue;
    }
    if (!b->isActiveAndEnabled()) continue;
    // The call may add entries (and move the list): nothing of e is read after it.
    e.animated->AdvanceAnimation(dt);
  }
}

size_t AnimationPhase::Count() {
  List& list = Entries();
  if (list.running) {
    return static_cast<size_t>(std::count_if(list.entries.begin(), list.entries.end(),
                                             [](const Entry& e) { return e.listed && e.behaviour; }));
  }
  Prune(list);
  return list.entries.size();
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
