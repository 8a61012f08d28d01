/*
 * Wraps a clip node made by CreateNode, and answers a null clip with a default-constructed
 * playable before any node is requested.
 */
#include "engine/AnimationClipPlayable.h"

namespace engine {

AnimationClipPlayable AnimationClipPlayable::Create(PlayableGraph graph, const AnimationClip* clip) {
  if (!clip) return AnimationClipPlayable();
  return AnimationClipPlayable(CreateNode(graph, PlayableKind::AnimationClip, 0, clip));
}

const AnimationClip* AnimationClipPlayable::GetAnimationClip() const { return clip(); }

}  // namespace engine
