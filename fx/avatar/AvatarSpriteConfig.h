// AvatarSpriteConfig: the data asset of a sprite-strip avatar: the number of
// facing directions, the strip material, and the clips with one strip entry
// per direction.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Asset.h"
#include "engine/Material.h"

namespace Lumora::GameFramework {

class AvatarSpriteConfig final : public engine::Asset {
 public:
  struct DirectionConfig {
    float duration = 0.0f;  // seconds
    float offset = 0.0f;    // where the strip starts
    float length = 0.0f;    // the strip's extent
    bool flip = false;      // drawn mirrored
  };
  struct ClipConfig {
    std::string name;
    bool loop = false;
    std::vector<DirectionConfig> configs;
  };

  static AvatarSpriteConfig* Create(std::string name = {});

  // The clip of that name; null when none. The lookup is built on first use.
  const ClipConfig* FindClip(const std::string& name);
  // The direction (0 to Direction - 1) an angle in degrees faces; 0 with no directions.
  int DirectionOf(float angle) const;
  // The arrays changed: the lookup is built again on the next use.
  void Edited() { m_built = false; }

  int Direction = 0;
  engine::Ref<engine::Material> material;
  std::vector<ClipConfig> clips;

 private:
  friend class engine::Asset;
  explicit AvatarSpriteConfig(std::string name) : Asset(std::move(name)) {}
  bool m_built = false;
  std::unordered_map<std::string, size_t> m_clips;
};

}  // namespace Lumora::GameFramework
