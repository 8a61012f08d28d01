// A playable that plays one animation clip at its local time.
#pragma once

#include "engine/PlayableGraph.h"

namespace engine {

class AnimationClipPlayable : public Playable {
 public:
  AnimationClipPlayable() = default;
  // Null when the graph is invalid or the clip is null. The clip is not
  // owned: it must outlive the playable.
  static AnimationClipPlayable Create(PlayableGraph graph, const AnimationClip* clip);
  // The clip of a valid clip playable, else null.
  const AnimationClip* GetAnimationClip() const;

 private:
  explicit AnimationClipPlayable(Playable p) : Playable(p) {}
};

}  // namespace engine
