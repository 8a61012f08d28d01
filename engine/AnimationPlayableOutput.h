// A named output of a graph: the playable it takes its pose from (its source)
// and the animator it drives. Headless, the pose is the list of clips with
// their times and blended weights (a clip's weight is the product of the
// input weights on its path to the source).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/PlayableGraph.h"

namespace engine {

struct WeightedClip {
  const AnimationClip* clip = nullptr;
  double time = 0.0;
  float weight = 0.0f;
};

class AnimationPlayableOutput {
 public:
  AnimationPlayableOutput() = default;
  // Invalid when the graph is invalid. The animator is held weakly.
  static AnimationPlayableOutput Create(PlayableGraph graph, std::string name, Animator* target);

  bool IsValid() const;
  const std::string& GetName() const;
  Animator* GetTarget() const;
  void SetTarget(Animator* target);
  Playable GetSourcePlayable() const;
  void SetSourcePlayable(Playable source);
  // What the output would apply to its animator now: the clips under its
  // source with a weight above 0, depth first.
  std::vector<WeightedClip> WeightedClips() const;

 private:
  AnimationPlayableOutput(PlayableGraph graph, int index) : m_graph(graph), m_index(index) {}
  PlayableGraph m_graph;
  int m_index = -1;
};

}  // namespace engine
