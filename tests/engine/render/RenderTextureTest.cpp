// Render textures on their own: the temporary pool by description and its
// leak count, blits through a registered pass function and plain copies
// (from render textures and plain textures), and the read-back of the
// active target into a texture.
#include <gtest/gtest.h>

#include "common/EngineFixture.h"
#include "engine/ImageConversion.h"
#include "engine/Material.h"
#include "engine/Shader.h"
#include "engine/Texture2D.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ShaderPassFunctions.h"

namespace {

using namespace engine;

// The tests create render textures, write known pixels and check what the pool, the blits and the
// read-back do with them. A blit with a material looks up a function by shader name and pass, runs
// it on the pixels if there is one, and is recorded either way; a blit without a material copies
// pixels. The pass functions are registered through static calls and the active target is static
// too, so both outlive a single call.
class RenderTextureTest : public testing_support::EngineTest {
 protected:
  // Runs after every test, also those that registered nothing, so the inverting function cannot
  // stay registered for the next one. The base class is torn down last.
  void TearDown() override {
    ShaderPassFunctions::Unregister("Test/Invert", 0);
    EngineTest::TearDown();
  }
};

TEST_F(RenderTextureTest, AFillReachesEveryPixelWithEveryChannel) {
  // Widths around multiples of four, with 3 rows: 9 x 3 is 27 pixels. A fill that wrote in blocks
  // and missed the remainder would leave wrong pixels at the end.
  for (const int width : {1, 3, 4, 5, 9}) {
    RenderTexture* texture = RenderTexture::New(width, 3, 0, RenderTextureFormat::ARGB32);
    texture->Fill(Color32(1, 2, 3, 4));
    for (const Color32& c : texture->PixelBuffer()) EXPECT_EQ(c, Color32(1, 2, 3, 4)) << width;
  }
}

TEST_F(RenderTextureTest, ThePoolLendsByDescriptionAndCountsWhatIsNotReturned) {
  RenderTexture* a = RenderTexture::GetTemporary(8, 8, 0, RenderTextureFormat::ARGB32);
  EXPECT_TRUE(a->IsCreated());
  EXPECT_TRUE(a->isTemporary());
  RenderTexture::ReleaseTemporary(a);
  EXPECT_EQ(RenderTexture::TemporaryLeakCount(), 0);
  // This call also lends the texture out again, so it counts as not returned from here on.
  EXPECT_EQ(RenderTexture::GetTemporary(8, 8, 0, RenderTextureFormat::ARGB32), a) << "reused";
  RenderTexture* other = RenderTexture::GetTemporary(8, 8, 0, RenderTextureFormat::RFloat);
  RenderTexture* smaller = RenderTexture::GetTemporary(8, 4, 0, RenderTextureFormat::ARGB32);
  EXPECT_NE(other, a);
  EXPECT_NE(smaller, a);
  // The three still out are a, other and smaller. A different format or height was enough to get a
  // separate texture.
  EXPECT_EQ(RenderTexture::TemporaryLeakCount(), 3);
  RenderTexture::ReleaseTemporary(a);
  RenderTexture::ReleaseTemporary(a);  // twice: counted once
  RenderTexture::ReleaseTemporary(other);
  // Only smaller is still out. Had the second release of a been counted, this would read 0.
  EXPECT_EQ(RenderTexture::TemporaryLeakCount(), 1);
  RenderTexture* own = RenderTexture::New(4, 4, 24);
  RenderTexture::ReleaseTemporary(own);  // not lent: left alone
  EXPECT_FALSE(own->isTemporary());
  RenderTexture::ReleaseTemporary(smaller);
  EXPECT_EQ(RenderTexture::TemporaryLeakCount(), 0);
}

TEST_F(RenderTextureTest, AMaterialBlitRunsItsPassFunctionOnThePixelsAndIsRecorded) {
  ShaderPassFunctions::Register("Test/Invert", 0, [](Material& m, RenderTexture* source, RenderTexture& target) {
    const auto add = static_cast<uint8_t>(m.GetFloat("_Add"));
    for (int y = 0; y < target.height(); ++y) {
      for (int x = 0; x < target.width(); ++x) {
        // A blit may come without a source, which the function treats as transparent black.
        const Color32 c = source ? source->GetPixel(x, y) : Color32(0, 0, 0, 0);
        // The arithmetic is done in int and cast back to a byte. Pixel (10, 20, 30, 40) with
        // "_Add" 5 becomes (255 - 10, 20, 30 + 5, 40) = (245, 20, 35, 40).
        target.SetPixel(x, y, Color32(static_cast<uint8_t>(255 - c.r), c.g, static_cast<uint8_t>(c.b + add), c.a));
      }
    }
  });
  // The function is found by this shader name, so it has to match the registered one exactly.
  auto* material = Material::Create(Shader::Create("Test/Invert"));
  material->SetFloat("_Add", 5);
  RenderTexture* source = RenderTexture::New(2, 2, 0);
  RenderTexture* target = RenderTexture::New(2, 2, 0);
  source->Fill(Color32(10, 20, 30, 40));
  Blits::Blit(source, target, material, 0);
  material->SetFloat("_Add", 9);
  EXPECT_EQ(target->GetPixel(1, 1), Color32(245, 20, 35, 40));
  ASSERT_EQ(Blits::Records().size(), 1u);
  EXPECT_EQ(Blits::Records()[0].material.GetFloat("_Add"), 5.0f) << "a snapshot of the material";
  EXPECT_EQ(Blits::Records()[0].pass, 0);
  // A blit leaves its target as the active render texture.
  EXPECT_EQ(RenderTexture::active(), target);
  // Another pass of the shader has no function: recorded only.
  target->Fill(Color32(1, 1, 1, 1));
  // The target was filled with ones first, so any write by this pass would show.
  Blits::Blit(source, target, material, 1);
  EXPECT_EQ(target->GetPixel(0, 0), Color32(1, 1, 1, 1));
  EXPECT_TRUE(ShaderPassFunctions::Has("Test/Invert", 0));
  EXPECT_FALSE(ShaderPassFunctions::Has("Test/Invert", 1));
}

TEST_F(RenderTextureTest, APlainCopyCopiesHeldPixelsAndScalesToTheNearestTexel) {
  RenderTexture* source = RenderTexture::New(2, 2, 0);
  RenderTexture* target = RenderTexture::New(4, 4, 0);
  // Only this pixel is set; the other three stay at zero.
  source->SetPixel(1, 0, Color32(9, 8, 7, 6));
  Blits::Blit(source, target);
  // Going from 4 x 4 to 2 x 2 halves the coordinates: (3, 1) reads source (1, 0), the pixel that
  // was set, and (1, 1) reads (0, 0), which was not.
  EXPECT_EQ(target->GetPixel(3, 1), Color32(9, 8, 7, 6));
  EXPECT_EQ(target->GetPixel(1, 1), Color32(0, 0, 0, 0));
  RenderTexture* untouched = RenderTexture::New(4, 4, 0);
  target->Fill(Color32(5, 5, 5, 5));
  Blits::Blit(untouched, target);
  EXPECT_EQ(target->GetPixel(0, 0), Color32(5, 5, 5, 5)) << "a source that never held pixels copies nothing";

  auto* texture = Texture2D::Create(2, 1, TextureFormat::RGBA32);
  texture->SetPixel(0, 0, Color(1, 0, 0, 1));
  RenderTexture* fromTexture = RenderTexture::New(2, 1, 0);
  Blits::Blit(texture, fromTexture);
  EXPECT_EQ(fromTexture->GetPixel(0, 0), Color32(255, 0, 0, 255));
  ASSERT_FALSE(Blits::Records().empty());
  EXPECT_EQ(Blits::Records().back().sourceTexture.Get(), texture);
  // With a material the texture is its "_MainTex".
  auto* material = Material::Create(Shader::Create("Test/None"));
  // No function is registered for this shader, so the check relies on the record alone.
  Blits::Blit(texture, fromTexture, material, 0);
  EXPECT_EQ(Blits::Records().back().material.GetTexture("_MainTex"), texture);
}

TEST_F(RenderTextureTest, TheActiveTargetReadsBackIntoATexture) {
  RenderTexture* rt = RenderTexture::New(3, 2, 0);
  rt->SetPixel(2, 1, Color32(1, 2, 3, 4));
  auto* texture = Texture2D::Create(4, 4, TextureFormat::RGBA32);
  RenderTexture::SetActive(rt);
  // The 3 x 2 area is written at offset (1, 1), so source pixel (2, 1) arrives at (3, 2). Texture
  // pixel (0, 0) lies outside the written area and stays clear.
  ASSERT_TRUE(ImageConversion::ReadPixels(*texture, Rect(0, 0, 3, 2), 1, 1));
  EXPECT_EQ(Color32(texture->GetPixel(3, 2)), Color32(1, 2, 3, 4));
  EXPECT_EQ(Color32(texture->GetPixel(0, 0)), Color32(0, 0, 0, 0));
  RenderTexture::SetActive(nullptr);
  // With no active target there is nothing to read, and the call reports that by returning false.
  EXPECT_FALSE(ImageConversion::ReadPixels(*texture, Rect(0, 0, 3, 2), 0, 0));
}

}  // namespace
