// What the bytes read by LoadModule::LoadResourceFile and
// LoadFromCacheOrDownload are turned into.
#pragma once

#include <cstdint>

namespace Lumora::GameFramework {

enum class ResourceType : int32_t {
  NONE = 0,     // the bytes as read (std::vector<uint8_t>)
  TEXTURE = 1,  // a texture decoded from the image bytes (engine::Object*, a Texture2D)
  SPRITE = 2,   // a sprite over that whole texture, pivot (0.5, 0.5) (engine::Object*, a Sprite)
};

}  // namespace Lumora::GameFramework
