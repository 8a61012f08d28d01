#include "render/scene/VoronoiTextureGenerator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Serializer.h"
#include "engine/ui/RectTransform.h"

namespace Lumora::GameFramework {

void VoronoiTextureGenerator::Transfer(engine::Serializer& s) {
  engine::Behaviour::Transfer(s);
  s.Field("textureWidth", textureWidth);
  s.Field("textureHeight", textureHeight);
  s.Field("polygonCount", polygonCount);
  s.Field("displayImage", displayImage);
  s.Field("defaultSaveFolderPath", defaultSaveFolderPath);
  s.Field("defaultSaveFileName", defaultSaveFileName);
  s.Field("nearyByKeys", nearyByKeys);
}

engine::Color32 VoronoiTextureGenerator::SiteColor(int i, int count) {
  const int c = static_cast<int>(std::floor(765.0f / static_cast<float>(count))) * i;
  const int r = std::min(c, 255);
  const int g = c > 510 ? 255 : (c >= 255 ? c - 255 : 0);
  const int b = c > 510 ? c - 510 : 0;
  const auto byte = [](int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); };
  return engine::Color32(byte(r), byte(g), byte(b), 255);
}

void VoronoiTextureGenerator::Fill(int width, int height, const std::vector<Site>& sites,
                                   const std::vector<engine::Color32>& colors, uint8_t* rgb) {
  const size_t n = std::min(sites.size(), colors.size());
  if (n == 0 || width <= 0 || height <= 0) return;
  std::vector<int64_t> sx(n);
  std::vector<int64_t> dy2(n);
  for (size_t i = 0; i < n; ++i) sx[i] = sites[i].x;
  for (int y = 0; y < height; ++y) {
    // The row's vertical part of every distance, once per row.
    for (size_t i = 0; i < n; ++i) {
      const int64_t dy = static_cast<int64_t>(y) - sites[i].y;
      dy2[i] = dy * dy;
    }
    uint8_t* row = rgb + static_cast<size_t>(y) * static_cast<size_t>(width) * 3;
    for (int x = 0; x < width; ++x) {
      size_t best = 0;
      int64_t bestDistance = std::numeric_limits<int64_t>::max();
      for (size_t i = 0; i < n; ++i) {
        const int64_t dx = static_cast<int64_t>(x) - sx[i];
        const int64_t d = dx * dx + dy2[i];
        if (d < bestDistance) {  // strictly nearer: a tie stays with the lower index
          bestDistance = d;
          best = i;
        }
      }
      const engine::Color32& c = colors[best];
      row[x * 3] = c.r;
      row[x * 3 + 1] = c.g;
      row[x * 3 + 2] = c.b;
    }
  }
}

void VoronoiTextureGenerator::GenerateVoronoiImage() {
  if (textureWidth <= 0 || textureHeight <= 0 || polygonCount <= 0) {
    engine::Debug::LogError("宽度、高度和多边形数量必须大于0。");
    return;
  }
  engine::Texture2D* texture = engine::Texture2D::Create(textureWidth, textureHeight, engine::TextureFormat::RGB24,
                                                         "VoronoiTexture");
  texture->SetMipChain(false);
  // The texture made before goes; a texture set from outside stays its owner's.
  if (engine::Texture2D* old = m_owned.Get()) engine::Object::Destroy(old);
  m_owned = texture;
  m_generatedTexture = texture;

  std::vector<Site> sites(static_cast<size_t>(polygonCount));
  std::vector<engine::Color32> colors(static_cast<size_t>(polygonCount));
  for (int i = 0; i < polygonCount; ++i) {
    Site& site = sites[static_cast<size_t>(i)];
    site.x = engine::Random::Range(0, textureWidth);
    site.y = engine::Random::Range(0, textureHeight);
    const engine::Color32 c = SiteColor(i, polygonCount);
    colors[static_cast<size_t>(i)] = c;
    engine::Debug::Log(fmt::format("生成颜色: R={}, G={}, B={} (i={})", c.r, c.g, c.b, i));
  }
  Fill(textureWidth, textureHeight, sites, colors, texture->GetPixelData().data());
  texture->Apply();
  engine::Debug::Log("泰森多边形图片生成完毕！");

  if (engine::RawImage* image = displayImage.Get()) {
    image->SetTexture(texture);
    if (engine::RectTransform* rect = image->rectTransform()) {
      rect->SetSizeDelta({static_cast<float>(textureWidth), static_cast<float>(textureHeight)});
    }
  }
}

void VoronoiTextureGenerator::GenerateAndSaveVoronoiImage() {
  GenerateVoronoiImage();
  if (m_generatedTexture) SaveGeneratedTextureToProject();
}

void VoronoiTextureGenerator::OnDestroy() {
  if (engine::Texture2D* owned = m_owned.Get()) engine::Object::Destroy(owned);
}

}  // namespace Lumora::GameFramework
