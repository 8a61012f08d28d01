// The engine image's tiled and filled meshes, and the override sprite.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "common/EngineFixture.h"
#include "engine/GameObject.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VertexHelper.h"

namespace {

using engine::Image;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

// Twice the signed area of the triangle o, a, b: positive when the turn from a to b around o is
// counter-clockwise with y up, zero when the three lie on one line.
float Cross(Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

Vector2 At(const engine::VertexHelper& vh, int i) {
  const Vector3& p = vh.vertices()[static_cast<size_t>(i)].position;
  return Vector2(p.x, p.y);
}

// The area the triangles cover (they do not overlap).
float Area(const engine::VertexHelper& vh) {
  // Overlapping triangles would be counted twice, so the area checks below catch an overlap as
  // well as a gap. An empty mesh gives 0.
  float area = 0.0f;
  const auto& idx = vh.indices();
  // Written as t + 2 < size because size() is unsigned: size() - 2 would wrap round to a huge
  // number for an empty mesh.
  for (size_t t = 0; t + 2 < idx.size(); t += 3) {
    // The absolute value makes the winding of a triangle irrelevant.
    area += std::fabs(Cross(At(vh, idx[t]), At(vh, idx[t + 1]), At(vh, idx[t + 2]))) * 0.5f;
  }
  return area;
}

// A point is inside a triangle when its three cross products do not have opposite signs, whichever
// way the triangle winds. A zero counts for either side, so points on an edge are covered; test
// points are therefore best kept off the boundary of a fill.
bool Covers(const engine::VertexHelper& vh, Vector2 p) {
  const auto& idx = vh.indices();
  for (size_t t = 0; t + 2 < idx.size(); t += 3) {
    const Vector2 a = At(vh, idx[t]), b = At(vh, idx[t + 1]), c = At(vh, idx[t + 2]);
    const float d1 = Cross(a, b, p), d2 = Cross(b, c, p), d3 = Cross(c, a, p);
    const bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
    // A triangle collapsed to one point gives three zeros for every p and would seem to cover
    // everything, so triangles without area are skipped.
    if (!(neg && pos) && std::fabs(Cross(a, b, c)) > 0.0f) return true;
  }
  return false;
}

class ImageTiledFilledTest : public testing_support::EngineTest {
 protected:
  // Each call makes a new object without a parent, so no fill setting carries over from one image
  // to the next. The rectangle is centred on the origin: a width of 250 runs from -125 to 125.
  Image* NewImage(const Vector2& size, Image::Type type, const Vector4& border = Vector4::Zero(),
                  const engine::Rect& spriteRect = engine::Rect(0, 0, 100, 100)) {
    engine::GameObject* go =
        engine::GameObject::Create("Image", nullptr, std::make_unique<engine::RectTransform>(), true);
    static_cast<engine::RectTransform*>(go->transform())->SetSizeDelta(size);
    auto* image = go->AddComponent<Image>();
    image->SetSprite(NewSprite(spriteRect, border));
    image->SetType(type);
    return image;
  }
  // The texture is 200 x 200, so a 100 pixel sprite spans half of the uv range on each axis. Each
  // sprite gets a texture of its own, which lets the override test tell two sprites apart by
  // texture.
  engine::Sprite* NewSprite(const engine::Rect& rect, const Vector4& border = Vector4::Zero()) {
    auto* texture = engine::Texture2D::Create(200, 200, engine::TextureFormat::RGBA32, "t");
    return engine::Sprite::Create(texture, rect, Vector2(0.5f, 0.5f), 100.0f, border);
  }
};

// The points are in the rectangle's own space, from -50 to 50. The area fraction is kept apart
// from the amount because a radial fill measures angle, not area: Radial90 at a third covers about
// 0.289 of a square. The rows below use amounts where the two agree.
struct FillCase {
  Image::FillMethod method;
  int origin;
  bool clockwise;
  float amount;
  float areaFraction;
  Vector2 inside;
  Vector2 outside;
};

// Area alone cannot tell one side from the other, so each row also names a point on the filled
// side and one off it. For Radial360 from the top at 0.125, the hand turns 45° to the corner (50,
// 50); the triangle with the centre and (0, 50) has area 1250, an eighth of 10000, and holds (10,
// 40).
TEST_F(ImageTiledFilledTest, FillsCoverThePartTheirMethodOriginAndDirectionGive) {
  using M = Image::FillMethod;
  // Over a 100 x 100 rectangle centred on the origin.
  const FillCase cases[] = {
      {M::Horizontal, 0, true, 0.25f, 0.25f, {-40, 0}, {-20, 0}},
      {M::Horizontal, 1, true, 0.25f, 0.25f, {40, 0}, {20, 0}},
      {M::Vertical, 0, true, 0.5f, 0.5f, {0, -10}, {0, 10}},
      {M::Vertical, 1, true, 0.5f, 0.5f, {0, 10}, {0, -10}},
      // From the top, clockwise: the first eighth lies right of the top.
      {M::Radial360, 2, true, 0.125f, 0.125f, {10, 40}, {-10, 40}},
      {M::Radial360, 2, false, 0.125f, 0.125f, {-10, 40}, {10, 40}},
      // From the bottom, clockwise: through the bottom-left quadrant first.
      {M::Radial360, 0, true, 0.25f, 0.25f, {-10, -10}, {10, -10}},
      {M::Radial360, 1, true, 0.5f, 0.5f, {10, -10}, {-10, 10}},
      {M::Radial360, 3, true, 0.75f, 0.75f, {10, 10}, {-10, -10}},
      {M::Radial360, 0, true, 1.0f, 1.0f, {49, -1}, {60, 0}},
      // Around the bottom-left corner: clockwise starts up the left side.
      {M::Radial90, 0, true, 0.5f, 0.5f, {-40, 40}, {40, -40}},
      {M::Radial90, 0, false, 0.5f, 0.5f, {40, -40}, {-40, 40}},
      {M::Radial90, 2, true, 0.5f, 0.5f, {40, -40}, {-40, 40}},
      // Around the bottom middle: clockwise goes left, up, then right.
      {M::Radial180, 0, true, 0.5f, 0.5f, {-20, 10}, {20, 10}},
      {M::Radial180, 0, false, 0.5f, 0.5f, {20, 10}, {-20, 10}},
      // Around the left middle: clockwise starts upwards.
      {M::Radial180, 1, true, 0.5f, 0.5f, {10, 20}, {10, -20}},
  };
  for (const FillCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "method " << static_cast<int>(c.method) << " origin " << c.origin
                                    << (c.clockwise ? " cw " : " ccw ") << c.amount);
    Image* image = NewImage(Vector2(100, 100), Image::Type::Filled);
    image->SetFillMethod(c.method);
    image->SetFillOrigin(c.origin);
    image->SetFillClockwise(c.clockwise);
    image->SetFillAmount(c.amount);
    engine::VertexHelper vh;
    image->PopulateMesh(vh);
    EXPECT_NEAR(Area(vh), c.areaFraction * 100 * 100, 1.0f);
    EXPECT_TRUE(Covers(vh, c.inside));
    // The row with amount 1 fills the whole rectangle, so its outside point, (60, 0), lies beyond
    // the right edge.
    EXPECT_FALSE(Covers(vh, c.outside));
  }
}

// The sprite sits in the bottom right quarter of its texture, so u and v start at different values
// and a mix-up of the axes would show.
TEST_F(ImageTiledFilledTest, AFillOfNothingDrawsNothingAndUvsFollowThePositions) {
  Image* image = NewImage(Vector2(100, 100), Image::Type::Filled, Vector4::Zero(), engine::Rect(100, 0, 100, 100));
  image->SetFillAmount(0.0f);
  engine::VertexHelper vh;
  image->PopulateMesh(vh);
  EXPECT_EQ(vh.currentVertCount(), 0);

  // A third of the way round a corner: the hand's end lies on the far side at tan(30°).
  image->SetFillMethod(Image::FillMethod::Radial90);
  // Origin and direction are left at their defaults here. A third of 90° is 30°, and 100 *
  // tan(30°) is about 57.7, so the hand meets the top edge at x = 7.7 and its u is about 0.789.
  image->SetFillAmount(1.0f / 3.0f);
  image->PopulateMesh(vh);
  // Stops the test on a wrong count, since vertex 2 is read next.
  ASSERT_EQ(vh.currentVertCount(), 4);
  const engine::UIVertex& hand = vh.vertices()[2];
  EXPECT_NEAR(hand.position.x, -50 + 100 * std::tan(3.14159265f / 6), 1e-3f);
  EXPECT_NEAR(hand.position.y, 50, 1e-3f);
  // The sprite is the right half of its texture: u runs 0.5 .. 1 over the rectangle.
  EXPECT_NEAR(hand.uv0.x, 0.5f + 0.5f * (hand.position.x + 50) / 100, 1e-5f);
  // The hand ends on the top edge, and the sprite's v range is 0 to 0.5.
  EXPECT_NEAR(hand.uv0.y, 0.5f, 1e-5f);
}

TEST_F(ImageTiledFilledTest, TilesRepeatFromTheCornerAndTheLastOneIsCutShort) {
  Image* image = NewImage(Vector2(250, 100), Image::Type::Tiled);
  engine::VertexHelper vh;
  image->PopulateMesh(vh);
  // 250 units hold two whole tiles of 100 and one of 50: three quads of four vertices.
  ASSERT_EQ(vh.currentVertCount(), 12);
  // Each quad runs bottom-left, top-left, top-right, so vertex 5 belongs to the second quad and
  // vertex 10 is the top-right of the third.
  EXPECT_EQ(vh.vertices()[0].position, Vector3(-125, -50, 0));
  EXPECT_EQ(vh.vertices()[5].position, Vector3(-25, 50, 0)) << "second tile, top-left";
  EXPECT_EQ(vh.vertices()[10].position, Vector3(125, 50, 0));
  EXPECT_NEAR(vh.vertices()[10].uv0.x, 0.25f, 1e-6f) << "half of the sprite's 0..0.5 u range";
  EXPECT_NEAR(Area(vh), 250 * 100, 0.5f);
}

TEST_F(ImageTiledFilledTest, BordersFrameTheTiledInnerAreaAndTheCentreIsOptional) {
  // Inner tiles of 80 x 80 over an inner area of 180 x 80: three tiles a row.
  Image* image = NewImage(Vector2(200, 100), Image::Type::Tiled, Vector4(10, 10, 10, 10));
  engine::VertexHelper vh;
  image->PopulateMesh(vh);
  // Centre 3, left and right edges 1 each, bottom and top 3 each, corners 4.
  EXPECT_EQ(vh.currentVertCount(), 15 * 4);
  // The exact area shows that the fifteen quads neither overlap nor leave gaps.
  EXPECT_NEAR(Area(vh), 200 * 100, 0.5f);
  EXPECT_TRUE(Covers(vh, Vector2(-95, -45))) << "a corner";
  // The top edge tiles like the centre, at -90, -10 and 70; this point lies in the third tile,
  // which is cut at 90.
  EXPECT_TRUE(Covers(vh, Vector2(85, 45)));

  image->SetFillCenter(false);
  // The helper is reused: 48 vertices instead of 108 show that PopulateMesh replaces its content.
  image->PopulateMesh(vh);
  EXPECT_EQ(vh.currentVertCount(), 12 * 4);
  EXPECT_FALSE(Covers(vh, Vector2(0, 0)));
}

// One-unit tiles would take a million quads, or four million vertices, while a 16-bit index
// reaches 65536. The full area is still required, so the tiles have to grow; stopping early would
// fail.
TEST_F(ImageTiledFilledTest, TinyTilesGrowSoTheMeshStaysWithinSixteenBitIndices) {
  Image* image = NewImage(Vector2(1000, 1000), Image::Type::Tiled, Vector4::Zero(), engine::Rect(0, 0, 1, 1));
  engine::VertexHelper vh;
  image->PopulateMesh(vh);
  EXPECT_GT(vh.currentVertCount(), 0);
  EXPECT_LE(vh.currentVertCount(), 65000);
  EXPECT_NEAR(Area(vh), 1000.0f * 1000.0f, 1.0f);
}

TEST_F(ImageTiledFilledTest, AnOverrideSpriteIsDrawnWhileSetAndTheSpriteIsKept) {
  Image* image = NewImage(Vector2(100, 100), Image::Type::Simple);
  engine::Sprite* own = image->sprite();
  engine::Sprite* other = NewSprite(engine::Rect(100, 100, 100, 100));
  image->SetOverrideSprite(other);
  EXPECT_EQ(image->sprite(), own);
  EXPECT_EQ(image->overrideSprite(), other);
  EXPECT_EQ(image->mainTexture(), other->texture());
  engine::VertexHelper vh;
  image->PopulateMesh(vh);
  // Vertex 0 is the bottom-left corner, and the override starts at pixel 100 of 200, hence 0.5;
  // the image's own sprite starts at 0.
  EXPECT_EQ(vh.vertices()[0].uv0, Vector2(0.5f, 0.5f));

  image->SetOverrideSprite(nullptr);
  // With no override set, the getter falls back to the image's own sprite.
  EXPECT_EQ(image->overrideSprite(), own);
  image->PopulateMesh(vh);
  EXPECT_EQ(vh.vertices()[0].uv0, Vector2(0.0f, 0.0f));
}

}  // namespace
