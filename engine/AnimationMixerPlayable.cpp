#include "engine/AnimationMixerPlayable.h"

namespace engine {

AnimationMixerPlayable AnimationMixerPlayable::Create(PlayableGraph graph, int inputCount) {
  return AnimationMixerPlayable(CreateNode(graph, PlayableKind::AnimationMixer, inputCount, nullptr));
}

}  // namespace engine
