#include "lua/helper/EngineExtension.h"

#include "engine/Animation.h"

namespace Lumora::GameFramework {

void EngineExtension::Play(engine::Animation* animation, const std::string& name, float time) {
  if (animation) animation->PlayAt(name, time);
}

}  // namespace Lumora::GameFramework
