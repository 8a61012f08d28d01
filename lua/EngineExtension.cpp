#include "lua/EngineExtension.h"

#include "engine/Animation.h"

namespace Lumora::GameFramework {

void EngineExtension::Play(engine::Animation* animation, const std::string& name, float time) {
  if (!animation) return;
  engine::AnimationState* state = animation->GetState(name);
  if (!state) return;
  animation->Play(name);
  state->SetNormalizedTime(time);
}

}  // namespace Lumora::GameFramework
