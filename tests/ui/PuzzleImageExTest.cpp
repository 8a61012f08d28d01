// Puzzle pieces: colour codes, cell texture coordinates, the Game and Icon
// quads with their clamped expansion, the material switches and the
// template hit test.
#include "ui/PuzzleImageEx.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "core/CoreFixture.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VertexHelper.h"

namespace {

using namespace Lumora::GameFramework;
using engine::Color32;
using engine::Vector2;
using engine::Vector3;

class PuzzleImageExTest : public testing_support::CoreTest {
 protected:
  PuzzleImageEx* NewPiece(Vector2 size, int spriteW = 300, int spriteH = 300) {
    engine::GameObject* go =
        engine::GameObject::Create("Piece", nullptr, std::make_unique<engine::RectTransform>(), true);
    static_cast<engine::RectTransform*>(go->transform())->SetSizeDelta(size);
    auto* piece = go->AddComponent<PuzzleImageEx>();
    auto* texture = engine::Texture2D::Create(spriteW, spriteH);
    piece->SetSprite(engine::Sprite::Create(
        texture, engine::Rect(0, 0, static_cast<float>(spriteW), static_cast<float>(spriteH)), Vector2(0.5f, 0.5f)));
    return piece;
  }
  static engine::VertexHelper Build(PuzzleImageEx* piece) {
    engine::VertexHelper vh;
    piece->PopulateMesh(vh);
    return vh;
  }
};

TEST_F(PuzzleImageExTest, ColourCodesRunFromBlackThroughRedAndYellow) {
  struct Case {
    int index, total;
    Color32 code;
  };
  for (const Case& c : {Case{1, 9, {0, 0, 0, 255}}, Case{4, 9, {255, 0, 0, 255}}, Case{5, 9, {255, 85, 0, 255}},
                        Case{9, 9, {255, 255, 170, 255}}, Case{2, 0, {255, 255, 255, 255}},
                        Case{2, 3, {255, 0, 0, 255}}}) {
    EXPECT_EQ(PuzzleImageEx::ColorCode(c.index, c.total), c.code) << c.index << "/" << c.total;
  }
  PuzzleImageEx* piece = NewPiece(Vector2(300, 300));
  piece->SetColorIndex(5, 9);
  EXPECT_EQ(Color32(piece->color()), Color32(255, 85, 0, 255));
  EXPECT_EQ(piece->colorIndex(), 5);
}

TEST_F(PuzzleImageExTest, GameModeCellsSitInThePictureAndGrowInsideTheSprite) {
  PuzzleImageEx* piece = NewPiece(Vector2(300, 300));
  piece->uvExpandPixels = 0;
  piece->SetColorIndex(5, 9);
  engine::VertexHelper vh = Build(piece);
  ASSERT_EQ(vh.currentVertCount(), 4);
  const auto& v = vh.vertices();
  EXPECT_NEAR(v[0].uv0.x, 1.0f / 3, 1e-5f);
  EXPECT_NEAR(v[2].uv0.x, 2.0f / 3, 1e-5f);
  EXPECT_NEAR(v[0].uv0.y, 1.0f / 3, 1e-5f);
  EXPECT_NEAR(v[2].uv0.y, 2.0f / 3, 1e-5f);
  EXPECT_NEAR(v[0].position.x, -50, 1e-4f);
  EXPECT_NEAR(v[2].position.y, 50, 1e-4f);
  EXPECT_EQ(vh.indices(), (std::vector<int>{0, 1, 2, 2, 3, 0}));

  // The top-left cell: its left and top leave the sprite, so it grows right and down only.
  piece->uvExpandPixels = 30;
  piece->SetColorIndex(1, 9);
  vh = Build(piece);
  EXPECT_NEAR(vh.vertices()[0].uv0.x, 0.0f, 1e-5f);
  EXPECT_NEAR(vh.vertices()[1].uv0.y, 1.0f, 1e-5f);
  EXPECT_NEAR(vh.vertices()[0].position.x, -150, 1e-4f);
  EXPECT_NEAR(vh.vertices()[1].position.y, 150, 1e-4f);
  EXPECT_NEAR(vh.vertices()[2].position.x, -50 + 30, 1e-4f);
  EXPECT_NEAR(vh.vertices()[0].position.y, 50 - 30, 1e-4f);
  EXPECT_NEAR(vh.vertices()[2].uv0.x, 1.0f / 3 + 0.1f, 1e-5f);

  // 10 cells in 3 columns: 4 rows, index 10 first in the bottom row.
  piece->uvExpandPixels = 0;
  piece->SetColorIndex(10, 10);
  vh = Build(piece);
  EXPECT_NEAR(vh.vertices()[0].uv0.x, 0.0f, 1e-5f);
  EXPECT_NEAR(vh.vertices()[0].uv0.y, 0.0f, 1e-5f);
  EXPECT_NEAR(vh.vertices()[1].uv0.y, 0.25f, 1e-5f);

  // Zero columns or cells draw one cell instead of dividing by zero.
  piece->colNum = 0;
  piece->SetColorIndex(1, 0);
  vh = Build(piece);
  ASSERT_EQ(vh.currentVertCount(), 4);
  EXPECT_NEAR(vh.vertices()[2].uv0.x, 1.0f, 1e-5f);
  EXPECT_NEAR(vh.vertices()[0].position.x, -150, 1e-4f);
}

TEST_F(PuzzleImageExTest, IconFitsTheCellKeepingItsProportions) {
  PuzzleImageEx* piece = NewPiece(Vector2(100, 100), 600, 300);
  piece->puzzleMode = PuzzleImageEx::PuzzleMode::Icon;
  piece->uvExpandPixels = 0;
  piece->SetColorIndex(5, 9);  // cells 200 x 100: twice as wide as high
  engine::VertexHelper vh = Build(piece);
  const auto& v = vh.vertices();
  EXPECT_NEAR(v[0].position.x, -50, 1e-4f);
  EXPECT_NEAR(v[2].position.x, 50, 1e-4f);
  EXPECT_NEAR(v[0].position.y, -25, 1e-4f);
  EXPECT_NEAR(v[2].position.y, 25, 1e-4f);
}

TEST_F(PuzzleImageExTest, DefaultModeDrawsAndHitsAsTheExtendedImage) {
  PuzzleImageEx* piece = NewPiece(Vector2(100, 100));
  piece->puzzleMode = PuzzleImageEx::PuzzleMode::Default;
  engine::VertexHelper vh = Build(piece);
  ImageEx* plain = engine::GameObject::Create("Plain", nullptr, std::make_unique<engine::RectTransform>(), true)
                       ->AddComponent<ImageEx>();
  static_cast<engine::RectTransform*>(plain->transform())->SetSizeDelta(Vector2(100, 100));
  plain->SetSprite(piece->sprite());
  plain->SetColor(piece->color());
  engine::VertexHelper expected;
  plain->PopulateMesh(expected);
  EXPECT_EQ(vh.vertices(), expected.vertices());
  EXPECT_EQ(piece->IsRaycastLocationValid(Vector2(0, 0), nullptr), plain->IsRaycastLocationValid(Vector2(0, 0), nullptr));
}

TEST_F(PuzzleImageExTest, SwitchesNeedAMaterialAndTheTemplateDecidesHits) {
  PuzzleImageEx* piece = NewPiece(Vector2(100, 100));
  EXPECT_THROW(piece->SetGray(true), std::runtime_error);

  // The template: left half the code of index 4 (red) with alpha 0, right half green.
  auto* tmpl = engine::Texture2D::Create(2, 1);
  tmpl->SetPixel(0, 0, engine::Color(1, 0, 0, 0));
  tmpl->SetPixel(1, 0, engine::Color(0, 1, 0, 1));
  auto* source = engine::Material::Create("puzzle", nullptr);
  source->SetTexture("_TemplateTex", tmpl);
  source->SetFloat("_ComparisonThreshold", 0.1f);
  piece->sourceMat = source;
  piece->SetMaterial(engine::Material::Create(*source));
  piece->SetColorIndex(4, 9);
  // Screen points: the piece sits at the origin of an overlay, 100 x 100.
  EXPECT_TRUE(piece->IsRaycastLocationValid(Vector2(-50, 0), nullptr));
  EXPECT_FALSE(piece->IsRaycastLocationValid(Vector2(50, 0), nullptr));

  piece->SetGray(true);
  piece->SetOulineEnable(true);
  piece->SetFlashProgress(-2.0f);
  engine::Material* m = piece->materialForRendering();
  EXPECT_EQ(m->GetFloat("_IsGray"), 1.0f);
  EXPECT_EQ(m->GetFloat("_OutlineWidth"), 5.0f);
  EXPECT_FALSE(m->HasProperty("_FlashProgress"));  // only written where the material has it
  EXPECT_EQ(Color32(piece->color()), Color32(255, 0, 0, 255));  // gray leaves the colour alone

  // A sprite without a texture never hits.
  piece->SetSprite(nullptr);
  EXPECT_FALSE(piece->IsRaycastLocationValid(Vector2(-50, 0), nullptr));
}

}  // namespace
