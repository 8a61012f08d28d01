// The particle configuration: groups of effect templates to measure, with
// the camera each group is seen through, read once from the persistent copy
// of the packaged "particle_config" (JSON); defaults when it is absent.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/Vector.h"

namespace Lumora::GameFramework {

class ParticleConfig {
 public:
  // An index into the analysis scene's cameras and roots.
  enum class CameraType { Front = 0, SceneFront = 1, Scene = 2, SceneTop = 3, Battle = 4 };

  struct Group {
    std::string name;
    std::vector<std::string> assets;
    CameraType cameraType = CameraType::Front;
    float cameraZoom = 0.0f;  // 0 keeps the camera's distance
  };

  static constexpr const char* Path = "Assets/Editor/particle/particle_config.dat";

  engine::Vector2 PlayTimeRange{1.0f, 10.0f};  // seconds of game time one effect plays
  std::map<std::string, std::string> md5s;     // kept in the file, not read here
  std::vector<Group> collections;
  std::vector<Group> optimizes;  // shown with the prefix "opt_"

  // The configuration, read on first use.
  static ParticleConfig& Instance();
  // A configuration from its JSON text; the defaults for what is missing,
  // and for a text that is not a JSON object (logged).
  static ParticleConfig Parse(const std::string& text);
  // Forgets the configuration read (the next Instance reads again).
  static void Reset();
  // Makes this the configuration read (test scenes build theirs in code).
  static void Use(ParticleConfig config);
};

}  // namespace Lumora::GameFramework
