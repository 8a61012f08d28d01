// SpriteFogConfig: the fog sprites of a figure family: the fog texture, its
// atlas pages and one placement record per fog sprite.
#pragma once

#include <string>
#include <vector>

#include "engine/Texture2D.h"
#include "engine/Vector.h"

namespace Lumora::GameFramework {

class SpriteFogConfig {
 public:
  struct SpriteFogData {
    std::string key;
    int size = 0;
    engine::Vector4 frame;
    engine::Vector4 spriteSourceSize;
    engine::Vector2 sourceSize;
    engine::Vector2 center;
  };

  // The first entry of that key; null when none.
  const SpriteFogData* GetFogData(const std::string& key) const;

  std::string key;
  engine::Ref<engine::Texture2D> fogTexture;
  std::vector<int> atlases;
  std::vector<SpriteFogData> datas;
};

}  // namespace Lumora::GameFramework
