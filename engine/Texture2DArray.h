// Texture2DArray: slices of one size and format, sampled by slice index, as
// a material value (the baked vertex-animation positions and normals). No
// pixels are kept here: nothing samples them on the CPU. Engine-owned.
#pragma once

#include <string>

#include "engine/Asset.h"
#include "engine/Texture2D.h"

namespace engine {

class Texture2DArray final : public Asset {
 public:
  static Texture2DArray* Create(std::string name, int width, int height, int depth,
                                TextureFormat format = TextureFormat::RGBAHalf);

  int width() const { return m_width; }
  int height() const { return m_height; }
  int depth() const { return m_depth; }
  TextureFormat format() const { return m_format; }

 private:
  friend class Asset;
  Texture2DArray(std::string name, int width, int height, int depth, TextureFormat format)
      : Asset(std::move(name)), m_width(width), m_height(height), m_depth(depth), m_format(format) {}
  int m_width;
  int m_height;
  int m_depth;
  TextureFormat m_format;
};

}  // namespace engine
