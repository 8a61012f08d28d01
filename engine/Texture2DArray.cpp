#include "engine/Texture2DArray.h"

#include <algorithm>

namespace engine {

Texture2DArray* Texture2DArray::Create(std::string name, int width, int height, int depth, TextureFormat format) {
  return Asset::Create<Texture2DArray>(std::move(name), std::max(width, 0), std::max(height, 0), std::max(depth, 0),
                                       format);
}

}  // namespace engine
