// Texture3D: a volume texture of CPU texels (a colour lookup cube): size,
// format, wrap mode and the texels, uploaded by Apply (counted). Engine-owned
// like every asset; no mip levels.
#pragma once

#include <string>
#include <vector>

#include "engine/Asset.h"
#include "engine/Color.h"
#include "engine/render/RenderTexture.h"

namespace engine {

enum class Texture3DFormat { RGB24 = 3, ARGB32 = 5 };

class Texture3D final : public Asset {
 public:
  // Sizes below 1 become 1; every texel transparent black.
  static Texture3D* Create(int width, int height, int depth, Texture3DFormat format = Texture3DFormat::ARGB32,
                           std::string name = {});

  int width() const { return m_width; }
  int height() const { return m_height; }
  int depth() const { return m_depth; }
  Texture3DFormat format() const { return m_format; }
  int mipmapCount() const { return 1; }
  TextureWrapMode wrapMode() const { return m_wrapMode; }
  void SetWrapMode(TextureWrapMode mode) { m_wrapMode = mode; }

  // Texel (x, y, z) at index x + y * width + z * width * height; false (and
  // logged) for another count.
  bool SetPixels32(const std::vector<Color32>& colors);
  bool SetPixels(const std::vector<Color>& colors);
  const std::vector<Color32>& GetPixels32() const { return m_texels; }
  // Coordinates outside are clamped.
  Color32 GetPixel32(int x, int y, int z) const;

  void Apply() { ++m_uploadCount; }
  int uploadCount() const { return m_uploadCount; }

 private:
  friend class Asset;
  Texture3D(std::string name, int width, int height, int depth, Texture3DFormat format);

  int m_width = 1;
  int m_height = 1;
  int m_depth = 1;
  Texture3DFormat m_format = Texture3DFormat::ARGB32;
  TextureWrapMode m_wrapMode = TextureWrapMode::Repeat;
  std::vector<Color32> m_texels;
  int m_uploadCount = 0;
};

}  // namespace engine
