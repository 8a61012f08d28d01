// AtlasData: the serialized description of one atlas that scenes and
// templates may carry (its material and its sprites with their padding and
// trim flags). Nothing at run time reads it; it is kept so that content
// carrying it loads and saves unchanged.
#pragma once

#include <vector>

#include "engine/Material.h"
#include "engine/Object.h"
#include "engine/Serializer.h"
#include "engine/Sprite.h"
#include "engine/Vector.h"

namespace Lumora::GameFramework {

struct AtlasData {
  struct SpriteData {
    engine::Ref<engine::Sprite> sprite;
    engine::Vector4 padding;
    bool trim = false;
    void Transfer(engine::Serializer& s);
  };

  engine::Ref<engine::Material> material;
  std::vector<SpriteData> sprites;

  void Transfer(engine::Serializer& s);
};

}  // namespace Lumora::GameFramework
