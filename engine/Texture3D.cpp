#include "engine/Texture3D.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/Log.h"

namespace engine {

Texture3D::Texture3D(std::string name, int width, int height, int depth, Texture3DFormat format)
    : Asset(std::move(name)),
      m_width(std::max(1, width)),
      m_height(std::max(1, height)),
      m_depth(std::max(1, depth)),
      m_format(format) {
  m_texels.assign(static_cast<size_t>(m_width) * static_cast<size_t>(m_height) * static_cast<size_t>(m_depth),
                  Color32{0, 0, 0, 0});
}

Texture3D* Texture3D::Create(int width, int height, int depth, Texture3DFormat format, std::string name) {
  return Asset::Create<Texture3D>(std::move(name), width, height, depth, format);
}

bool Texture3D::SetPixels32(const std::vector<Color32>& colors) {
  if (colors.size() != m_texels.size()) {
    Logger::Write(LogType::Error,
                  fmt::format("Texture3D.SetPixels32: {} colours for {} texels", colors.size(), m_texels.size()));
    return false;
  }
  m_texels = colors;
  if (m_format == Texture3DFormat::RGB24) {
    for (Color32& c : m_texels) c.a = 255;
  }
  return true;
}

bool Texture3D::SetPixels(const std::vector<Color>& colors) {
  std::vector<Color32> bytes;
  bytes.reserve(colors.size());
  for (const Color& c : colors) bytes.push_back(static_cast<Color32>(c));
  return SetPixels32(bytes);
}

Color32 Texture3D::GetPixel32(int x, int y, int z) const {
  x = std::clamp(x, 0, m_width - 1);
  y = std::clamp(y, 0, m_height - 1);
  z = std::clamp(z, 0, m_depth - 1);
  return m_texels[static_cast<size_t>(x) + static_cast<size_t>(y) * m_width +
                  static_cast<size_t>(z) * m_width * m_height];
}

}  // namespace engine
