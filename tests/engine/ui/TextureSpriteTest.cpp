#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <vector>

#include "common/EngineFixture.h"
#include "engine/Sprite.h"
#include "engine/SpriteAtlas.h"
#include "engine/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "UiTestUtil.h"

namespace {

using engine::Color32;
using engine::Rect;
using engine::Sprite;
using engine::Texture2D;
using engine::TextureFormat;
using engine::Vector2;

// PNG bytes of an image given top row first, as PNG stores it.
std::vector<uint8_t> EncodePng(int width, int height, bool alpha, const std::vector<uint8_t>& pixels) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  png_alloc_size_t size = 0;
  EXPECT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr));
  std::vector<uint8_t> out(size);
  EXPECT_TRUE(png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr));
  out.resize(size);
  return out;
}

class TextureSpriteTest : public testing_support::EngineTest {};

TEST_F(TextureSpriteTest, LoadImageDecodesAPngBottomRowFirst) {
  // 3 x 2: top row red, green, blue; bottom row white, black, half-transparent grey.
  const std::vector<uint8_t> rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255,
                                     255, 255, 255, 255, 0, 0, 0, 255, 128, 128, 128, 64};
  Texture2D* tex = Texture2D::Create(1, 1, TextureFormat::Alpha8, "t");
  ASSERT_TRUE(tex->LoadImage(EncodePng(3, 2, true, rgba)));
  EXPECT_EQ(tex->width(), 3);
  EXPECT_EQ(tex->height(), 2);
  EXPECT_EQ(tex->format(), TextureFormat::RGBA32);
  EXPECT_EQ(tex->uploadCount(), 1);
  EXPECT_EQ(tex->GetRawTextureData().size(), 3u * 2u * 4u);
  EXPECT_EQ(Color32(tex->GetPixel(0, 0)), Color32(255, 255, 255, 255));
  EXPECT_EQ(Color32(tex->GetPixel(2, 0)), Color32(128, 128, 128, 64));
  EXPECT_EQ(Color32(tex->GetPixel(0, 1)), Color32(255, 0, 0, 255));
  EXPECT_EQ(Color32(tex->GetPixel(2, 1)), Color32(0, 0, 255, 255));
  EXPECT_EQ(tex->GetPixels32()[4], Color32(0, 255, 0, 255));  // second row, middle

  // Without an alpha channel everything is opaque.
  ASSERT_TRUE(tex->LoadImage(EncodePng(1, 1, false, {10, 20, 30})));
  EXPECT_EQ(Color32(tex->GetPixel(0, 0)), Color32(10, 20, 30, 255));
  EXPECT_EQ(tex->uploadCount(), 2);
}

TEST_F(TextureSpriteTest, BadImageBytesLeaveTheTextureAsItWas) {
  Texture2D* tex = Texture2D::Create(2, 2);
  tex->SetPixel(1, 1, engine::Color(1, 0, 0, 1));
  std::vector<uint8_t> png = EncodePng(4, 4, true, std::vector<uint8_t>(64, 7));
  const std::vector<uint8_t> cases[] = {{}, {1, 2, 3, 4, 5}, std::vector<uint8_t>(png.begin(), png.begin() + 40)};
  for (const auto& bytes : cases) {
    EXPECT_FALSE(tex->LoadImage(bytes));
    EXPECT_EQ(tex->width(), 2);
    EXPECT_EQ(Color32(tex->GetPixel(1, 1)), Color32(255, 0, 0, 255));
  }
  EXPECT_EQ(tex->uploadCount(), 0);
  EXPECT_EQ(m_log.Count(engine::LogType::Error), 3u);
}

TEST_F(TextureSpriteTest, RawDataFormatsAndPixels) {
  Texture2D* alpha = Texture2D::Create(2, 1, TextureFormat::Alpha8);
  const uint8_t bytes[] = {0, 200};
  ASSERT_TRUE(alpha->LoadRawTextureData(bytes));
  EXPECT_EQ(Color32(alpha->GetPixel(1, 0)), Color32(255, 255, 255, 200));
  EXPECT_FALSE(alpha->LoadRawTextureData(std::vector<uint8_t>(3)));
  Texture2D* rgb = Texture2D::Create(1, 1, TextureFormat::RGB24);
  rgb->SetPixel(0, 0, engine::Color(0, 1, 0, 0.5f));
  EXPECT_EQ(rgb->GetRawTextureData(), (std::vector<uint8_t>{0, 255, 0}));
  EXPECT_EQ(Color32(rgb->GetPixel(5, -3)), Color32(0, 255, 0, 255));  // clamped to the edge
}

TEST_F(TextureSpriteTest, SpritesLieInsideTheirTexture) {
  Texture2D* tex = Texture2D::Create(64, 32);
  Sprite* sprite = Sprite::Create(tex, Rect(16, 0, 32, 16), Vector2(0.5f, 0.25f), 50.0f);
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->texture(), tex);
  EXPECT_EQ(sprite->pivot(), Vector2(16, 4));
  EXPECT_EQ(sprite->uvRect(), Rect(0.25f, 0.0f, 0.5f, 0.5f));
  EXPECT_EQ(Sprite::Create(tex, Rect(40, 0, 32, 16), Vector2(0.5f, 0.5f)), nullptr);
  EXPECT_EQ(Sprite::Create(nullptr, Rect(0, 0, 1, 1), Vector2(0.5f, 0.5f)), nullptr);
  EXPECT_EQ(Sprite::Create(tex, Rect(0, 0, 1, 1), Vector2(0.5f, 0.5f), 0.0f), nullptr);
}

TEST_F(TextureSpriteTest, AnAtlasServesItsOwnSpritesByName) {
  Texture2D* tex = Texture2D::Create(64, 64);
  auto entry = [](const char* name, const Rect& rect) {
    engine::SpriteAtlas::SpriteInfo info;
    info.name = name;
    info.rect = rect;
    return info;
  };
  engine::SpriteAtlas* atlas = engine::SpriteAtlas::Create(
      "ui_common", tex,
      {entry("btn_ok", Rect(0, 0, 32, 32)), entry("btn_no", Rect(32, 0, 32, 32)),
       entry("outside", Rect(60, 60, 32, 32)), entry("btn_ok", Rect(0, 32, 16, 16))});
  EXPECT_EQ(atlas->spriteCount(), 2);
  Sprite* ok = atlas->GetSprite("btn_ok");
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok->rect(), Rect(0, 32, 16, 16));  // the later entry
  EXPECT_EQ(atlas->GetSprite("btn_ok"), ok);
  EXPECT_EQ(atlas->GetSprite("missing"), nullptr);
  engine::Ref<Sprite> held = ok;
  engine::Object::DestroyImmediate(atlas);
  EXPECT_FALSE(held);  // the atlas's sprites go with it
  EXPECT_EQ(tex->width(), 64);  // its texture does not
}

TEST_F(TextureSpriteTest, ImageNativeSizeAndAspect) {
  engine::Screen::SetResolution(1000, 1000);
  auto parts = ui_test::NewCanvas("Canvas");
  Texture2D* tex = Texture2D::Create(200, 100);
  Sprite* sprite = Sprite::Create(tex, Rect(0, 0, 200, 100), Vector2(0.5f, 0.5f), 200.0f);
  engine::RectTransform* rt = ui_test::NewRect("Image", parts.rect, Vector2(50, 50), Vector2::Zero());
  auto* image = rt->gameObject()->AddComponent<engine::Image>();
  EXPECT_EQ(image->mainTexture(), Texture2D::whiteTexture());
  image->SetSprite(sprite);
  EXPECT_EQ(image->mainTexture(), tex);
  // 200 pixels per unit against the canvas's 100: half size.
  EXPECT_FLOAT_EQ(image->preferredWidth(), 100.0f);
  image->SetNativeSize();
  EXPECT_EQ(rt->sizeDelta(), Vector2(100, 50));

  rt->SetSizeDelta(Vector2(100, 100));
  image->SetPreserveAspect(true);
  engine::VertexHelper vh;
  image->PopulateMesh(vh);
  ASSERT_EQ(vh.currentVertCount(), 4);
  EXPECT_EQ(Vector2(vh.vertices()[0].position), Vector2(-50, -25));
  EXPECT_EQ(Vector2(vh.vertices()[2].position), Vector2(50, 25));
  EXPECT_EQ(vh.vertices()[2].uv0, Vector2(1, 1));
}

}  // namespace
