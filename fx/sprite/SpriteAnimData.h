// SpriteAnimData: one figure of the sprite-frame animations: its key and
// material, the skin (every frame in index order), the atlas pages and the
// animations, each with one clip per facing direction.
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
    engine::Vector4 uv;  // the frame's rectangle in its atlas page, as the shader takes it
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

  struct SpriteAtlas {
    int size = 0;
    void Transfer(engine::Serializer& s);
  };

  // The frames of one facing: `length` frames of the skin from `startIndex`.
  struct AnimClip {
    bool isMirror = false;
    int startIndex = 0;
    int endIndex = 0;
    int length = 0;
    float angle = 0.0f;
    float min = 0.0f;  // the facing sector, for figures with custom angles
    float max = 0.0f;
    void Transfer(engine::Serializer& s);
  };

  struct AnimData {
    std::string key;
    float length = 0.0f;  // seconds
    bool isLoop = false;
    std::vector<AnimClip> clips;  // index = direction
    // The first clip whose sector holds the angle; -1 when none does.
    int GetDirectIndex(float angle) const;
    void Transfer(engine::Serializer& s);
  };

  std::string key;
  bool customAngle = false;
  engine::Ref<engine::Material> material;
  int sourceSize = 100;
  std::vector<SpriteAtlas> atlases;
  SpriteSkinItem skin;
  // Built with the asset; AddItem may move earlier entries, so it is not for
  // figures that sprites already play.
  std::vector<AnimData> datas;

  // The first animation of that key; for an empty key the first of all; null when none.
  const AnimData* GetItem(const std::string& key) const;
  AnimData* AddItem(const std::string& key, float length, bool isLoop);
  int GetAtlasSize(int index) const;
  void Transfer(engine::Serializer& s);
};

}  // namespace Lumora::GameFramework
