// PaddingData: the sprite paddings of atlases, by atlas name (lower case).
// Filled by the atlas build tooling through AddAtlas.
#pragma once

#include <string>
#include <vector>

#include "core/DataRecord.h"
#include "engine/Vector.h"

namespace Lumora::GameFramework {

class PaddingData {
 public:
  struct SpriteInfo {
    std::string name;
    engine::Vector4 padding;
    void Transfer(engine::Serializer& s);
  };
  struct AtlasInfo {
    std::string name;  // lower case
    bool isPoly = false;
    std::vector<SpriteInfo> sprites;
    void Transfer(engine::Serializer& s);
  };

  std::vector<AtlasInfo> atlas;

  // The entry of that name (lower-cased) gets the sprites and the flag; a new
  // entry is appended when there is none.
  void AddAtlas(const std::string& name, bool isPoly, std::vector<SpriteInfo> sprites);

  static PaddingData FromData(const engine::Json& data);
  void Transfer(engine::Serializer& s);
};

}  // namespace Lumora::GameFramework
