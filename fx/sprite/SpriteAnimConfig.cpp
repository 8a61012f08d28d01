#include "fx/sprite/SpriteAnimConfig.h"

namespace Lumora::GameFramework {

std::shared_ptr<SpriteAnimData> SpriteAnimConfig::Find(const std::string& key) const {
  for (const auto& data : datas) {
    if (data && data->key == key) return data;
  }
  return nullptr;
}

}  // namespace Lumora::GameFramework
