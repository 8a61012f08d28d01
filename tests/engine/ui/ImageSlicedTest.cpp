// The engine image's nine-slice mesh: nine cells over the sprite's borders,
// borders scaled down together where they do not fit, the centre optional.
#include <gtest/gtest.h>

#include <memory>

#include "common/EngineFixture.h"
#include "engine/GameObject.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VertexHelper.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

class ImageSlicedTest : public testing_support::EngineTest {
 protected:
  // The borders are left 10, bottom 20, right 30 and top 40 on a 100 x 100 sprite. All four
  // differ, so swapped sides would show in the positions.
  engine::Image* NewSliced(const Vector2& size) {
    engine::GameObject* go =
        engine::GameObject::Create("Sliced", nullptr, std::make_unique<engine::RectTransform>(), true);
    static_cast<engine::RectTransform*>(go->transform())->SetSizeDelta(size);
    auto* image = go->AddComponent<engine::Image>();
    auto* texture = engine::Texture2D::Create(100, 100, engine::TextureFormat::RGBA32, "t");
    image->SetSprite(engine::Sprite::Create(texture, engine::Rect(0, 0, 100, 100), Vector2(0.5f, 0.5f), 100.0f,
                                            Vector4(10, 20, 30, 40)));
    image->SetType(engine::Image::Type::Sliced);
    return image;
  }
};

TEST_F(ImageSlicedTest, NineCellsOverTheBordersAndTheCentreOnlyWhenFilled) {
  engine::Image* image = NewSliced(Vector2(200, 200));
  engine::VertexHelper vh;
  image->PopulateMesh(vh);
  // Cells share no vertices: 9 * 4 = 36 vertices and 9 * 6 = 54 indices.
  ASSERT_EQ(vh.currentVertCount(), 36);
  EXPECT_EQ(vh.currentIndexCount(), 54);
  // The bottom-left cell: from the corner to the borders, its UVs to the inner corner.
  EXPECT_EQ(vh.vertices()[0].position, Vector3(-100, -100, 0));
  EXPECT_EQ(vh.vertices()[2].position, Vector3(-90, -80, 0));
  // UVs are border over texture size, 10 / 100 and 20 / 100, whatever the size of the image.
  EXPECT_EQ(vh.vertices()[2].uv0, Vector2(0.1f, 0.2f));
  // The top-right cell ends at the far corner, its far border 30 x 40 wide.
  EXPECT_EQ(vh.vertices()[32].position, Vector3(70, 60, 0));
  // Vertices 32 and 34 are opposite corners of the ninth cell, which starts at 100 - 30 = 70 and
  // 100 - 40 = 60.
  EXPECT_EQ(vh.vertices()[34].position, Vector3(100, 100, 0));

  image->SetFillCenter(false);
  image->PopulateMesh(vh);
  // Eight cells of four. The helper is reused without clearing it here, so PopulateMesh must start
  // it empty; appending would give 68.
  EXPECT_EQ(vh.currentVertCount(), 32);
}

TEST_F(ImageSlicedTest, BordersThatDoNotFitAreScaledDownTogether) {
  // Left and right need 40 of a width of 20, bottom and top need 60 of a height of 30, so all are
  // halved.
  EXPECT_EQ(engine::Image::GetAdjustedBorders(Vector4(10, 20, 30, 40), engine::Rect(0, 0, 20, 30)),
            Vector4(5, 10, 15, 20));
  // An exact fit, 10 + 30 = 40 and 20 + 40 = 60, is not scaled.
  EXPECT_EQ(engine::Image::GetAdjustedBorders(Vector4(10, 20, 30, 40), engine::Rect(0, 0, 40, 60)),
            Vector4(10, 20, 30, 40));
  engine::Image* image = NewSliced(Vector2(20, 30));
  engine::VertexHelper vh;
  image->PopulateMesh(vh);
  EXPECT_EQ(vh.vertices()[2].position, Vector3(-10 + 5, -15 + 10, 0));
}

TEST_F(ImageSlicedTest, BilinearSamplesBlendTheFourNearestPixelsAndClampAtTheEdges) {
  auto* texture = engine::Texture2D::Create(2, 1, engine::TextureFormat::Alpha8, "a");
  texture->SetPixel(0, 0, engine::Color(1, 1, 1, 0));
  texture->SetPixel(1, 0, engine::Color(1, 1, 1, 1));
  // Two pixels across put the centres at u 0.25 and 0.75, so 0.5 lies midway and blends alpha 0
  // and 1 equally.
  EXPECT_NEAR(texture->GetPixelBilinear(0.5f, 0.5f).a, 0.5f, 0.01f);
  EXPECT_NEAR(texture->GetPixelBilinear(0.25f, 0.5f).a, 0.0f, 0.01f) << "a pixel centre";
  EXPECT_NEAR(texture->GetPixelBilinear(0.0f, 0.5f).a, 0.0f, 0.01f) << "clamped";
  EXPECT_NEAR(texture->GetPixelBilinear(1.0f, 0.0f).a, 1.0f, 0.01f);
}

TEST_F(ImageSlicedTest, TheAlphaTestHitsWhereTheSpriteIsOpaqueEnough) {
  engine::GameObject* go = engine::GameObject::Create("Alpha", nullptr, std::make_unique<engine::RectTransform>(), true);
  static_cast<engine::RectTransform*>(go->transform())->SetSizeDelta(Vector2(100, 100));
  auto* image = go->AddComponent<engine::Image>();
  auto* texture = engine::Texture2D::Create(2, 2, engine::TextureFormat::Alpha8, "half");
  // The first coordinate is the column: column 0 is transparent in both rows, column 1 opaque.
  texture->SetPixel(0, 0, engine::Color(1, 1, 1, 0));
  texture->SetPixel(0, 1, engine::Color(1, 1, 1, 0));
  texture->SetPixel(1, 0, engine::Color(1, 1, 1, 1));
  texture->SetPixel(1, 1, engine::Color(1, 1, 1, 1));
  image->SetSprite(engine::Sprite::Create(texture, engine::Rect(0, 0, 2, 2), Vector2(0.5f, 0.5f)));
  EXPECT_TRUE(image->IsRaycastLocationValid(Vector2(-40, 0), nullptr)) << "threshold 0: every point";
  image->SetAlphaHitTestMinimumThreshold(0.5f);
  // The rect runs from -50 to 50, so -40 is a tenth of the way across, in column 0, and 40 is nine
  // tenths, in column 1.
  EXPECT_FALSE(image->IsRaycastLocationValid(Vector2(-40, 0), nullptr)) << "the transparent left half";
  EXPECT_TRUE(image->IsRaycastLocationValid(Vector2(40, 0), nullptr));
  texture->SetReadable(false);
  // The same point that missed now hits: when the pixels cannot be read, the test logs a message
  // and counts the point as a hit.
  EXPECT_TRUE(image->IsRaycastLocationValid(Vector2(-40, 0), nullptr));
  EXPECT_TRUE(m_log.Contains("readable texture"));
}

}  // namespace
