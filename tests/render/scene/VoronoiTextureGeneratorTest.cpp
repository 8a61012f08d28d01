// The Voronoi texture: the colour ramp, nearest sites with ties to the lower
// index, the texture and its display, and bad sizes.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/CoreFixture.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Texture2D.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "render/scene/VoronoiTextureGenerator.h"

namespace {

using engine::Color32;
using Lumora::GameFramework::VoronoiTextureGenerator;
using Site = VoronoiTextureGenerator::Site;

class VoronoiTest : public testing_support::CoreTest {};

TEST_F(VoronoiTest, TheRampStepsThroughRedGreenAndBlue) {
  struct Case {
    int i;
    int count;
    Color32 expected;
  };
  for (const Case& c : {Case{0, 3, {0, 0, 0, 255}}, Case{1, 3, {255, 0, 0, 255}}, Case{2, 3, {255, 255, 0, 255}},
                        Case{7, 20, {255, 11, 0, 255}}, Case{19, 20, {255, 255, 212, 255}},
                        Case{0, 1, {0, 0, 0, 255}}, Case{6, 20, {228, 0, 0, 255}}}) {
    EXPECT_EQ(VoronoiTextureGenerator::SiteColor(c.i, c.count), c.expected) << c.i << " of " << c.count;
  }
}

TEST_F(VoronoiTest, EveryPixelTakesItsNearestSiteAndTiesGoToTheLowerIndex) {
  const std::vector<Color32> colors{{1, 0, 0, 255}, {2, 0, 0, 255}, {3, 0, 0, 255}};
  std::vector<uint8_t> rgb(8 * 4 * 3);
  // Sites 0 and 2 at one place, site 1 at the right edge.
  VoronoiTextureGenerator::Fill(8, 4, {{1, 1}, {7, 1}, {1, 1}}, colors, rgb.data());
  const auto at = [&](int x, int y) { return rgb[(static_cast<size_t>(y) * 8 + static_cast<size_t>(x)) * 3]; };
  EXPECT_EQ(at(0, 0), 1);
  EXPECT_EQ(at(3, 3), 1);
  EXPECT_EQ(at(4, 1), 1);  // 3 from each: the lower index
  EXPECT_EQ(at(5, 0), 2);
  for (size_t p = 0; p < rgb.size(); p += 3) EXPECT_NE(rgb[p], 3);  // site 2 owns nothing
}

TEST_F(VoronoiTest, GenerateMakesTheTextureAndShowsIt) {
  engine::GameObject* imageGo =
      engine::GameObject::Create("Preview", nullptr, std::make_unique<engine::RectTransform>(), true);
  auto* image = imageGo->AddComponent<engine::RawImage>();
  auto* gen = engine::GameObject::Create("gen")->AddComponent<VoronoiTextureGenerator>();
  gen->textureWidth = 64;
  gen->textureHeight = 32;
  gen->polygonCount = 3;
  gen->displayImage = image;
  engine::Random::InitState(7);
  gen->GenerateVoronoiImage();
  engine::Texture2D* texture = gen->generatedTexture();
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->width(), 64);
  EXPECT_EQ(texture->height(), 32);
  EXPECT_EQ(texture->format(), engine::TextureFormat::RGB24);
  EXPECT_EQ(texture->uploadCount(), 1);
  EXPECT_EQ(image->texture(), texture);
  EXPECT_EQ(image->rectTransform()->sizeDelta(), engine::Vector2(64, 32));
  // The sites came from the shared source: the same draws give the same picture.
  engine::Random::InitState(7);
  std::vector<Site> sites(3);
  std::vector<Color32> colors(3);
  for (int i = 0; i < 3; ++i) {
    sites[static_cast<size_t>(i)] = {engine::Random::Range(0, 64), engine::Random::Range(0, 32)};
    colors[static_cast<size_t>(i)] = VoronoiTextureGenerator::SiteColor(i, 3);
  }
  std::vector<uint8_t> expected(64 * 32 * 3);
  VoronoiTextureGenerator::Fill(64, 32, sites, colors, expected.data());
  EXPECT_EQ(texture->GetRawTextureData(), expected);
  EXPECT_TRUE(m_log.Contains("生成颜色: R=255, G=255, B=0 (i=2)"));
  EXPECT_TRUE(m_log.Contains("泰森多边形图片生成完毕！"));
}

TEST_F(VoronoiTest, ASizeOrCountOf0LogsAndKeepsTheOldTexture) {
  auto* gen = engine::GameObject::Create("gen")->AddComponent<VoronoiTextureGenerator>();
  gen->textureWidth = 8;
  gen->textureHeight = 8;
  gen->polygonCount = 2;
  gen->GenerateVoronoiImage();
  engine::Texture2D* old = gen->generatedTexture();
  for (int* field : {&gen->textureWidth, &gen->textureHeight, &gen->polygonCount}) {
    const int kept = *field;
    *field = 0;
    m_log.Clear();
    gen->GenerateAndSaveVoronoiImage();
    EXPECT_TRUE(m_log.Contains("宽度、高度和多边形数量必须大于0。"));
    EXPECT_EQ(gen->generatedTexture(), old);
    *field = kept;
  }
}

}  // namespace
