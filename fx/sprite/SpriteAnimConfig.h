// SpriteAnimConfig: the sprite-animation configuration: animation data by key.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "fx/sprite/SpriteAnimData.h"

namespace Lumora::GameFramework {

class SpriteAnimConfig {
 public:
  std::vector<std::shared_ptr<SpriteAnimData>> datas;

  // The data of that key; null when there is none.
  std::shared_ptr<SpriteAnimData> Find(const std::string& key) const;
  void Add(std::shared_ptr<SpriteAnimData> data) { datas.push_back(std::move(data)); }
};

}  // namespace Lumora::GameFramework
