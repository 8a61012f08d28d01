/*
 * Keeps a list of figure keys beside the loaded figure data; Transfer carries just the keys, so
 * ExistSprite can be true while Find gives null.
 */
#include "fx/sprite/SpriteAnimConfig.h"

#include <algorithm>

namespace Lumora::GameFramework {

SpriteAnimConfig::SpriteAnimConfig() : angleCurve({engine::Keyframe(0.0f, 1.0f), engine::Keyframe(360.0f, 1.0f)}) {}

bool SpriteAnimConfig::ExistSprite(const std::string& key) const {
  return std::find(spriteMap.begin(), spriteMap.end(), key) != spriteMap.end();
}

std::shared_ptr<SpriteAnimData> SpriteAnimConfig::Find(const std::string& key) const {
  for (const auto& data : datas) {
    if (data && data->key == key) return data;
  }
  return nullptr;
}

// A repeated key is listed once but its data is still appended, and Find keeps returning the
// earlier entry.
void SpriteAnimConfig::Add(std::shared_ptr<SpriteAnimData> data) {
  if (!data) return;
  if (!ExistSprite(data->key)) spriteMap.push_back(data->key);
  datas.push_back(std::move(data));
}

}  // namespace Lumora::GameFramework
