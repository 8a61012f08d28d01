/*
 * Fills the preview list with the none entry at 0, so configuration key 0 becomes entry 1.
 */
#include "fx/sprite/SpritePreview.h"

namespace Lumora::GameFramework {

void SpritePreview::Init(std::shared_ptr<SpriteAnimConfig> config) {
  mConfig = std::move(config);
  index = 0;
  spriteList.assign(1, "无");
  if (mConfig) spriteList.insert(spriteList.end(), mConfig->spriteMap.begin(), mConfig->spriteMap.end());
}

}  // namespace Lumora::GameFramework
