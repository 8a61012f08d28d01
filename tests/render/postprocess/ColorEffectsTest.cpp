// Tone mapping's curve and sharpen writes, and colour grading's lookup
// conversion: the strip layout, the dimension rule, the identity cube, the
// scale and offset of the cube size, the retried failure and the tint's
// first write.
#include <string>
#include <vector>

#include "core/CoreFixture.h"
#include "engine/Material.h"
#include "engine/QualitySettings.h"
#include "engine/Shader.h"
#include "engine/SystemInfo.h"
#include "engine/Texture2D.h"
#include "engine/Texture3D.h"
#include "engine/render/RenderTexture.h"
#include "render/postprocess/effects/TdColorGrading.h"
#include "render/postprocess/effects/TdToneMapping.h"

namespace {

using engine::Color32;
using engine::Texture2D;

// Fixture for the two colour effects. It registers their shaders, starts an effect without a
// manager, and makes lookup strips whose pixels tell where they came from, so a wrong index in the
// conversion shows up as a wrong colour.
class ColorEffectsTest : public testing_support::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    engine::Shader::Create(TdToneMapping::kShaderName);
    engine::Shader::Create(TdColorGrading::kShaderName);
  }
  // Creates an effect and takes it through the start order: Init, then the switch, then DoEnable.
  // The handle is null because these tests run without a post-processing stack.
  template <typename T>
  T* Started() {
    T* effect = engine::Asset::Create<T>();
    effect->Init();
    effect->Enable = true;
    effect->DoEnable(nullptr);
    return effect;
  }
  // A strip whose pixel (x, y) encodes its own coordinates.
  static Texture2D* Strip(int width, int height) {
    Texture2D* t = Texture2D::Create(width, height);
    std::vector<Color32> pixels(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        // Rows follow each other in the array. A column can exceed one byte in a 1024-wide strip,
        // so red holds its low byte and blue the rest: column 300 gives red 44 and blue 1.
        pixels[static_cast<size_t>(y) * width + x] =
            Color32(static_cast<uint8_t>(x & 0xff), static_cast<uint8_t>(y), static_cast<uint8_t>(x >> 8), 255);
      }
    }
    t->SetPixels32(pixels);
    return t;
  }
};

// The effect writes to its material just what has changed, but a material made after a restart has
// none of the values and must receive them all again.
TEST_F(ColorEffectsTest, ToneMappingWritesEverythingToEachNewMaterial) {
  TdToneMapping* tone = Started<TdToneMapping>();
  tone->Update();
  engine::Material* first = tone->material();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->IsKeywordEnabled("ACES"));
  EXPECT_FALSE(first->IsKeywordEnabled("HABLE"));
  EXPECT_FALSE(first->IsKeywordEnabled("SHARPEN_ON"));
  EXPECT_FLOAT_EQ(first->GetFloat("_Lum"), 1.0f);
  // The default sharpness of 0.2 gives a centre of 0.2 * 3.2 + 1 = 1.64 and a side of 0.2 * 0.8 =
  // 0.16. The centre less four sides is 1, so the weights keep the brightness. Both are written
  // even while sharpening is off.
  EXPECT_FLOAT_EQ(first->GetFloat("_CentralFactor"), 0.2f * 3.2f + 1.0f);
  EXPECT_FLOAT_EQ(first->GetFloat("_SideFactor"), 0.2f * 0.8f);

  // Nothing changed: a sentinel survives the next update.
  first->SetFloat("_Lum", 7.0f);
  tone->Update();
  EXPECT_FLOAT_EQ(first->GetFloat("_Lum"), 7.0f);

  tone->Type = TdToneMapping::ToneMapping::HABLE;
  tone->UseSharpness = true;
  tone->Sharpness = 0.0f;
  tone->Update();
  EXPECT_TRUE(first->IsKeywordEnabled("HABLE"));
  // The curves exclude each other, so the old keyword has to be cleared when the new one is set.
  EXPECT_FALSE(first->IsKeywordEnabled("ACES"));
  EXPECT_TRUE(first->IsKeywordEnabled("SHARPEN_ON"));
  // Sharpness 0 leaves the picture as it is: centre 1, sides 0.
  EXPECT_FLOAT_EQ(first->GetFloat("_CentralFactor"), 1.0f);
  EXPECT_FLOAT_EQ(first->GetFloat("_SideFactor"), 0.0f);

  // Disabling drops the material, so the next one starts empty although the effect's own settings
  // have not changed.
  tone->DoDisable();
  EXPECT_EQ(tone->material(), nullptr);
  tone->DoEnable(nullptr);
  tone->Update();
  engine::Material* second = tone->material();
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(second->IsKeywordEnabled("HABLE"));
  EXPECT_TRUE(second->IsKeywordEnabled("SHARPEN_ON"));
  // The value is 1 again and not the sentinel 7, so it was written to the new material from the
  // effect's setting.
  EXPECT_FLOAT_EQ(second->GetFloat("_Lum"), 1.0f);
  EXPECT_TRUE(second->HasProperty("_CentralFactor"));
  EXPECT_TRUE(second->HasProperty("_SideFactor"));

  engine::RenderTexture* src = engine::RenderTexture::New(8, 8, 0);
  engine::RenderTexture* dst = engine::RenderTexture::New(8, 8, 0);
  engine::Blits::BeginFrame();
  int count = 0;
  tone->OnRenderHandle(src, dst, src, count);
  // The effect adds its blits to the caller's counter. Tone mapping makes one.
  EXPECT_EQ(count, 1);
  ASSERT_EQ(engine::Blits::Records().size(), 1u);
  EXPECT_EQ(engine::Blits::Records()[0].pass, 0);
}

// A strip converts when its width is the square of its height, as it holds one square slice per
// blue level.
TEST_F(ColorEffectsTest, StripsConvertByTheirHeight) {
  struct Case {
    int width, height;
    bool converts;
  };
  // 16 * 16 = 256, 32 * 32 = 1024 and 6 * 6 = 36 convert, so the height need not be a power of two
  // whatever the message says. A height of 16 with a width of 1024 or 250 does not.
  const Case cases[] = {{256, 16, true}, {1024, 32, true}, {36, 6, true}, {1024, 16, false}, {250, 16, false}};
  TdColorGrading* grading = Started<TdColorGrading>();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    // Cleared for each case, so that a message found below belongs to this strip.
    m_log.Clear();
    grading->Convert(Strip(c.width, c.height));
    engine::Texture3D* lut = grading->converted3DLut();
    if (c.converts) {
      ASSERT_NE(lut, nullptr);
      EXPECT_EQ(lut->width(), c.height);
      EXPECT_EQ(lut->depth(), c.height);
      EXPECT_EQ(lut->Name(), "ColorLut");
      EXPECT_EQ(lut->wrapMode(), engine::TextureWrapMode::Clamp);
      EXPECT_EQ(grading->lutSize, c.height);
    } else {
      // The same effect converted a strip in an earlier case, so this also shows that a refused
      // strip leaves no old cube behind.
      EXPECT_EQ(lut, nullptr);
      EXPECT_TRUE(m_log.Contains("Lookup texture dimensions must be a power of two. The height must equal the "
                                 "square root of the width."));
    }
  }
}

// The cube's texel (red, green, blue) is read from column blue * size + red and row green, with no
// flip of the rows.
TEST_F(ColorEffectsTest, TexelComesFromSliceColumnAndRow) {
  TdColorGrading* grading = Started<TdColorGrading>();
  grading->Convert(Strip(256, 16));
  engine::Texture3D* lut = grading->converted3DLut();
  ASSERT_NE(lut, nullptr);
  // Red 3, green 5, blue 2: column 2 * 16 + 3, row 5.
  EXPECT_EQ(lut->GetPixel32(3, 5, 2), Color32(35, 5, 0, 255));
  // The last texel is the strip's last pixel: column 15 * 16 + 15 = 255, row 15.
  EXPECT_EQ(lut->GetPixel32(15, 15, 15), Color32(255, 15, 0, 255));
}

// Covers the cube used before a lookup texture is set, the values that Update writes, and the pass
// chosen by colour space.
TEST_F(ColorEffectsTest, ScaleOffsetIdentityAndTint) {
  TdColorGrading* grading = Started<TdColorGrading>();
  engine::Material* material = grading->material();
  ASSERT_NE(material, nullptr);
  // Nothing set yet: the identity cube of 16 levels.
  engine::Texture3D* identity = grading->converted3DLut();
  ASSERT_NE(identity, nullptr);
  EXPECT_EQ(identity->Name(), "IdentityLut");
  EXPECT_EQ(grading->lutSize, 16);
  // The identity cube maps a colour to itself: the highest of the 16 levels on an axis gives 255
  // in that channel.
  EXPECT_EQ(identity->GetPixel32(15, 0, 0).r, 255);
  EXPECT_EQ(identity->GetPixel32(0, 15, 0).g, 255);
  EXPECT_EQ(identity->GetPixel32(0, 0, 0), Color32(0, 0, 0, 255));

  grading->tintColor = engine::Color(0.0f, 0.0f, 0.0f, 1.0f);
  grading->lookupTexture = Strip(256, 16);
  grading->Update();
  // Opaque black set before the first update is not written, so the material has no tint property
  // until the tint takes another value below.
  EXPECT_FALSE(material->HasProperty("_TintColor"));
  // Scale and offset move a colour of 0 to 1 onto texel centres. For 16 levels the scale is 15 /
  // 16 = 0.9375 and the offset is 1 / 32 = 0.03125, so 0 lands in the middle of the first texel
  // and 1 in the middle of the last.
  EXPECT_FLOAT_EQ(material->GetFloat("_Scale"), 0.9375f);
  EXPECT_FLOAT_EQ(material->GetFloat("_Offset"), 0.03125f);
  // Saturation is kept as a difference from neutral, so 1 is added when it is written: -0.61
  // becomes 0.39.
  EXPECT_FLOAT_EQ(material->GetFloat("_Saturation"), -0.61f + 1.0f);
  EXPECT_FLOAT_EQ(material->GetFloat("_Hue"), 51.0f);
  EXPECT_EQ(material->GetTexture3D("_ClutTex"), grading->converted3DLut());
  grading->tintColor = engine::Color(1.0f, 0.5f, 0.5f, 1.0f);
  grading->Update();
  EXPECT_FLOAT_EQ(material->GetColor("_TintColor").g, 0.5f);

  engine::RenderTexture* src = engine::RenderTexture::New(8, 8, 0);
  engine::RenderTexture* dst = engine::RenderTexture::New(8, 8, 0);
  for (const auto space : {engine::ColorSpace::Gamma, engine::ColorSpace::Linear}) {
    engine::QualitySettings::SetActiveColorSpace(space);
    engine::Blits::BeginFrame();
    int count = 0;
    grading->OnRenderHandle(src, dst, src, count);
    EXPECT_EQ(count, 1);
    // The pass is chosen at each draw from the active colour space: 1 for linear, 0 for gamma.
    EXPECT_EQ(engine::Blits::Records().back().pass, space == engine::ColorSpace::Linear ? 1 : 0);
  }
  // The colour space is a global setting, so gamma is put back for the tests that follow.
  engine::QualitySettings::SetActiveColorSpace(engine::ColorSpace::Gamma);
}

// Goes through the refusals: mipmaps, an unreadable texture and a system without 3D textures.
TEST_F(ColorEffectsTest, FailedConversionIsRetriedEveryFrameAndDrawsNothing) {
  TdColorGrading* grading = Started<TdColorGrading>();
  Texture2D* mipped = Strip(256, 16);
  mipped->SetMipChain(true);
  grading->lookupTexture = mipped;
  m_log.Clear();
  grading->Update();
  grading->Update();
  EXPECT_EQ(grading->converted3DLut(), nullptr);
  size_t errors = 0;
  for (const std::string& m : m_log.Messages(engine::LogType::Error)) {
    if (m.find("Lookup texture must not have mipmaps") != std::string::npos) ++errors;
  }
  // Two updates give two errors: a failed conversion is not remembered, so the same texture is
  // tried again each time.
  EXPECT_EQ(errors, 2u);
  engine::RenderTexture* src = engine::RenderTexture::New(8, 8, 0);
  int count = 0;
  grading->OnRenderHandle(src, src, src, count);
  // Without a cube the effect makes no blit and leaves the counter alone, so the caller can tell
  // that nothing was drawn.
  EXPECT_EQ(count, 0);

  Texture2D* locked = Strip(256, 16);
  locked->SetReadable(false);
  // Drops the mipmap errors, so the next check sees just what this conversion logs.
  m_log.Clear();
  grading->Convert(locked);
  EXPECT_TRUE(m_log.Contains("Unable to convert texture to LUT texture, make sure it is read/write. Error: "));

  engine::SystemInfoValues values = engine::SystemInfo::Current();
  // Alters one capability in a copy of the current values, so the strip, which is valid in itself,
  // can fail for this reason alone.
  values.supports3DTextures = false;
  engine::SystemInfo::Set(values);
  m_log.Clear();
  grading->Convert(Strip(256, 16));
  EXPECT_TRUE(m_log.Contains("System does not support 3D textures"));
  // The altered capabilities are global and would otherwise carry over into later tests.
  engine::SystemInfo::Reset();
}

}  // namespace
