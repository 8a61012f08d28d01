// The extended image: colours, cull, shape cuts (circle counts, square,
// rectangle and zoom UVs), the line cut and the triangle test, polygon meshes
// of tight and sliced sprites, the fill jump, and the polygon click image.
#include "ui/ImageEx.h"

#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "assets/SpriteSetterHelper.h"
#include "core/CoreFixture.h"
#include "core/TaskManager.h"
#include "engine/Camera.h"
#include "engine/Material.h"
#include "engine/GameObject.h"
#include "engine/PolygonCollider2D.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/Transform.h"
#include "engine/TweenPackage.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/StencilMaterial.h"
#include "engine/ui/VertexHelper.h"

namespace {

using namespace Lumora::GameFramework;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

// An empty component whose one override supplies its type name. SetUp attaches it to an object so
// that the task manager has something to be initialised with.
class TaskHost : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "TaskHost"; }
};

class ImageExTest : public testing_support::CoreTest {
 protected:
  // The base fixture is set up first, as the next line already creates an object. The host sits on
  // a "Tasks" object of its own, so a test can destroy its image without taking the manager's host
  // along.
  void SetUp() override {
    CoreTest::SetUp();
    TaskManager::Instance().Init(engine::GameObject::Create("Tasks")->AddComponent<TaskHost>());
  }

  // An image of that size, centred on its pivot.
  ImageEx* NewImage(float width, float height) {
    // Passing a RectTransform at creation is what makes the static_cast on the next line valid.
    // With the pivot in the middle, a 100 x 100 image spans -50 to 50 on both axes, which the
    // position checks below count on.
    engine::GameObject* go =
        engine::GameObject::Create("Image", nullptr, std::make_unique<engine::RectTransform>(), true);
    static_cast<engine::RectTransform*>(go->transform())->SetSizeDelta(Vector2(width, height));
    return go->AddComponent<ImageEx>();
  }
  // The rect is in texture pixels while UVs are fractions of the whole texture, so a 200 x 100
  // rect in a 400 x 400 texture covers u from 0 to 0.5 and v from 0 to 0.25. The border stays zero
  // unless a test wants slices.
  engine::Sprite* NewSprite(int texW, int texH, const engine::Rect& rect, const Vector4& border = Vector4()) {
    auto* texture = engine::Texture2D::Create(texW, texH, engine::TextureFormat::RGBA32, "t");
    return engine::Sprite::Create(texture, rect, Vector2(0.5f, 0.5f), 100.0f, border);
  }
  // Fills a mesh directly instead of waiting for a canvas rebuild, so the result reflects the
  // settings at the moment of the call. The same call refreshes the polygon outline the image
  // keeps, which is why some tests call it and drop the result.
  static engine::VertexHelper Mesh(ImageEx* image) {
    engine::VertexHelper vh;
    image->PopulateMesh(vh);
    return vh;
  }
  // The vector holds two corners: x and y are the lower left UV, z and w the upper right.
  static void ExpectUV(const Vector4& uv, const Vector4& expected, const char* what) {
    EXPECT_NEAR(uv.x, expected.x, 1e-6f) << what;
    EXPECT_NEAR(uv.y, expected.y, 1e-6f) << what;
    EXPECT_NEAR(uv.z, expected.z, 1e-6f) << what;
    EXPECT_NEAR(uv.w, expected.w, 1e-6f) << what;
  }
};

TEST_F(ImageExTest, GreyThenUngreyRestoresTheColourBeforeTheFirstColourCall) {
  ImageEx* image = NewImage(10, 10);
  const engine::Color authored(0.3f, 0.5f, 0.7f, 0.9f);
  image->SetColor(authored);  // after creation: not what was saved
  image->SetGray(true);
  EXPECT_EQ(image->color(), ImageEx::GrayColor);
  image->SetGray(false);
  EXPECT_EQ(image->color(), engine::Color::White()) << "saved once, at creation";

  // The two-argument form applies the given colour on true. On false it ignores that argument and
  // returns to the saved white, which is why the same colour is passed both times.
  image->SetColor(true, authored);
  EXPECT_EQ(image->color(), authored);
  image->SetColor(false, authored);
  EXPECT_EQ(image->color(), engine::Color::White());
}

// Culling goes through the canvas renderer's flag and not through the active state, so the child
// object is not deactivated along with its parent's drawing.
TEST_F(ImageExTest, CullHidesTheDrawingWhileTheObjectAndItsChildrenStayActive) {
  ImageEx* image = NewImage(10, 10);
  auto* child = engine::GameObject::Create("Child", image->transform(), std::make_unique<engine::RectTransform>(), true);
  image->SetCull(true);
  EXPECT_TRUE(image->cull());
  EXPECT_TRUE(image->canvasRenderer()->cull());
  EXPECT_TRUE(image->gameObject()->activeInHierarchy());
  EXPECT_TRUE(child->activeInHierarchy());
  image->SetCull(false);
  EXPECT_FALSE(image->canvasRenderer()->cull());
}

TEST_F(ImageExTest, PreferredSizesFollowTheSpritesAspect) {
  ImageEx* image = NewImage(10, 10);
  image->SetPreferredWidth(50);
  EXPECT_EQ(image->rectTransform()->sizeDelta(), Vector2(10, 10)) << "no sprite, no change";
  // The aspect comes from the sprite's 40 x 20 rect, not from its square 64 x 64 texture. A width
  // of 50 gives a height of 50 * 20 / 40 = 25, and a height of 30 gives a width of 30 * 40 / 20 =
  // 60.
  image->SetSprite(NewSprite(64, 64, engine::Rect(0, 0, 40, 20)));
  image->SetPreferredWidth(50);
  EXPECT_EQ(image->rectTransform()->sizeDelta(), Vector2(50, 25));
  image->SetPreferredHeight(30);
  EXPECT_EQ(image->rectTransform()->sizeDelta(), Vector2(60, 30));
}

TEST_F(ImageExTest, ACircleHasOneRimVertexPerSegmentDrawnAndClosesOnlyWhenWhole) {
  // Vertex 0 is the centre and the rest lie on the rim. The counts fit 25 segments with the drawn
  // share rounded down: 0.5 gives 12 rim vertices and 0.99 gives 24. An open arc of n rim vertices
  // has n - 1 triangles, while the full circle gets a 25th that leads back to the start. At 0.01
  // no segment is left, so the centre stands alone.
  const struct {
    float fill;
    int vertices, triangles;
    bool closed;
  } cases[] = {{1.0f, 26, 25, true}, {0.5f, 13, 11, false}, {0.99f, 25, 23, false}, {0.01f, 1, 0, false}};
  for (const auto& c : cases) {
    ImageEx* image = NewImage(100, 100);
    image->SetSprite(NewSprite(100, 100, engine::Rect(0, 0, 100, 100)));
    image->SetShapeType(ImageEx::ShapeType::Circle);
    image->SetCircleShape_FillPercent(c.fill);
    const engine::VertexHelper vh = Mesh(image);
    EXPECT_EQ(vh.currentVertCount(), c.vertices) << c.fill;
    EXPECT_EQ(vh.currentIndexCount(), 3 * c.triangles) << c.fill;
    const auto& idx = vh.indices();
    // A closed circle ends with a triangle that starts at the last rim vertex and finishes at rim
    // vertex 1. The size test comes first because the 0.01 case has no indices, and subtracting
    // from a size of zero would wrap round.
    const bool closes = idx.size() >= 3 && idx[idx.size() - 3] == c.vertices - 1 && idx[idx.size() - 1] == 1;
    EXPECT_EQ(closes, c.closed) << c.fill;
    // With the centre alone there is no vertex 1 to read.
    if (c.vertices > 1) {
      // The first rim vertex on the positive x axis at the radius, its UV at the picture's right edge.
      EXPECT_NEAR(vh.vertices()[1].position.x, 50.0f, 1e-4f);
      EXPECT_NEAR(vh.vertices()[1].uv0.x, 1.0f, 1e-5f);
    }
  }
}

TEST_F(ImageExTest, ASquareCutKeepsTheSquareTheAnchorNames) {
  ImageEx* image = NewImage(100, 100);
  // The square's side is the region's shorter one, 100 pixels, or 0.25 of the texture. Centred,
  // the spare 100 pixels are split into 50 on either side, so u runs from 50 / 400 = 0.125 to 150
  // / 400 = 0.375.
  image->SetSprite(NewSprite(400, 400, engine::Rect(0, 0, 200, 100)));
  image->SetShapeType(ImageEx::ShapeType::Square);
  image->SetShapeAnchorsType(ImageEx::ShapeAnchors::Left);
  ExpectUV(image->ShapeUV(), Vector4(0, 0, 0.25f, 0.25f), "left: the left 100 x 100");
  image->SetShapeAnchorsType(ImageEx::ShapeAnchors::Center);
  ExpectUV(image->ShapeUV(), Vector4(0.125f, 0, 0.375f, 0.25f), "centre: the middle 100 x 100");
  // The mesh must carry the same cut as ShapeUV. Vertex 0 is the lower left corner and vertex 2
  // the upper right. The positions still span the full control, since the cut changes which part
  // of the picture is shown and not the size drawn.
  const engine::VertexHelper vh = Mesh(image);
  ASSERT_EQ(vh.currentVertCount(), 4);
  EXPECT_EQ(vh.vertices()[0].uv0, Vector2(0.125f, 0.0f));
  EXPECT_EQ(vh.vertices()[2].uv0, Vector2(0.375f, 0.25f));
  EXPECT_EQ(vh.vertices()[0].position, Vector3(-50, -50, 0));

  // A tall region keeps its top for a top anchor.
  image->SetSprite(NewSprite(400, 400, engine::Rect(0, 0, 100, 200)));
  // The 100 spare pixels are taken off the bottom, so v starts at 100 / 400 = 0.25 and ends at the
  // region's own top, 200 / 400 = 0.5.
  image->SetShapeAnchorsType(ImageEx::ShapeAnchors::Top);
  ExpectUV(image->ShapeUV(), Vector4(0, 0.25f, 0.25f, 0.5f), "top");
}

TEST_F(ImageExTest, TheHorizontalRectangleCutTrimsANarrowerControlOnly) {
  ImageEx* image = NewImage(100, 100);
  image->SetSprite(NewSprite(400, 400, engine::Rect(0, 0, 200, 100)));
  image->SetShapeType(ImageEx::ShapeType::Rectangle);
  // Fitted to the control's height of 100, the 200 x 100 picture would be 200 wide, twice the
  // control. Half the width is trimmed, 50 pixels from each side, as no anchor has been set yet
  // and the cut is centred by default.
  image->SetCutMode(ImageEx::CutMode::Horizontal);
  ExpectUV(image->ShapeUV(), Vector4(0.125f, 0, 0.375f, 0.25f), "half the height-fitted width");
  image->SetShapeAnchorsType(ImageEx::ShapeAnchors::Left);
  ExpectUV(image->ShapeUV(), Vector4(0, 0, 0.25f, 0.25f), "left");
  // At 400 x 100 the control is wider than the 200 the picture takes at that height, so there is
  // nothing to trim. The whole region shows, and the left anchor set above makes no difference.
  image->rectTransform()->SetSizeDelta(Vector2(400, 100));
  ExpectUV(image->ShapeUV(), Vector4(0, 0, 0.5f, 0.25f), "wider: k = 0");
}

TEST_F(ImageExTest, AZoomOfOneHalfShowsTheMiddleHalfOrTheTopLeftQuarter) {
  ImageEx* image = NewImage(100, 100);
  image->SetSprite(NewSprite(100, 100, engine::Rect(0, 0, 100, 100)));
  image->SetShapeType(ImageEx::ShapeType::Square);
  // The scale is the share of the picture that stays visible, so 0.5 enlarges it. The window is
  // half as wide and half as high, and the default centre anchor leaves a quarter on every side.
  image->SetShapeScale(0.5f);
  ExpectUV(image->ShapeUV(), Vector4(0.25f, 0.25f, 0.75f, 0.75f), "centre");
  image->SetShapeAnchorsType(ImageEx::ShapeAnchors::TopLeft);
  ExpectUV(image->ShapeUV(), Vector4(0, 0.5f, 0.5f, 1), "top left");
  // The offset is counted in window sizes and added to the anchored position. With a window of
  // 0.5, the offset 0.5 moves u by 0.25 and -1 moves v by -0.5, taking (0, 0.5) to (0.25, 0).
  image->SetShapeAnchorsOffSet(Vector2(0.5f, -1.0f));
  ExpectUV(image->ShapeUV(), Vector4(0.25f, 0, 0.75f, 0.5f), "shifted by its own size");
}

// A missing sprite is a valid state: the UVs come back as zeros and the image still draws its four
// corners, even with a shape cut selected.
TEST_F(ImageExTest, WithoutASpriteTheCutsLeaveTheUVsAlone) {
  ImageEx* image = NewImage(100, 100);
  image->SetShapeType(ImageEx::ShapeType::Rectangle);
  ExpectUV(image->ShapeUV(), Vector4(), "all zeros");
  EXPECT_EQ(Mesh(image).currentVertCount(), 4) << "the plain rectangle";
}

TEST_F(ImageExTest, TheLineCutSplitsCrossedTrianglesWithCrossingsOfTheirOwn) {
  // The horizontal line v = 0.5 (angle 0).
  struct Case {
    const char* name;
    std::vector<Vector2> uvs;
    int triangles, newUVs;
  };
  // In the first case the line crosses two edges, at (0, 0.5) and (0.5, 0.5), leaving a triangle
  // and a quad, three triangles in all. In the second it enters at the vertex (1, 0.5) and leaves
  // at (0, 0.5), so one new point and two triangles are enough. A line that merely touches a
  // vertex splits nothing.
  const std::vector<Case> cases = {
      {"crossed twice", {{0, 0}, {1, 0}, {0, 1}}, 3, 2},
      {"through a vertex", {{1, 0.5f}, {0, 0}, {0, 1}}, 2, 1},
      {"touching a vertex", {{0, 0.5f}, {0, 1}, {1, 1}}, 1, 0},
      {"missed", {{0, 0.6f}, {0, 1}, {1, 1}}, 1, 0},
  };
  for (const Case& c : cases) {
    // The cut edits both lists in place, so it works on a copy of the constant case. The
    // difference in size from the three starting points is then the number of crossings added.
    std::vector<Vector2> uvs = c.uvs;
    std::vector<std::uint16_t> tris = {0, 1, 2};
    ImageEx::NewLineCut(uvs, tris, Vector2(0, 0.5f), 0.0f);
    EXPECT_EQ(static_cast<int>(tris.size()) / 3, c.triangles) << c.name;
    EXPECT_EQ(static_cast<int>(uvs.size()) - 3, c.newUVs) << c.name;
    // Counts alone would accept pieces that still straddle the line, so the v range of every
    // resulting triangle is checked too. There is no tolerance, so a crossing has to land on
    // exactly 0.5.
    for (size_t t = 0; t < tris.size(); t += 3) {
      // Every piece lies on one side of the line.
      float lo = 1e9f, hi = -1e9f;
      for (size_t k = 0; k < 3; ++k) {
        lo = std::min(lo, uvs[tris[t + k]].y);
        hi = std::max(hi, uvs[tris[t + k]].y);
      }
      EXPECT_TRUE(hi <= 0.5f || lo >= 0.5f) << c.name;
    }
  }
  // Neighbours share no crossing: both halves of a quad add two each, the diagonal's twice over.
  std::vector<Vector2> uvs = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  std::vector<std::uint16_t> tris = {0, 1, 2, 2, 3, 0};
  ImageEx::NewLineCut(uvs, tris, Vector2(0, 0.5f), 0.0f);
  EXPECT_EQ(uvs.size(), 4u + 4u);
  // Both triangles of the quad are crossed twice and become three each: 2 * 3 triangles * 3
  // indices = 18.
  EXPECT_EQ(tris.size(), 18u);
}

TEST_F(ImageExTest, PointsOnAnEdgeHitAndDegenerateTrianglesNever) {
  const Vector2 a(0, 0), b(1, 0), c(0, 1);
  EXPECT_TRUE(ImageEx::IsPointInTriangle(a, b, c, Vector2(0.25f, 0.25f)));
  EXPECT_TRUE(ImageEx::IsPointInTriangle(a, b, c, Vector2(0.5f, 0)));
  EXPECT_TRUE(ImageEx::IsPointInTriangle(a, b, c, Vector2(0, 0)));
  // The long edge is x + y = 1, and 0.6 + 0.6 = 1.2 lies beyond it.
  EXPECT_FALSE(ImageEx::IsPointInTriangle(a, b, c, Vector2(0.6f, 0.6f)));
  // The point lies on the segment from a to c, so an edge test by itself would accept it. It is
  // refused because the triangle has no area.
  EXPECT_FALSE(ImageEx::IsPointInTriangle(a, a, c, Vector2(0, 0.5f))) << "two corners in one";
  // The point tested is itself a corner, so only the area rule can refuse it. The cross product of
  // the two sides from a is 1 * 0.0009 - 0 * 2 = 0.0009, twice the area.
  EXPECT_FALSE(ImageEx::IsPointInTriangle(a, Vector2(1, 0), Vector2(2, 0.0009f), Vector2(1, 0)))
      << "an area below the threshold";
  EXPECT_FALSE(ImageEx::IsPointInTriangle(a, Vector2(1, 0), Vector2(2, 0), Vector2(1, 0))) << "collinear";
}

TEST_F(ImageExTest, ASlicedPolygonSpriteIsCutAlongItsFourSliceLinesAndCanDropItsMiddle) {
  ImageEx* image = NewImage(300, 300);
  // The border takes 25 of the sprite's 100 pixels on every side, which puts the slice lines at
  // 0.25 and 0.75 in both UV directions.
  image->SetSprite(NewSprite(100, 100, engine::Rect(0, 0, 100, 100), Vector4(25, 25, 25, 25)));
  // The polygon mesh needs a sprite name as well as the two switches below; with an empty name the
  // image falls back to its ordinary mesh.
  image->SetSpriteNameProperty("sliced");
  image->SetType(engine::Image::Type::Sliced);
  image->SetUsePolyMesh(true);
  image->SetUsePolyRaycastTarget(true);
  const engine::VertexHelper full = Mesh(image);
  // The quad's two triangles, cut by four lines: every cell of the nine is covered.
  const auto cellOf = [](const Vector3& p) {
    const int col = p.x < -125.0f + 1e-3f ? 0 : (p.x > 125.0f - 1e-3f ? 2 : 1);
    const int row = p.y < -125.0f + 1e-3f ? 0 : (p.y > 125.0f - 1e-3f ? 2 : 1);
    return col + 3 * row;
  };
  auto cells = [&cellOf](const engine::VertexHelper& vh) {
    std::vector<int> count(9, 0);
    const auto& v = vh.vertices();
    const auto& i = vh.indices();
    // A triangle is assigned to a cell by its centroid. Its corners may lie right on a slice line
    // and belong to two cells, whereas the centroid of a piece cut along those lines falls inside
    // one.
    for (size_t t = 0; t + 2 < i.size(); t += 3) {
      const Vector3 c = (v[static_cast<size_t>(i[t])].position + v[static_cast<size_t>(i[t + 1])].position +
                         v[static_cast<size_t>(i[t + 2])].position) /
                        3.0f;
      ++count[static_cast<size_t>(cellOf(c))];
    }
    return count;
  };
  for (int n : cells(full)) EXPECT_GT(n, 0);
  EXPECT_GT(full.currentVertCount(), 4);
  // The image keeps one outline point for each mesh vertex, the crossings added by the cuts
  // included.
  EXPECT_EQ(image->polyMeshVertices().size(), static_cast<size_t>(full.currentVertCount()));
  // Corners at the border positions: the UV (0.25, 0.25) sits 25 units in from the corner.
  bool foundBorderCorner = false;
  // The vertex is searched for by its UV, so the check does not depend on the order in which the
  // cuts append their points. A sliced border keeps its size: -150 + 25 = -125. Plain stretching
  // would put the same UV at -150 + 0.25 * 300 = -75.
  for (const auto& v : full.vertices()) {
    if (std::fabs(v.uv0.x - 0.25f) < 1e-5f && std::fabs(v.uv0.y - 0.25f) < 1e-5f) {
      foundBorderCorner = true;
      EXPECT_NEAR(v.position.x, -125.0f, 1e-3f);
      EXPECT_NEAR(v.position.y, -125.0f, 1e-3f);
    }
  }
  EXPECT_TRUE(foundBorderCorner);

  // Without the centre: triangles whose first vertex lies in the middle cell
  // go. A fan round the sprite's centre keeps that vertex first in every
  // piece that holds it, so the whole middle cell goes.
  engine::Sprite* fan = NewSprite(100, 100, engine::Rect(0, 0, 100, 100), Vector4(25, 25, 25, 25));
  // The points are in the sprite's pixels. Point 4 is the centre and comes first in all four
  // triangles, the order on which dropping the middle cell relies.
  ASSERT_TRUE(fan->OverrideGeometry({{0, 0}, {100, 0}, {100, 100}, {0, 100}, {50, 50}},
                                    {4, 0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0}));
  image->SetSprite(fan);
  // The fan must fill all nine cells while the centre is still on; otherwise an empty middle cell
  // later would prove nothing.
  for (int n : cells(Mesh(image))) EXPECT_GT(n, 0);
  image->SetFillCenter(false);
  const std::vector<int> hollow = cells(Mesh(image));
  EXPECT_EQ(hollow[4], 0) << "the middle cell is dropped";
  for (int cell : {0, 2, 6, 8}) EXPECT_GT(hollow[static_cast<size_t>(cell)], 0) << "corner " << cell;
}

TEST_F(ImageExTest, APolygonMeshFollowsTheSpritesOutlineAndOtherMeshesForgetIt) {
  ImageEx* image = NewImage(100, 100);
  engine::Sprite* sprite = NewSprite(100, 100, engine::Rect(0, 0, 100, 100));
  // Half of the sprite's rectangle: the lower left, lower right and upper left corners, without
  // the upper right one.
  ASSERT_TRUE(sprite->OverrideGeometry({{0, 0}, {100, 0}, {0, 100}}, {0, 2, 1}));
  image->SetSprite(sprite);
  image->SetUsePolyMesh(true);
  image->SetUsePolyRaycastTarget(true);
  EXPECT_EQ(Mesh(image).currentVertCount(), 4) << "no sprite name: not a polygon mesh";
  image->SetSpriteNameProperty("tri");
  const engine::VertexHelper vh = Mesh(image);
  ASSERT_EQ(vh.currentVertCount(), 3);
  // The sprite's point (100, 0) is its lower right corner, which lands at (50, -50) once the pivot
  // is in the middle of a 100 x 100 control.
  EXPECT_EQ(vh.vertices()[1].position, Vector3(50, -50, 0));
  ASSERT_EQ(image->polyMeshVertices().size(), 3u);
  // An image flagged this way is not drawn as a polygon mesh. The next mesh pass must also empty
  // the kept outline, or hit tests would go on using the shape of an earlier picture.
  image->m_IsUrl = true;
  Mesh(image);
  EXPECT_TRUE(image->polyMeshVertices().empty());
}

TEST_F(ImageExTest, ThePolygonHitTestUsesTheOutlineOfTheLastPolygonMesh) {
  // An overlay canvas-less image centred on the screen's origin: screen points are local points.
  ImageEx* image = NewImage(100, 100);
  engine::Sprite* sprite = NewSprite(100, 100, engine::Rect(0, 0, 100, 100));
  ASSERT_TRUE(sprite->OverrideGeometry({{0, 0}, {100, 0}, {0, 100}}, {0, 2, 1}));
  image->SetSprite(sprite);
  image->SetSpriteNameProperty("tri");
  image->SetUsePolyMesh(true);
  image->SetUsePolyRaycastTarget(true);
  // The hit test reads the outline stored by the last mesh pass, so a pass has to run before the
  // first query. Here the outline has corners (-50, -50), (50, -50) and (-50, 50), and its
  // diagonal is the line x + y = 0.
  Mesh(image);
  EXPECT_TRUE(image->IsRaycastLocationValid(Vector2(-40, -40), nullptr));
  EXPECT_TRUE(image->IsRaycastLocationValid(Vector2(0, 0), nullptr)) << "on the diagonal edge";
  EXPECT_FALSE(image->IsRaycastLocationValid(Vector2(40, 40), nullptr)) << "inside the rectangle, outside the outline";
  image->SetUsePolyMesh(false);
  // The mesh is filled again after the switch so that the stored outline is dropped. The point
  // (40, 40), refused above, is then accepted by the rectangle.
  Mesh(image);
  EXPECT_TRUE(image->IsRaycastLocationValid(Vector2(40, 40), nullptr)) << "nothing kept: the image's own test";
}

TEST_F(ImageExTest, TheAnimationControllerShowsTheNameItsIndexPicks) {
  std::vector<std::string> shown;
  // The callback records each requested name instead of loading a sprite. It is a shared static
  // that captures the local list by reference, so it has to be cleared before the test returns.
  SpriteSetterHelper::onSetSpriteName = [&shown](ISpriteSetter*, const std::string& name) { shown.push_back(name); };
  ImageEx* image = NewImage(10, 10);
  auto* go = image->gameObject();
  // The object is inactive while the controller is added, so its start-up waits until the list and
  // index are filled in. Activating it then shows entry 1, "b".
  go->SetActive(false);
  auto* controller = go->AddComponent<ImageExAnimationController>();
  controller->imgList = {"a", "b", "c"};
  controller->curIndex = 1;
  go->SetActive(true);
  EXPECT_EQ(shown, std::vector<std::string>{"b"}) << "its scene index at creation";
  controller->imgIndex = 2;
  Step();
  // Index 7 is past the three names, so no name is sent, yet curIndex still takes the value. The
  // second step shows that nothing follows a frame later either.
  controller->imgIndex = 7;
  Step();
  Step();
  EXPECT_EQ(shown, (std::vector<std::string>{"b", "c"})) << "outside the list: nothing";
  EXPECT_EQ(controller->curIndex, 7);
  SpriteSetterHelper::onSetSpriteName = nullptr;
}

TEST_F(ImageExTest, UnderMasksTheImageTakesAStencilVariantUnlessAMaskIsCached) {
  engine::GameObject* root = engine::GameObject::Create("Canvas", nullptr, std::make_unique<engine::RectTransform>(), true);
  root->AddComponent<engine::Canvas>();
  auto* outer = engine::GameObject::Create("Outer", root->transform(), std::make_unique<engine::RectTransform>(), true);
  outer->AddComponent<engine::Mask>();
  ImageEx* image = NewImage(10, 10);
  image->transform()->SetParent(outer->transform(), false);
  engine::Material* base = image->material();
  // With one mask above it the image draws where the stencil equals 1: the reference and the read
  // mask are both (1 << 1) - 1. The write mask of 0 leaves the stencil as the mask wrote it.
  engine::Material* one = image->GetModifiedMaterial(base);
  ASSERT_NE(one, base);
  EXPECT_EQ(one->GetFloat("_Stencil"), 1.0f);
  EXPECT_EQ(one->GetFloat("_StencilComp"), 3.0f) << "equal";
  EXPECT_EQ(one->GetFloat("_StencilReadMask"), 1.0f);
  EXPECT_EQ(one->GetFloat("_StencilWriteMask"), 0.0f);
  EXPECT_EQ(engine::StencilMaterial::ReferenceCount(one), 1);

  auto* inner = engine::GameObject::Create("Inner", outer->transform(), std::make_unique<engine::RectTransform>(), true);
  inner->AddComponent<engine::Mask>();
  image->transform()->SetParent(inner->transform(), false);
  // Two nested masks set two bits, so the reference becomes (1 << 2) - 1 = 3. Asking for the new
  // variant also gives up the image's hold on the old one, which would otherwise keep a count for
  // good.
  engine::Material* two = image->GetModifiedMaterial(base);
  EXPECT_EQ(two->GetFloat("_Stencil"), 3.0f);
  EXPECT_EQ(engine::StencilMaterial::ReferenceCount(one), 0) << "the earlier variant was released";

  auto* cached = engine::GameObject::Create("Cached")->AddComponent<engine::Mask>();
  cached->SetEnabled(false);
  image->SetCachedMask(cached);
  EXPECT_EQ(image->GetModifiedMaterial(base), base) << "a cached mask counts even when disabled";
  // The cache is cleared first, so that the maskable switch is the one reason the base material
  // comes back.
  image->SetCachedMask(nullptr);
  image->maskable = false;
  EXPECT_EQ(image->GetModifiedMaterial(base), base);
  // Whatever path the image took before, its hold on the two-mask variant must be gone once it is
  // destroyed.
  engine::Object::DestroyImmediate(image->gameObject());
  EXPECT_EQ(engine::StencilMaterial::ReferenceCount(two), 0);
}

TEST_F(ImageExTest, AFillJumpRunsOverItsTimeWithAPulseAndASecondStartsWhereTheFirstGot) {
  ImageEx* image = NewImage(100, 100);
  image->JumpVal(0.8f, 1.0f, 1.2f);
  EXPECT_EQ(image->jump().jumpTaskID, 0) << "not a filled image: ignored";
  image->SetType(engine::Image::Type::Filled);
  image->SetFillAmount(0.2f);
  image->JumpVal(0.8f, 1.0f, 1.2f);
  EXPECT_NE(image->jump().jumpTaskID, 0);
  // The id is copied because the next jump replaces the stored one, and the test later has to ask
  // whether this first tween was stopped.
  const int tween = image->jump().jumpTweenID;
  EXPECT_TRUE(engine::TweenHandle(tween).IsRunning());
  // Each step of 0.1 s moves the fill by 0.6 * 0.1 = 0.06. The expected value is 0.2 + 0.24 =
  // 0.44, and the tolerance is just over one step, so the jump may be a frame ahead or behind.
  Step(5, 0.1f);
  EXPECT_NEAR(image->fillAmount(), 0.2f + 0.6f * 0.4f, 0.061f);
  EXPECT_GT(image->transform()->LocalScale().x, 1.0f) << "pulsing";
  const float reached = image->fillAmount();
  // A new jump first ends the running one: the scale snaps back to one and the old tween stops.
  // Without that, a pulse cut off halfway would leave the image enlarged. The fill goes on from
  // the value reached, not from 0.8 or 0.2.
  image->JumpVal(0.4f, 1.0f, 1.0f);
  EXPECT_EQ(image->transform()->LocalScale(), Vector3::One());
  EXPECT_FALSE(engine::TweenHandle(tween).IsRunning());
  EXPECT_FLOAT_EQ(image->jump().m_currVal, reached);
  // Twelve steps make 1.2 s, more than the jump's one second, so the fill has settled exactly on
  // its target and the task id is back to 0.
  Step(12, 0.1f);
  EXPECT_FLOAT_EQ(image->fillAmount(), 0.4f);
  EXPECT_EQ(image->jump().jumpTaskID, 0);

  image->JumpVal(0.9f, 0.0f, 1.0f);
  EXPECT_FLOAT_EQ(image->fillAmount(), 0.9f) << "no time: at once";
  EXPECT_EQ(image->jump().jumpTaskID, 0);
}

TEST_F(ImageExTest, AFullJumpReachesItsTargetInOneSecondAndPulsesTwice) {
  ImageEx* image = NewImage(100, 100);
  image->SetType(engine::Image::Type::Filled);
  image->SetFillAmount(0.2f);
  image->JumpVal(0.8f, 1.0f, 1.2f);
  float peak = 0.0f;
  // The scale is sampled after every frame, so one of the eleven has to land on the full 1.2 for
  // the peak check to hold.
  for (int i = 0; i < 11; ++i) {
    Step(1, 0.1f);
    peak = std::max(peak, image->transform()->LocalScale().x);
  }
  EXPECT_FLOAT_EQ(image->fillAmount(), 0.8f);
  EXPECT_NEAR(peak, 1.2f, 1e-4f);
  EXPECT_EQ(image->transform()->LocalScale(), Vector3::One()) << "back after the ping-pong";
  image->ClearJump();
  engine::Object::DestroyImmediate(image->gameObject());
}

TEST_F(ImageExTest, APolygonClickImageWithoutCameraOrColliderNeverTakesAClick) {
  engine::GameObject* go =
      engine::GameObject::Create("Area", nullptr, std::make_unique<engine::RectTransform>(), true);
  auto* click = go->AddComponent<ImagePolygonClick>();
  EXPECT_FALSE(click->IsRaycastLocationValid(Vector2(0, 0), nullptr));
  auto* collider = engine::GameObject::Create("Collider")->AddComponent<engine::PolygonCollider2D>();
  collider->points = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  click->AreaPolygon = collider;
  // The collider is now assigned but the camera passed in is still null. The point (0, 0) lies
  // inside the square, so the refusal comes from the missing camera and not from the shape.
  EXPECT_FALSE(click->IsRaycastLocationValid(Vector2(0, 0), nullptr));
  engine::VertexHelper vh;
  click->PopulateMesh(vh);
  EXPECT_EQ(vh.currentVertCount(), 0) << "draws nothing";
  // A degenerate outline never takes a hit.
  collider->points = {{0, 0}, {1, 1}, {2, 2}};
  // The three points lie on one line and enclose no area, so even (1, 1), one of the points
  // themselves, is not a hit.
  EXPECT_FALSE(collider->OverlapPoint(Vector2(1, 1)));
  collider->points = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  EXPECT_TRUE(collider->OverlapPoint(Vector2(0.5f, 0.5f)));
  EXPECT_FALSE(collider->OverlapPoint(Vector2(1.5f, 0.5f)));
}

}  // namespace
