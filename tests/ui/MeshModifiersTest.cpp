// Mirrored image meshes (simple, sliced, tiled, native size) and authored
// meshes fitted into a rectangle.
#include "ui/UIMirror.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>

#include "core/CoreFixture.h"
#include "engine/GameObject.h"
#include "engine/Mesh.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VertexHelper.h"
#include "ui/UICanvasMesh.h"

namespace {

using namespace Lumora::GameFramework;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

// Puts a graphic on a rectangle of known size, lets it fill a VertexHelper and compares the
// vertices with coordinates worked out by hand. UIMirror sits beside an Image on the same object
// and takes effect inside the image's own PopulateMesh, so switching the mirror off gives the
// plain mesh to compare against. UICanvasMesh is itself the graphic and needs a mesh set before it
// yields vertices. Coordinates are local to the pivot, which is the middle unless a test moves it:
// a width of 100 runs from -50 to 50.
class MeshModifiersTest : public testing_support::CoreTest {
 protected:
  // The object is created with a RectTransform as its transform, and that is what makes the
  // static_cast below valid.
  engine::RectTransform* NewRect(Vector2 size) {
    engine::GameObject* go =
        engine::GameObject::Create("Graphic", nullptr, std::make_unique<engine::RectTransform>(), true);
    auto* rt = static_cast<engine::RectTransform*>(go->transform());
    rt->SetSizeDelta(size);
    return rt;
  }
  // The sprite covers its whole texture. At 100 pixels per unit, one sprite pixel comes out as one
  // canvas unit in these tests.
  static engine::Sprite* NewSprite(int w, int h, Vector4 border = Vector4(), float ppu = 100.0f) {
    auto* texture = engine::Texture2D::Create(w, h);
    return engine::Sprite::Create(texture, engine::Rect(0, 0, static_cast<float>(w), static_cast<float>(h)),
                                  Vector2(0.5f, 0.5f), ppu, border);
  }
  // Distinct x positions in ascending order. The set merges exactly equal floats and nothing else,
  // so a vertex off by a rounding error would show up as an extra entry.
  static std::vector<float> Xs(const engine::VertexHelper& vh) {
    std::set<float> xs;
    for (const auto& v : vh.vertices()) xs.insert(v.position.x);
    return {xs.begin(), xs.end()};
  }
};

TEST_F(MeshModifiersTest, SimpleMirrorSqueezesAndCopies) {
  auto* rt = NewRect(Vector2(100, 100));
  auto* image = rt->gameObject()->AddComponent<engine::Image>();
  auto* mirror = rt->gameObject()->AddComponent<UIMirror>();
  struct Case {
    UIMirror::MirrorType type;
    int vertices;
  };
  // The plain image is two triangles, 6 vertices. One mirrored axis adds a copy, 12, and Quarter
  // mirrors both axes, 2 * 2 * 6 = 24.
  for (const Case& c : {Case{UIMirror::MirrorType::Horizontal, 12}, Case{UIMirror::MirrorType::Vertical, 12},
                        Case{UIMirror::MirrorType::Quarter, 24}}) {
    mirror->SetMirrorType(c.type);
    engine::VertexHelper vh;
    image->PopulateMesh(vh);
    EXPECT_EQ(vh.currentVertCount(), c.vertices) << static_cast<int>(c.type);
  }
  mirror->SetMirrorType(UIMirror::MirrorType::Horizontal);
  engine::VertexHelper vh;
  image->PopulateMesh(vh);
  const auto& v = vh.vertices();
  // The source vertices come first and their copies follow in the same order, so vertex i pairs
  // with i + 6. Vertices on the centre line x = 0 belong to both halves, hence LE and GE.
  for (int i = 0; i < 6; ++i) EXPECT_LE(v[i].position.x, 0.0f);
  for (int i = 6; i < 12; ++i) EXPECT_GE(v[i].position.x, 0.0f);
  EXPECT_EQ(Xs(vh), (std::vector<float>{-50, 0, 50}));
  // The copy keeps its source's texture coordinates.
  EXPECT_EQ(v[6].uv0, v[0].uv0);
  // Reflection about the centre: a source vertex at -50 has its copy at 50. With equal texture
  // coordinates at both, the picture itself reads mirrored.
  EXPECT_EQ(v[6].position.x, -v[0].position.x);
}

TEST_F(MeshModifiersTest, SlicedMirrorCollapsesTheRightBorderAndDropsEmptyTriangles) {
  auto* rt = NewRect(Vector2(100, 100));
  auto* image = rt->gameObject()->AddComponent<engine::Image>();
  image->SetSprite(NewSprite(40, 40, Vector4(10, 10, 10, 10), 100.0f));
  image->SetType(engine::Image::Type::Sliced);
  // The canvas reference is 100 pixels per unit: borders of 10 pixels are 10 units.
  auto* mirror = rt->gameObject()->AddComponent<UIMirror>();
  mirror->SetMirrorType(UIMirror::MirrorType::Horizontal);
  engine::VertexHelper plain;
  mirror->SetEnabled(false);
  image->PopulateMesh(plain);
  EXPECT_EQ(Xs(plain), (std::vector<float>{-50, -40, 40, 50}));
  mirror->SetEnabled(true);
  engine::VertexHelper vh;
  image->PopulateMesh(vh);
  std::vector<float> left;
  // The first half of the list is the squeezed source, the second its mirrored copy, so half the
  // count isolates the left side.
  for (size_t i = 0; i < static_cast<size_t>(vh.currentVertCount()) / 2; ++i) left.push_back(vh.vertices()[i].position.x);
  std::sort(left.begin(), left.end());
  // unique removes neighbouring duplicates and nothing more, so the sort has to come first.
  left.erase(std::unique(left.begin(), left.end()), left.end());
  // The left border keeps its 10 units, -50 to -40, instead of being halved with the rest. The
  // plain lines at 40 and 50 correspond to -10 and 0, and nothing crosses the centre.
  EXPECT_EQ(left, (std::vector<float>{-50, -40, -10, 0}));
  // If n source triangles survive, the copy doubles them to 2n, which is 6n vertices. The total
  // therefore stays a multiple of 6 however many empty triangles were dropped.
  EXPECT_EQ(vh.currentVertCount() % 6, 0);
}

TEST_F(MeshModifiersTest, TiledMirrorFlipsEveryOtherTile) {
  // 400 units hold four tiles of 100, numbered 0 to 3 from the left.
  auto* rt = NewRect(Vector2(400, 100));
  auto* image = rt->gameObject()->AddComponent<engine::Image>();
  image->SetSprite(NewSprite(100, 100));
  image->SetType(engine::Image::Type::Tiled);
  auto* mirror = rt->gameObject()->AddComponent<UIMirror>();
  mirror->SetEnabled(false);
  engine::VertexHelper plain;
  image->PopulateMesh(plain);
  std::vector<engine::UIVertex> before;
  // The stream lists three vertices per triangle, so the same index means the same corner before
  // and after. The size check below guards that pairing.
  plain.GetUIVertexStream(before);
  mirror->SetEnabled(true);
  engine::VertexHelper vh;
  image->PopulateMesh(vh);
  std::vector<engine::UIVertex> after;
  vh.GetUIVertexStream(after);
  ASSERT_EQ(after.size(), before.size());
  std::set<int> flipped;
  for (size_t t = 0; t + 2 < after.size(); t += 3) {
    const float lo = std::min({after[t].position.x, after[t + 1].position.x, after[t + 2].position.x});
    const float hi = std::max({after[t].position.x, after[t + 1].position.x, after[t + 2].position.x});
    // A corner on a tile edge belongs to two tiles, so the middle of the triangle's extent
    // decides. A triangle from -100 to 0 has its middle at -50; adding 200 gives 150, divided by
    // 100 is 1.5, so it is tile 1 and flipped.
    const int tile = static_cast<int>(std::floor(((lo + hi) / 2.0f + 200.0f) / 100.0f));
    for (size_t i = t; i < t + 3; ++i) {
      const float expected = tile % 2 ? 1.0f - before[i].uv0.x : before[i].uv0.x;
      EXPECT_NEAR(after[i].uv0.x, expected, 1e-5f) << i;
      EXPECT_EQ(after[i].uv0.y, before[i].uv0.y);
    }
    if (tile % 2) flipped.insert(tile);
  }
  // Shows that both odd tiles were really met; without it the loop would also pass on a mesh that
  // had none.
  EXPECT_EQ(flipped, (std::set<int>{1, 3}));
}

TEST_F(MeshModifiersTest, NativeSizeDoublesTheMirroredAxis) {
  auto* rt = NewRect(Vector2(10, 10));
  // Moves one anchor away from the other, so that the anchor check below has something to prove.
  rt->SetAnchorMin(Vector2(0.2f, 0.2f));
  auto* image = rt->gameObject()->AddComponent<engine::Image>();
  image->SetSprite(NewSprite(64, 32, Vector4(), 100.0f));
  auto* mirror = rt->gameObject()->AddComponent<UIMirror>();
  mirror->SetMirrorType(UIMirror::MirrorType::Vertical);
  mirror->SetNativeSize();
  EXPECT_EQ(rt->sizeDelta(), Vector2(64, 64));
  // With both anchors together, sizeDelta is the size itself and not an offset from the parent's
  // size.
  EXPECT_EQ(rt->anchorMax(), rt->anchorMin());
  mirror->SetMirrorType(UIMirror::MirrorType::Quarter);
  mirror->SetNativeSize();
  // The size comes from the 64 x 32 sprite, not from the current rectangle: doubling the 64 x 64
  // left by the first call would give 128 x 128.
  EXPECT_EQ(rt->sizeDelta(), Vector2(128, 64));
}

TEST_F(MeshModifiersTest, CanvasMeshFitsTheRectangleAndConvertsBothWays) {
  auto* rt = NewRect(Vector2(200, 100));
  // With this pivot the 200 x 100 rectangle runs from -50 to 150 in x and from -50 to 50 in y. The
  // position set next must not show up in the vertices.
  rt->SetPivot(Vector2(0.25f, 0.5f));
  rt->transform()->SetPosition(Vector3(10, 20, 0));
  auto* graphic = rt->gameObject()->AddComponent<UICanvasMesh>();
  engine::VertexHelper none;
  graphic->PopulateMesh(none);
  EXPECT_EQ(none.currentVertCount(), 0);

  auto* mesh = new engine::Mesh("shape");
  mesh->SetVertices({{0, 0, 5}, {4, 0, 5}, {4, 2, 5}});
  mesh->SetTriangles({0, 1, 2});
  // The bounds are 4 x 2, so both axes scale by 50: 200 / 4 and 100 / 2. The corner (0, 0) lands
  // on (-50, -50) and (4, 2) on (150, 50).
  mesh->RecalculateBounds();
  graphic->SetMesh(mesh);
  engine::VertexHelper vh;
  graphic->PopulateMesh(vh);
  ASSERT_EQ(vh.currentVertCount(), 3);
  EXPECT_EQ(vh.vertices()[0].position, Vector3(-50, -50, 0));
  EXPECT_EQ(vh.vertices()[2].position, Vector3(150, 50, 0));
  EXPECT_EQ(vh.vertices()[1].uv0, Vector2(0, 0));  // no texture coordinates in the mesh
  EXPECT_EQ(vh.indices(), (std::vector<int>{0, 1, 2}));

  // x = 3 goes to -50 + 3 * 50 = 100 and back to 3. The depth of 7 is lost on the way, as the
  // graphic is flat.
  const Vector3 v(3, 1.5f, 7);
  const Vector3 back = graphic->InverseTransformVertex(graphic->TransformVertex(v));
  EXPECT_NEAR(back.x, 3.0f, 1e-4f);
  EXPECT_NEAR(back.y, 1.5f, 1e-4f);
  EXPECT_EQ(back.z, 0.0f);

  // A flat mesh lands on the pivot instead of dividing by zero.
  mesh->SetVertices({{0, 1, 0}, {4, 1, 0}, {2, 1, 0}});
  mesh->RecalculateBounds();
  // The mesh was edited in place, with no SetMesh call to tell the graphic about it.
  graphic->SetVerticesDirty();
  engine::VertexHelper flat;
  graphic->PopulateMesh(flat);
  for (const auto& vert : flat.vertices()) EXPECT_EQ(vert.position.y, 0.0f);
  // The test made the mesh with new and ends its life here, after the last PopulateMesh, because
  // the graphic still refers to it.
  engine::Object::DestroyImmediate(mesh);
}

}  // namespace
