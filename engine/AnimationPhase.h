// The animation phase of the frame: after the frame-stepped routines and
// before late update, every enabled animator and legacy animation advances
// by the scaled frame time and sends the clip events it passed (a looping
// clip that wraps sends the tail of the old cycle, then the head of the new).
#pragma once

#include <vector>

#include "engine/AnimationEvent.h"
#include "engine/Object.h"

namespace engine {

class Behaviour;

// What the phase advances.
class AnimatedBehaviour {
 public:
  virtual ~AnimatedBehaviour() = default;
  virtual void AdvanceAnimation(float dt) = 0;
};

class AnimationPhase {
 public:
  static void Add(Behaviour* behaviour, AnimatedBehaviour* animated);
  static void Remove(Behaviour* behaviour);
  // Walks a snapshot; one removed meanwhile is skipped, one added waits a frame.
  static void Run(float dt);
  static size_t Count();

  // The events of a clip (sorted by time) due when its time moves from
  // `from` to `to` seconds, counted over cycles for a looping clip (1.5
  // cycles of a 1 s clip is 1.5). `includeFrom` also takes events at `from`
  // (the first step after a start). At most 64 cycles are walked.
  static std::vector<AnimationEvent> DueEvents(const std::vector<AnimationEvent>& events, float length, bool loop,
                                               double from, double to, bool includeFrom);

 private:
  struct Entry {
    Ref<Behaviour> behaviour;
    AnimatedBehaviour* animated = nullptr;
    // Cleared by a removal during Run (the list keeps its order until the
    // run ends); set again by an add.
    bool listed = true;
  };
  struct List {
    std::vector<Entry> entries;
    bool running = false;
  };
  static List& Entries();
  static void Prune(List& list);
};

}  // namespace engine
