#include "engine/Texture2D.h"

#include <cmath>

#include <png.h>

#include <algorithm>
#include <cstring>

#include "engine/Half.h"
#include "engine/Log.h"

namespace engine {

int BytesPerPixel(TextureFormat format) {
  switch (format) {
    case TextureFormat::Alpha8:
      return 1;
    case TextureFormat::RGB24:
      return 3;
    case TextureFormat::RGBA32:
      return 4;
    case TextureFormat::RGBAHalf:
      return 8;
    case TextureFormat::RFloat:
      return 4;
    case TextureFormat::R8:
      return 1;
  }
  return 4;
}

Texture2D::Texture2D(std::string name, int width, int height, TextureFormat format) : Texture(std::move(name)) {
  Reinitialize(width, height, format);
}

Texture2D* Texture2D::Create(int width, int height, TextureFormat format, std::string name) {
  return Asset::Create<Texture2D>(std::move(name), width, height, format);
}

Texture2D* Texture2D::whiteTexture() {
  static Ref<Texture2D> white;
  if (!white) {
    Texture2D* t = Create(4, 4, TextureFormat::RGBA32, "WhiteTexture");
    std::fill(t->m_data.begin(), t->m_data.end(), uint8_t{255});
    t->Apply();
    white = t;
  }
  return white.Get();
}

Texture2D* Texture2D::blackTexture() {
  static Ref<Texture2D> black;
  if (!black) {
    Texture2D* t = Create(4, 4, TextureFormat::RGBA32, "BlackTexture");
    for (size_t i = 0; i < t->m_data.size(); ++i) t->m_data[i] = (i % 4 == 3) ? uint8_t{255} : uint8_t{0};
    t->Apply();
    black = t;
  }
  return black.Get();
}

bool Texture2D::FillMipLevel(int level, const Color& color) {
  if (level < 0 || level >= mipmapCount()) {
    Debug::LogError(fmt::format("Texture2D.FillMipLevel: no level {} in a texture of {} levels", level, mipmapCount()));
    return false;
  }
  // Level 0's first pixel encodes the colour once; every texel copies it.
  const std::vector<uint8_t> first(m_data.begin(), m_data.begin() + BytesPerPixel(m_format));
  SetPixel(0, 0, color);
  const size_t bpp = static_cast<size_t>(BytesPerPixel(m_format));
  const std::vector<uint8_t> texel(m_data.begin(), m_data.begin() + static_cast<std::ptrdiff_t>(bpp));
  std::vector<uint8_t>* target = &m_data;
  if (level > 0) {
    std::copy(first.begin(), first.end(), m_data.begin());
    if (m_mipLevels.size() < static_cast<size_t>(level)) m_mipLevels.resize(static_cast<size_t>(level));
    target = &m_mipLevels[static_cast<size_t>(level - 1)];
    target->resize(static_cast<size_t>(std::max(1, m_width >> level)) * static_cast<size_t>(std::max(1, m_height >> level)) * bpp);
  }
  for (size_t i = 0; i < target->size(); i += bpp) std::copy(texel.begin(), texel.end(), target->begin() + static_cast<std::ptrdiff_t>(i));
  return true;
}

Color Texture2D::GetMipPixel(int x, int y, int mipLevel) const {
  if (mipLevel <= 0) return GetPixel(x, y);
  const int w = std::max(1, m_width >> mipLevel), h = std::max(1, m_height >> mipLevel);
  if (mipLevel >= mipmapCount() || static_cast<size_t>(mipLevel) > m_mipLevels.size() ||
      m_mipLevels[static_cast<size_t>(mipLevel - 1)].empty()) {
    return DecodeTexel(m_format, std::vector<uint8_t>(static_cast<size_t>(BytesPerPixel(m_format)), 0).data());
  }
  x = std::clamp(x, 0, w - 1);
  y = std::clamp(y, 0, h - 1);
  const size_t offset = (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) *
                        static_cast<size_t>(BytesPerPixel(m_format));
  return DecodeTexel(m_format, m_mipLevels[static_cast<size_t>(mipLevel - 1)].data() + offset);
}

int Texture2D::mipmapCount() const {
  if (!m_mipChain) return 1;
  int levels = 1;
  for (int side = std::max(m_width, m_height); side > 1; side /= 2) ++levels;
  return levels;
}

bool Texture2D::Reinitialize(int width, int height, TextureFormat format) {
  m_width = std::max(1, width);
  m_height = std::max(1, height);
  m_format = format;
  m_data.assign(static_cast<size_t>(m_width) * static_cast<size_t>(m_height) * BytesPerPixel(format), 0);
  return true;
}

bool Texture2D::LoadRawTextureData(std::span<const uint8_t> bytes) {
  if (bytes.size() != m_data.size()) {
    Debug::LogError(fmt::format("Texture2D.LoadRawTextureData: {} bytes given, {} needed", bytes.size(),
                                m_data.size()));
    return false;
  }
  std::copy(bytes.begin(), bytes.end(), m_data.begin());
  return true;
}

size_t Texture2D::Offset(int x, int y) const {
  x = std::clamp(x, 0, m_width - 1);
  y = std::clamp(y, 0, m_height - 1);
  return (static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x)) *
         static_cast<size_t>(BytesPerPixel(m_format));
}

Color Texture2D::GetPixelBilinear(float u, float v) const {
  const float x = u * static_cast<float>(m_width) - 0.5f;
  const float y = v * static_cast<float>(m_height) - 0.5f;
  const float x0 = std::floor(x);
  const float y0 = std::floor(y);
  const float fx = x - x0;
  const float fy = y - y0;
  const int ix = static_cast<int>(x0);
  const int iy = static_cast<int>(y0);
  auto lerp = [](const Color& a, const Color& b, float t) {
    return Color(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t);
  };
  const Color bottom = lerp(GetPixel(ix, iy), GetPixel(ix + 1, iy), fx);
  const Color top = lerp(GetPixel(ix, iy + 1), GetPixel(ix + 1, iy + 1), fx);
  return lerp(bottom, top, fy);
}

Color Texture2D::GetPixel(int x, int y) const { return DecodeTexel(m_format, m_data.data() + Offset(x, y)); }

Color Texture2D::DecodeTexel(TextureFormat format, const uint8_t* p) {
  switch (format) {
    case TextureFormat::Alpha8:
      return Color32(255, 255, 255, p[0]);
    case TextureFormat::RGB24:
      return Color32(p[0], p[1], p[2], 255);
    case TextureFormat::RGBA32:
      return Color32(p[0], p[1], p[2], p[3]);
    case TextureFormat::RGBAHalf: {
      const Half4 h = ReadHalf4(p, 0);
      return Color(HalfToFloat(h.x), HalfToFloat(h.y), HalfToFloat(h.z), HalfToFloat(h.w));
    }
    case TextureFormat::RFloat: {
      float r = 0.0f;
      std::memcpy(&r, p, sizeof r);
      return Color(r, 0.0f, 0.0f, 1.0f);
    }
    case TextureFormat::R8:
      return Color32(p[0], 0, 0, 255);
  }
  return Color();
}

void Texture2D::SetPixel(int x, int y, const Color& color) {
  if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
  const Color32 c = color;
  uint8_t* p = m_data.data() + Offset(x, y);
  switch (m_format) {
    case TextureFormat::Alpha8:
      p[0] = c.a;
      break;
    case TextureFormat::RGB24:
      p[0] = c.r;
      p[1] = c.g;
      p[2] = c.b;
      break;
    case TextureFormat::RGBA32:
      p[0] = c.r;
      p[1] = c.g;
      p[2] = c.b;
      p[3] = c.a;
      break;
    case TextureFormat::RGBAHalf: {
      const Half4 h{FloatToHalf(color.r), FloatToHalf(color.g), FloatToHalf(color.b), FloatToHalf(color.a)};
      std::memcpy(p, &h, sizeof h);
      break;
    }
    case TextureFormat::RFloat:
      std::memcpy(p, &color.r, sizeof color.r);
      break;
    case TextureFormat::R8:
      p[0] = c.r;
      break;
  }
}

std::vector<Color32> Texture2D::GetPixels32() const {
  std::vector<Color32> out;
  out.reserve(static_cast<size_t>(m_width) * static_cast<size_t>(m_height));
  for (int y = 0; y < m_height; ++y) {
    for (int x = 0; x < m_width; ++x) out.push_back(GetPixel(x, y));
  }
  return out;
}

bool Texture2D::SetPixels32(const std::vector<Color32>& colors) {
  if (colors.size() != static_cast<size_t>(m_width) * static_cast<size_t>(m_height)) {
    Debug::LogError(fmt::format("Texture2D.SetPixels32: {} colours for a {}x{} texture", colors.size(), m_width,
                                m_height));
    return false;
  }
  size_t i = 0;
  for (int y = 0; y < m_height; ++y) {
    for (int x = 0; x < m_width; ++x) SetPixel(x, y, colors[i++]);
  }
  return true;
}

bool Texture2D::LoadImage(std::span<const uint8_t> png) { return LoadImage(png, false); }

bool Texture2D::LoadImage(std::span<const uint8_t> png, bool keepRGB) {
  std::string error;
  if (Decode(png, 0, error, keepRGB)) return true;
  Debug::LogError(fmt::format("Texture2D.LoadImage: {}", error));
  return false;
}

Texture2D* Texture2D::DecodeNetworkTexture(std::span<const uint8_t> bytes, std::string name) {
  Texture2D* texture = Create(1, 1, TextureFormat::RGBA32, std::move(name));
  std::string error;
  if (texture->Decode(bytes, kMaxNetworkTextureSide, error)) return texture;
  DestroyImmediate(texture);
  return nullptr;
}

bool Texture2D::Decode(std::span<const uint8_t> png, int maxSide, std::string& error, bool keepRGB) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (png.empty() || !png_image_begin_read_from_memory(&image, png.data(), png.size())) {
    error = fmt::format("not a PNG image ({})", image.message[0] ? image.message : "no data");
    png_image_free(&image);
    return false;
  }
  if (maxSide > 0 && (image.width > static_cast<png_uint_32>(maxSide) || image.height > static_cast<png_uint_32>(maxSide))) {
    error = fmt::format("PNG image of {} x {} pixels is above {} a side", image.width, image.height, maxSide);
    png_image_free(&image);
    return false;
  }
  const bool rgb = keepRGB && (image.format & PNG_FORMAT_FLAG_ALPHA) == 0;
  image.format = rgb ? PNG_FORMAT_RGB : PNG_FORMAT_RGBA;
  const int width = static_cast<int>(image.width);
  const int height = static_cast<int>(image.height);
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
  // A negative stride writes the rows bottom-up, the order texture rows run in.
  const png_int_32 stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), stride, nullptr)) {
    error = fmt::format("damaged PNG image ({})", image.message);
    png_image_free(&image);
    return false;
  }
  m_width = width;
  m_height = height;
  m_format = rgb ? TextureFormat::RGB24 : TextureFormat::RGBA32;
  m_data = std::move(pixels);
  Apply();
  return true;
}

}  // namespace engine
