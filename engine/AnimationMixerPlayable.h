// A playable that blends its inputs by their weights.
#pragma once

#include "engine/PlayableGraph.h"

namespace engine {

class AnimationMixerPlayable : public Playable {
 public:
  AnimationMixerPlayable() = default;
  // Null when the graph is invalid.
  static AnimationMixerPlayable Create(PlayableGraph graph, int inputCount = 0);

 private:
  explicit AnimationMixerPlayable(Playable p) : Playable(p) {}
};

}  // namespace engine
