// SpriteAnimData: one sprite's frame-animation data: its key and material,
// the skin (frames in atlas placement order) and the named clips over them.
#pragma once

#include <string>
#include <vector>

#include "core/DataRecord.h"
#include "engine/Material.h"
#include "engine/Sprite.h"
#include "engine/Vector.h"

namespace Lumora::GameFramework {

class SpriteAnimData {
 public:
  struct SpriteInfo {
    int atlasIndex = 0;
    int index = 0;
    std::string key;
    engine::Vector4 uv;  // the frame's placement in the atlas
    engine::Vector2 scale{1.0f, 1.0f};
    engine::Vector2 pos;
    engine::Ref<engine::Sprite> sprite;
    void Transfer(engine::Serializer& s);
  };

  struct SpriteSkinItem {
    std::string key;
    engine::Ref<engine::Material> material;
    std::vector<SpriteInfo> sprites;
    // An index below 0 counts as 0; past the end logs and gives null.
    const SpriteInfo* GetSpriteInfo(int index) const;
    void Transfer(engine::Serializer& s);
  };

  // A clip: `frameCount` frames of the skin from `startIndex`, over `length`
  // seconds, for one facing direction (drawn mirrored with `mirror`).
  struct AnimClip {
    std::string name;
    int direction = 0;
    int startIndex = 0;
    int frameCount = 1;
    float length = 1.0f;
    bool mirror = false;
    void Transfer(engine::Serializer& s);
  };

  std::string key;
  engine::Ref<engine::Material> material;
  SpriteSkinItem skin;
  std::vector<AnimClip> clips;
  int directionCount = 1;
  bool customAngle = false;

  // The clip of that name for the direction, else the first of that name; null when none.
  const AnimClip* FindClip(const std::string& name, int direction) const;
  void Transfer(engine::Serializer& s);
};

}  // namespace Lumora::GameFramework
