// Texture2D: a CPU pixel buffer standing in for a GPU texture: format, size,
// the bytes (rows bottom-up, as texture coordinates run) and the number of
// times it was uploaded (Apply, LoadImage). Engine-owned like every asset.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/Texture.h"

namespace engine {

// RGBAHalf: four IEEE halves per texel (bone textures), read exactly as floats.
// R8 and RFloat hold one channel (red), read with green and blue 0, alpha 1.
enum class TextureFormat { Alpha8 = 1, RGB24 = 3, RGBA32 = 4, RGBAHalf = 17, RFloat = 18, R8 = 63 };

// Bytes per pixel of a format.
int BytesPerPixel(TextureFormat format);

class Texture2D final : public Texture {
 public:
  // A new texture of that size, every byte zero. Sizes below 1 become 1.
  static Texture2D* Create(int width, int height, TextureFormat format = TextureFormat::RGBA32,
                           std::string name = {});
  // A shared 4 x 4 white texture (made again after the engine that owned it stopped).
  static Texture2D* whiteTexture();
  // 4 x 4 opaque black, made on first use.
  static Texture2D* blackTexture();

  int width() const override { return m_width; }
  int height() const override { return m_height; }
  TextureFormat format() const { return m_format; }

  // Rows bottom-up, pixels left to right, BytesPerPixel(format) bytes each.
  const std::vector<uint8_t>& GetRawTextureData() const { return m_data; }
  // The same bytes for writing in place (a glyph atlas); Apply uploads them.
  std::span<uint8_t> GetPixelData() { return m_data; }
  // The bytes must be exactly width x height x bytes-per-pixel; false (and logged) otherwise.
  bool LoadRawTextureData(std::span<const uint8_t> bytes);
  // New size and format; the pixels become zero.
  bool Reinitialize(int width, int height, TextureFormat format);

  // (0, 0) is bottom-left; coordinates outside are clamped to the edge.
  // Alpha8 reads as white with its alpha; RGB24 reads with alpha 1; RGBAHalf
  // reads its halves exactly (and SetPixel rounds to the nearest half).
  Color GetPixel(int x, int y) const;
  void SetPixel(int x, int y, const Color& color);
  // The colour at texture coordinates (0..1), blended from the four nearest
  // pixels (pixel centres at half steps; edges clamped).
  Color GetPixelBilinear(float u, float v) const;
  // Whether CPU reads are allowed (the alpha hit test needs it); on by default.
  bool isReadable() const { return m_readable; }
  void SetReadable(bool readable) { m_readable = readable; }
  std::vector<Color32> GetPixels32() const;
  // width x height colours, bottom row first; false (and logged) for another count.
  bool SetPixels32(const std::vector<Color32>& colors);

  // Decodes PNG bytes into this texture (RGBA32, the image's size) and uploads
  // it. False, with the texture left as it was, for anything but a valid PNG.
  bool LoadImage(std::span<const uint8_t> png);
  // The same, but an image without alpha keeps three bytes a pixel (RGB24):
  // texture assets whose bytes the program reads (a cell mask).
  bool LoadImage(std::span<const uint8_t> png, bool keepRGB);

  // The most pixels a side of a texture decoded from the network may have.
  static constexpr int kMaxNetworkTextureSide = 8192;
  // A new RGBA32 texture decoded from bytes a server sent: null, without a
  // log line, for anything but a valid PNG of at most kMaxNetworkTextureSide
  // pixels a side (checked before any pixel memory is taken).
  static Texture2D* DecodeNetworkTexture(std::span<const uint8_t> bytes, std::string name = {});

  // The mipmap chain: with it, the levels down to 1 x 1 (level 0 holds the
  // pixels above; FillMipLevel writes the others); without it, level 0 alone.
  bool hasMipChain() const { return m_mipChain; }
  void SetMipChain(bool value) { m_mipChain = value; }
  int mipmapCount() const;
  // Every pixel of one level of the chain becomes the colour. Level 0 is the
  // bytes above; lower levels are kept apart, zero until filled (Apply with
  // updateMipmaps would rebuild them on a device). False, and logged, for a
  // level the texture lacks.
  bool FillMipLevel(int level, const Color& color);
  // A pixel of a level (level 0: GetPixel), clamped to the level's size.
  Color GetMipPixel(int x, int y, int mipLevel) const;
  // The level streaming should load (0: the full size); kept as requested.
  int requestedMipmapLevel() const { return m_requestedMipmapLevel; }
  void SetRequestedMipmapLevel(int level) { m_requestedMipmapLevel = level; }

  // Uploads the pixels (counted): the uploaded image is what the screen
  // shows, kept apart from the CPU bytes, which may change after it. Without
  // updateMipmaps the lower levels are left as they were; makeNoLongerReadable
  // ends CPU reads.
  void Apply(bool updateMipmaps = true, bool makeNoLongerReadable = false) {
    ++m_uploadCount;
    if (updateMipmaps) ++m_mipmapUpdateCount;
    if (makeNoLongerReadable) m_readable = false;
    m_uploaded = m_data;
  }
  int uploadCount() const { return m_uploadCount; }
  // The uploads that also rebuilt the mipmap levels.
  int mipmapUpdateCount() const { return m_mipmapUpdateCount; }
  // The bytes of the last upload (empty before the first).
  const std::vector<uint8_t>& uploadedData() const { return m_uploaded; }

 private:
  friend class Asset;
  Texture2D(std::string name, int width, int height, TextureFormat format);
  size_t Offset(int x, int y) const;
  static Color DecodeTexel(TextureFormat format, const uint8_t* p);
  // The one decoder: false, with `error` set, for anything but a PNG within maxSide (0: any size).
  bool Decode(std::span<const uint8_t> png, int maxSide, std::string& error, bool keepRGB = false);

  int m_width = 1;
  int m_height = 1;
  TextureFormat m_format = TextureFormat::RGBA32;
  std::vector<uint8_t> m_data;
  std::vector<uint8_t> m_uploaded;
  std::vector<std::vector<uint8_t>> m_mipLevels;  // levels 1 and down
  int m_uploadCount = 0;
  int m_mipmapUpdateCount = 0;
  bool m_readable = true;
  bool m_mipChain = false;
  int m_requestedMipmapLevel = 0;
};

}  // namespace engine
