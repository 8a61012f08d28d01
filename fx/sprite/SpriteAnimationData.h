// SpriteAnimationData: frame sprites by animation and clip. Carried with the
// assets; nothing at run time reads it.
#pragma once

#include <string>
#include <vector>

#include "engine/Sprite.h"

namespace Lumora::GameFramework {

struct SpriteAnimationAnimClipData {
  std::string clipName;
  int index = 0;
  std::vector<engine::Ref<engine::Sprite>> sprites;
};

struct SpriteAnimationAnimData {
  std::string animName;
  int index = 0;
  std::vector<SpriteAnimationAnimClipData> spriteAnimationAnimClipDatas;
};

struct SpriteAnimationData {
  std::string _name;
  std::vector<SpriteAnimationAnimData> spriteAnimationAnimDatas;
};

}  // namespace Lumora::GameFramework
