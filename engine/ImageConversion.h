// Image conversion beside Texture2D's PNG decoder: PNG encoding, and the
// read-back of a region of the active render texture into a texture.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Rect.h"

namespace engine {

class Texture2D;

class ImageConversion {
 public:
  // The texture's pixels as PNG bytes: RGB for RGB24, RGBA for every other
  // format. Empty, and logged, when encoding fails.
  static std::vector<uint8_t> EncodeToPNG(const Texture2D& texture);
  // Copies the pixels of `source` (in pixels of RenderTexture::active())
  // into the texture with its lower-left corner at (destX, destY), in the
  // texture's format. False, and logged, without an active render texture;
  // the parts outside either are left out.
  static bool ReadPixels(Texture2D& texture, const Rect& source, int destX, int destY);
};

}  // namespace engine
