// Lines and trails drawn by UI graphics: straight and curved quads, group
// states and their drawing order, and the trail baked into a canvas.
#include "ui/UILine.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/CoreFixture.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/Texture2D.h"
#include "engine/Transform.h"
#include "engine/render/CameraRendering.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/StencilMaterial.h"
#include "engine/ui/UiTestUtil.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VertexHelper.h"
#include "ui/UITrail.h"

namespace {

using namespace Lumora::GameFramework;
using engine::Vector2;
using engine::Vector3;

// Checks the geometry, colours and materials that line and trail graphics hand to a canvas. Line
// tests mostly skip the canvas: they call DrawLine or PopulateMesh on a fresh VertexHelper and
// compare vertices, four per straight piece. Group tests change group states first, since these
// decide which lines PopulateMesh emits and in what order. Trail tests need a real camera, canvas
// and frames, because the trail is baked in one step and converted in a later one.
class UILineTest : public testing_support::CoreTest {
 protected:
  // The object is created with a RectTransform and already active, but start-up work such as the
  // group name checks waits for the first Step.
  UILine* NewLine() {
    engine::GameObject* go =
        engine::GameObject::Create("Line", nullptr, std::make_unique<engine::RectTransform>(), true);
    return go->AddComponent<UILine>();
  }
  static UILine::LineData Straight(Vector2 a, Vector2 b) {
    UILine::LineData line;
    line.m_points[0] = a;
    line.m_points[1] = b;
    return line;
  }
  // Every call starts from an empty helper, so the result holds one complete population and vertex
  // counts can be compared directly.
  static std::vector<engine::UIVertex> Build(UILine* line) {
    engine::VertexHelper vh;
    line->PopulateMesh(vh);
    return vh.vertices();
  }
};

TEST_F(UILineTest, StraightLineIsOneQuadSpanningTheTexture) {
  engine::VertexHelper vh;
  UILine::LineData line = Straight(Vector2(0, 0), Vector2(10, 0));
  UILine::DrawLine(vh, line, 1.0f, engine::Color32(255, 255, 255, 255));
  ASSERT_EQ(vh.currentVertCount(), 4);
  // The width argument is the distance to each side, so 1.0 gives a quad 2 units across. The
  // corners run start below, start above, end above, end below; the curve checks depend on this
  // order.
  const Vector3 pos[] = {{0, -1, 0}, {0, 1, 0}, {10, 1, 0}, {10, -1, 0}};
  // The texture's v runs from 1 at the start to 0 at the end, while u crosses the width.
  const Vector2 uv[] = {{1, 1}, {0, 1}, {0, 0}, {1, 0}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(vh.vertices()[i].position, pos[i]) << i;
    EXPECT_EQ(vh.vertices()[i].uv0, uv[i]) << i;
  }
  EXPECT_EQ(vh.indices(), (std::vector<int>{0, 1, 2, 2, 3, 0}));

  engine::VertexHelper point;
  // Equal end points give no direction to widen along. The quad is still emitted, with its four
  // corners on the point, so the vertex count stays predictable.
  UILine::LineData zero = Straight(Vector2(3, 4), Vector2(3, 4));
  UILine::DrawLine(point, zero, 1.0f, engine::Color32(255, 255, 255, 255));
  ASSERT_EQ(point.currentVertCount(), 4);
  for (const auto& v : point.vertices()) EXPECT_EQ(v.position, Vector3(3, 4, 0));
}

TEST_F(UILineTest, CurveSamplesAreCachedAndTwoSamplesDrawOneStraightQuad) {
  UILine::LineData curve = Straight(Vector2(0, 0), Vector2(10, 0));
  curve.m_isCurve = true;
  curve.m_tangents[0] = Vector2(0, 10);
  curve.m_tangents[1] = Vector2(10, 10);
  // Two samples are just the end points, t = 0 and t = 1, so the tangents have no influence and
  // the result equals the straight line.
  curve.m_curvePointNub = 2;
  engine::VertexHelper vh;
  UILine::DrawLine(vh, curve, 1.0f, engine::Color32(1, 2, 3, 4));
  ASSERT_EQ(vh.currentVertCount(), 4);
  EXPECT_EQ(vh.vertices()[0].position, Vector3(0, -1, 0));
  EXPECT_EQ(vh.vertices()[2].position, Vector3(10, 1, 0));

  // Changing the count from 2 to 8 is what makes DrawLine sample again, as the cached list no
  // longer has the requested size.
  curve.m_curvePointNub = 8;
  engine::VertexHelper eight;
  UILine::DrawLine(eight, curve, 1.0f, engine::Color32(1, 2, 3, 4));
  // Eight samples bound seven pieces, and with four vertices each that makes 28.
  EXPECT_EQ(eight.currentVertCount(), 7 * 4);
  ASSERT_EQ(curve.m_tempList.size(), 8u);
  // The middle of the symmetric curve: (5, 7.5) at t = 0.5 lies between samples 3 and 4.
  EXPECT_NEAR(curve.m_tempList[3].y, curve.m_tempList[4].y, 1e-4f);
  // Neighbouring quads share their edge.
  EXPECT_EQ(eight.vertices()[2].position, eight.vertices()[5].position);
  EXPECT_EQ(eight.vertices()[3].position, eight.vertices()[4].position);
  // Cached: a changed control point is not seen while the count matches.
  curve.m_tangents[0] = Vector2(0, -50);
  engine::VertexHelper again;
  UILine::DrawLine(again, curve, 1.0f, engine::Color32(1, 2, 3, 4));
  // DrawLine keeps its samples in the LineData it receives by reference. Code that moves a point
  // or tangent at run time must therefore also cause a resample, or the old shape is drawn.
  EXPECT_EQ(again.vertices(), eight.vertices());
}

TEST_F(UILineTest, GroupsDecideWhatIsDrawnAndHighlightedLinesComeLast) {
  UILine* line = NewLine();
  line->m_colorHL = engine::Color(1, 0, 0, 1);
  line->m_colorG = engine::Color(0, 0, 1, 1);
  line->m_lineList = {Straight(Vector2(0, 0), Vector2(10, 0)), Straight(Vector2(0, 5), Vector2(10, 5))};
  line->m_groupList.resize(5);
  line->m_groupList[0].m_name = "a";
  line->m_groupList[0].m_ids = {0};
  line->m_groupList[1].m_name = "b";
  line->m_groupList[1].m_ids = {0, 1, 99};  // 99 names no line
  line->m_groupList[2].m_name = "";
  line->m_groupList[3].m_name = "a";
  line->m_groupList[4].m_name = "c";
  line->m_groupList[4].m_ids = {1};
  Step();  // start-up
  // The two messages report a group without a name and a repeated group name. Both are logged at
  // start-up and the groups stay in the list.
  EXPECT_TRUE(m_log.Contains("---组未命名"));
  EXPECT_TRUE(m_log.Contains("---组命名重复"));
  // Nothing is drawn until a group has been given a visible state.
  EXPECT_TRUE(Build(line).empty());

  // Line 0 in a highlighted and a grey group: drawn once, highlighted, after line 1 (grey).
  line->InitLineGroupState({"a"}, {"b"});
  auto verts = Build(line);
  ASSERT_EQ(verts.size(), 8u);
  EXPECT_EQ(verts[0].color, engine::Color32(0, 0, 255, 255));
  EXPECT_EQ(verts[0].position.y, 4.0f);
  EXPECT_EQ(verts[4].color, engine::Color32(255, 0, 0, 255));
  EXPECT_EQ(verts[4].position.y, -1.0f);

  // A name in both lists ends grey; groups in neither disappear.
  line->InitLineGroupState({"c"}, {"c"});
  // The grey list is applied after the highlight list, so the later state wins for a name found in
  // both.
  EXPECT_EQ(line->m_groupList[4].m_state, UILine::ShowState::Grey);
  EXPECT_EQ(line->m_groupList[0].m_state, UILine::ShowState::NotActive);
  EXPECT_EQ(line->m_lineList[0].State(), UILine::ShowState::NotActive);
  verts = Build(line);
  ASSERT_EQ(verts.size(), 4u);
  EXPECT_EQ(verts[0].color, engine::Color32(0, 0, 255, 255));

  // Unknown names are ignored; the integer form works.
  line->SetLineGroupState("nope", 0);
  line->SetLineGroupState("c", 2);
  EXPECT_TRUE(Build(line).empty());
  EXPECT_EQ(line->m_lineList[1].m_gCounter, 0);
}

TEST_F(UILineTest, TextureFallsBackToWhite) {
  UILine* line = NewLine();
  EXPECT_EQ(line->mainTexture(), engine::Texture2D::whiteTexture());
  auto* texture = engine::Texture2D::Create(2, 2);
  line->SetTexture(texture);
  EXPECT_EQ(line->mainTexture(), texture);
}

TEST_F(UILineTest, TrailNeverTakesHitsAndBakesIntoTheGraphicsLocalSpace) {
  // A world-space canvas seen by its camera.
  auto* camGo = engine::GameObject::Create("Camera");
  camGo->transform()->SetPosition(Vector3(0, 0, -10));
  auto* camera = camGo->AddComponent<engine::Camera>();
  engine::GameObject* canvasGo =
      engine::GameObject::Create("Canvas", nullptr, std::make_unique<engine::RectTransform>(), true);
  auto* canvas = canvasGo->AddComponent<engine::Canvas>();
  canvas->SetRenderMode(engine::RenderMode::WorldSpace);
  canvas->SetWorldCamera(camera);
  engine::GameObject* go =
      engine::GameObject::Create("Trail", canvasGo->transform(), std::make_unique<engine::RectTransform>(), true);
  go->transform()->SetPosition(Vector3(5, 0, 0));
  auto* trail = go->AddComponent<engine::TrailRenderer>();
  // With emission off, the trail consists of just the two points added below, and moving the
  // object cannot add others.
  trail->SetEmitting(false);
  trail->SetStartWidth(2.0f);
  trail->SetEndWidth(2.0f);
  auto* ui = go->AddComponent<UITrail>();
  // The flag is false from the start and setting it has no effect, so a trail cannot block input
  // to graphics behind it.
  EXPECT_FALSE(ui->raycastTarget());
  ui->SetRaycastTarget(true);
  EXPECT_FALSE(ui->raycastTarget());
  ASSERT_NE(ui->mesh(), nullptr);
  EXPECT_TRUE(ui->mesh()->isDynamic());

  trail->AddPosition(Vector3(5, 0, 0));
  trail->AddPosition(Vector3(15, 0, 0));
  Step();  // the camera bakes at the end of the frame
  Step();  // the canvases convert before they render
  // What the canvas draws: world (5, ±1, 0) and (15, ±1, 0) seen from the graphic at x = 5.
  const auto& verts = ui->canvasRenderer()->vertices();
  ASSERT_EQ(verts.size(), 4u);
  // World x = 5 minus the graphic's x = 5 gives 0, and 15 - 5 gives 10. Which side comes first is
  // left open, so y is compared by magnitude and by opposite signs.
  EXPECT_NEAR(verts[0].position.x, 0.0f, 1e-4f);
  EXPECT_NEAR(verts[2].position.x, 10.0f, 1e-4f);
  EXPECT_NEAR(std::abs(verts[0].position.y), 1.0f, 1e-4f);
  EXPECT_NEAR(verts[0].position.y, -verts[1].position.y, 1e-4f);
  // The mesh itself holds the newest bake, in world space, until the next conversion.
  EXPECT_NEAR(ui->mesh()->vertices()[0].x, 5.0f, 1e-4f);
}

TEST_F(UILineTest, InsideAMaskLinesAndTrailsDrawWithTheStencilVariantAndGiveItBack) {
  auto parts = ui_test::NewCanvas("Canvas");
  auto* maskRect = ui_test::NewRect("Mask", parts.rect, Vector2(200, 200), Vector2(0, 0));
  maskRect->gameObject()->AddComponent<engine::Image>();
  maskRect->gameObject()->AddComponent<engine::Mask>();
  auto* lineRect = ui_test::NewRect("Line", maskRect, Vector2(100, 100), Vector2(0, 0));
  auto* line = lineRect->gameObject()->AddComponent<UILine>();
  auto* trailRect = ui_test::NewRect("Trail", maskRect, Vector2(100, 100), Vector2(0, 0));
  auto* trailMaterial = engine::Material::Create("Trail", nullptr);
  auto* renderer = trailRect->gameObject()->AddComponent<engine::TrailRenderer>();
  renderer->SetSharedMaterial(trailMaterial);
  auto* trail = trailRect->gameObject()->AddComponent<UITrail>();

  engine::Material* lineVariant = line->GetModifiedMaterial(line->material());
  ASSERT_NE(lineVariant, line->material());
  // The graphic remembers the variant it obtained, since it has to hand back that same one later.
  EXPECT_EQ(line->maskMaterial(), lineVariant);
  // The trail's base is its renderer's material, whatever it is handed.
  engine::Material* trailVariant = trail->GetModifiedMaterial(line->material());
  // Add returns the shared variant for equal arguments, so pointer equality shows which base and
  // stencil settings the trail used. The reference value 1 belongs to the single enclosing mask.
  EXPECT_EQ(trailVariant, engine::StencilMaterial::Add(trailMaterial, 1, engine::StencilOp::Keep,
                                                       engine::CompareFunction::Equal, engine::kColorWriteMaskAll, 1, 0));
  // The Add call in the check took a reference of its own; returning it leaves the one held by the
  // trail.
  engine::StencilMaterial::Remove(trailVariant);
  EXPECT_EQ(engine::StencilMaterial::ReferenceCount(trailVariant), 1);

  line->maskable = false;
  EXPECT_EQ(line->GetModifiedMaterial(line->material()), line->material());
  EXPECT_EQ(engine::StencilMaterial::ReferenceCount(lineVariant), 0) << "unmasked, the variant is given back";
  trail->SetEnabled(false);
  // Disabling the trail releases its reference. This comes before the base material is destroyed,
  // so no variant outlives its base.
  EXPECT_EQ(engine::StencilMaterial::ReferenceCount(trailVariant), 0);
  engine::Object::DestroyImmediate(trailMaterial);
}

}  // namespace
