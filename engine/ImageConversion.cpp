/*
 * Copies a rectangle of the active render texture into a texture, and packs a texture's pixels
 * into an in-memory PNG through libpng's simplified API. Both treat RGB24 and RGBA32 as raw bytes
 * and go through colour values for other formats. They share no state and report failure by a log
 * line plus false or an empty vector.
 */
#include "engine/ImageConversion.h"

#include <fmt/format.h>
#include <png.h>

#include <cmath>
#include <cstring>

#include "engine/Log.h"
#include "engine/Texture2D.h"
#include "engine/render/RenderTexture.h"

namespace engine {

bool ImageConversion::ReadPixels(Texture2D& texture, const Rect& source, int destX, int destY) {
  const RenderTexture* from = RenderTexture::active();
  if (!from) {
    Debug::LogError("ReadPixels: no active render texture to read from");
    return false;
  }
  // Floor, not a bare cast, so negative coordinates round down: -0.5 becomes -1, where a cast
  // would give 0.
  const int x0 = static_cast<int>(std::floor(source.x));
  const int y0 = static_cast<int>(std::floor(source.y));
  const int w = static_cast<int>(std::floor(source.width));
  const int h = static_cast<int>(std::floor(source.height));
  const TextureFormat format = texture.format();
  const int bpp = BytesPerPixel(format);
  std::span<uint8_t> data = texture.GetPixelData();
  for (int y = 0; y < h; ++y) {
    const int sy = y0 + y, dy = destY + y;
    // Clipping skips pixels without shifting the rest. With x0 = -2 and destX = 0, destination
    // columns 0 and 1 keep their old content and source column 0 lands in column 2.
    if (sy < 0 || sy >= from->height() || dy < 0 || dy >= texture.height()) continue;
    for (int x = 0; x < w; ++x) {
      const int sx = x0 + x, dx = destX + x;
      if (sx < 0 || sx >= from->width() || dx < 0 || dx >= texture.width()) continue;
      const Color32 c = from->GetPixel(sx, sy);
      if (format == TextureFormat::RGBA32 || format == TextureFormat::RGB24) {
        // Rows are packed without padding: in a 4-wide RGB24 texture, pixel (2, 1) starts at byte
        // (1 * 4 + 2) * 3 = 18.
        uint8_t* p = data.data() + (static_cast<size_t>(dy) * static_cast<size_t>(texture.width()) +
                                    static_cast<size_t>(dx)) * static_cast<size_t>(bpp);
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
        if (bpp == 4) p[3] = c.a;
      } else {
        texture.SetPixel(dx, dy, Color(c));
      }
    }
  }
  return true;
}

std::vector<uint8_t> ImageConversion::EncodeToPNG(const Texture2D& texture) {
  const bool rgb = texture.format() == TextureFormat::RGB24;
  const int channels = rgb ? 3 : 4;
  std::vector<uint8_t> pixels;
  if (texture.format() == TextureFormat::RGB24 || texture.format() == TextureFormat::RGBA32) {
    pixels = texture.GetRawTextureData();
  } else {
    pixels.reserve(static_cast<size_t>(texture.width()) * static_cast<size_t>(texture.height()) * 4);
    for (const Color32& c : texture.GetPixels32()) pixels.insert(pixels.end(), {c.r, c.g, c.b, c.a});
  }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(texture.width());
  image.height = static_cast<png_uint_32>(texture.height());
  image.format = rgb ? PNG_FORMAT_RGB : PNG_FORMAT_RGBA;
  // Rows run bottom-up in a texture and top-down in the file: a negative stride.
  const png_int_32 stride = -static_cast<png_int_32>(texture.width() * channels);
  png_alloc_size_t size = 0;
  std::vector<uint8_t> out;
  // With a null buffer libpng only works out the size, so the image is encoded twice. Even with a
  // negative stride it expects the lowest address of the pixels, hence plain data().
  bool ok = png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), stride, nullptr) != 0;
  if (ok) {
    out.resize(size);
    ok = png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), stride, nullptr) != 0;
  }
  if (!ok) {
    Debug::LogError(fmt::format("EncodeToPNG: {}", image.message));
    png_image_free(&image);
    return {};
  }
  out.resize(size);
  png_image_free(&image);
  return out;
}

}  // namespace engine
