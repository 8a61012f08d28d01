// SpriteAnimConfig: the sprite-animation configuration: the keys of the
// figures that exist, the shared facing-angle curve, and the figures' data by
// key for the components that build an animation from a key alone.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/AnimationCurve.h"
#include "fx/sprite/SpriteAnimData.h"

namespace Lumora::GameFramework {

class SpriteAnimConfig {
 public:
  SpriteAnimConfig();

  engine::AnimationCurve angleCurve;
  std::vector<std::string> spriteMap;
  std::vector<std::shared_ptr<SpriteAnimData>> datas;

  bool ExistSprite(const std::string& key) const;
  // The data of that key; null when there is none.
  std::shared_ptr<SpriteAnimData> Find(const std::string& key) const;
  // Keeps the data and lists its key.
  void Add(std::shared_ptr<SpriteAnimData> data);
  // The list of keys, as the configuration asset stores it.
  void Transfer(engine::Serializer& s) { s.Field("spriteMap", spriteMap); }
};

}  // namespace Lumora::GameFramework
