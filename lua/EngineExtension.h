// Scene-object helpers the scripts and native callers share. For now the
// legacy animation's Play.
#pragma once

#include <string>

namespace engine {
class Animation;
}

namespace Lumora::GameFramework {

class EngineExtension {
 public:
  // Plays the named state and sets its normalised time; nothing when the
  // component is null or has no such state.
  static void Play(engine::Animation* animation, const std::string& name, float time);
};

}  // namespace Lumora::GameFramework
