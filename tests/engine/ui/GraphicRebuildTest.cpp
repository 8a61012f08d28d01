// Dirty marks and the canvas update pass: marks made in a frame rebuild each
// graphic once into its canvas renderer, inactive and culled graphics wait,
// mesh effects run in component order, layout-dirty callbacks hear changes
// of text and size, and marks made while the pass runs wait for the next one.
#include "engine/ui/Graphic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/EngineFixture.h"
#include "engine/Application.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/Shader.h"
#include "engine/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "UiTestUtil.h"

namespace {

using engine::CanvasRenderer;
using engine::Color;
using engine::Color32;
using engine::Graphic;
using engine::Material;
using engine::UIVertex;
using engine::Vector2;
using engine::Vector3;
using engine::VertexHelper;

// The default quad, counted; it can mark another graphic from inside its rebuild.
class CountingGraphic : public Graphic {
 public:
  // Goes up once per mesh build, so a test can tell a rebuild from a frame that left the graphic
  // alone.
  int builds = 0;
  // Null marks nothing. The target is marked before this graphic's own quad is written, so the
  // mark always lands while the pass is still running.
  Graphic* markDuringBuild = nullptr;

 protected:
  void OnPopulateMesh(VertexHelper& vh) override {
    ++builds;
    if (markDuringBuild) markDuringBuild->SetVerticesDirty();
    Graphic::OnPopulateMesh(vh);
  }
};

// Moves every vertex: x = x * scale + shift, and notes that it ran.
class Shift : public engine::BaseMeshEffect {
 public:
  // The defaults leave x as it is, so a test sets just the factor or the offset it wants to see.
  float scale = 1.0f;
  float shift = 0.0f;
  // Borrowed, not owned: the vector has to outlive every rebuild of the object this sits on. Null
  // turns logging off.
  std::vector<std::string>* log = nullptr;
  // Flattens the mesh to three vertices per triangle, moves them and writes them back. A quad of 4
  // vertices and 6 indices therefore comes out with 6 of each, since the shared corners are
  // duplicated.
  void ModifyMesh(VertexHelper& vh) override {
    if (log) log->push_back(gameObject()->Name() + ":" + std::to_string(static_cast<int>(shift)));
    std::vector<UIVertex> stream;
    vh.GetUIVertexStream(stream);
    for (UIVertex& v : stream) v.position.x = v.position.x * scale + shift;
    // AddUIVertexTriangleStream appends, so without this the unmoved triangles would stay beside
    // the moved ones.
    vh.Clear();
    vh.AddUIVertexTriangleStream(stream);
  }
};

class Breaks : public engine::BaseMeshEffect {
 public:
  // Throws before touching the helper, so the next effect receives the mesh just as the previous
  // one left it.
  void ModifyMesh(VertexHelper&) override { throw std::runtime_error("effect broke"); }
};

class GraphicRebuildTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // NewGraphic parents everything to root, so this has to be set before a test body runs.
    root = ui_test::NewCanvas("Canvas").rect;
  }
  template <typename T = CountingGraphic>
  T* NewGraphic(const std::string& name, const Vector2& size = Vector2(100, 40)) {
    // With the default size of 100 the quad's x runs from -50 to 50, the span that the expected
    // values in the tests start from.
    engine::RectTransform* rt = ui_test::NewRect(name, root, size, Vector2::Zero());
    return rt->gameObject()->AddComponent<T>();
  }
  // Smallest and largest x of the recorded mesh.
  static std::pair<float, float> XSpan(const CanvasRenderer* r) {
    // The seeds lie far outside the coordinates used here. A renderer without vertices returns
    // them unchanged, with lo above hi, which cannot pass for a real span.
    float lo = 1e9f, hi = -1e9f;
    for (const UIVertex& v : r->vertices()) {
      lo = std::min(lo, v.position.x);
      hi = std::max(hi, v.position.x);
    }
    return {lo, hi};
  }

  engine::RectTransform* root = nullptr;
};

TEST_F(GraphicRebuildTest, MarksOfAFrameRebuildOnceInThePass) {
  CountingGraphic* g = NewGraphic("g");
  CanvasRenderer* r = g->canvasRenderer();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(g->GetComponent<CanvasRenderer>(), r);
  EXPECT_TRUE(g->IsVerticesDirty() && g->IsMaterialDirty() && g->IsLayoutDirty());  // enabling marks everything
  EXPECT_EQ(g->builds, 0);  // nothing is built before the pass
  Step();
  EXPECT_EQ(g->builds, 1);
  EXPECT_EQ(r->meshUpdateCount(), 1);
  EXPECT_EQ(r->materialUpdateCount(), 1);
  EXPECT_EQ(r->vertexCount(), 4);
  EXPECT_EQ(r->GetMaterial(), Material::defaultUIMaterial());
  EXPECT_FALSE(g->IsVerticesDirty() || g->IsMaterialDirty() || g->IsLayoutDirty());

  // Many changes in one frame, one rebuild with the last of them; no change, no rebuild.
  g->SetColor(Color(1, 0, 0, 1));
  g->SetColor(Color(0, 0, 1, 1));
  g->SetVerticesDirty();
  // The rebuild reads the state found at the pass, not at each mark: blue replaced red, and a
  // width of 60 gives x from -30 to 30.
  g->rectTransform()->SetSizeDelta(Vector2(60, 40));
  Step();
  EXPECT_EQ(g->builds, 2);
  EXPECT_EQ(r->materialUpdateCount(), 1);  // the material was not touched
  EXPECT_EQ(r->vertices()[0].color, Color32(0, 0, 255, 255));
  EXPECT_EQ(XSpan(r), std::make_pair(-30.0f, 30.0f));
  Step(3);
  EXPECT_EQ(g->builds, 2);
  g->SetColor(Color(0, 0, 1, 1));  // the same colour marks nothing
  Step();
  EXPECT_EQ(g->builds, 2);

  // A new material: only the material is recorded again.
  Material* own = Material::Create("mine", engine::Shader::Create("UI/Mine"));
  g->SetMaterial(own);
  Step();
  EXPECT_EQ(g->builds, 2);
  // The count runs from the renderer's creation: one update from enabling, one from SetMaterial.
  EXPECT_EQ(r->materialUpdateCount(), 2);
  EXPECT_EQ(r->GetMaterial(), own);
}

TEST_F(GraphicRebuildTest, AParentsResizeReachesTheGraphicsBelowIt) {
  // A stretched child follows its parent's rectangle.
  CountingGraphic* g = NewGraphic("g");
  engine::RectTransform* rt = g->rectTransform();
  rt->SetAnchorMin(Vector2::Zero());
  rt->SetAnchorMax(Vector2::One());
  // With the anchors on opposite corners of the parent, the size delta is added to the parent's
  // size, so zero means exactly as large as the parent.
  rt->SetSizeDelta(Vector2::Zero());
  engine::RectTransform* child = ui_test::NewRect("child", rt);
  child->SetAnchorMin(Vector2::Zero());
  child->SetAnchorMax(Vector2::One());
  child->SetSizeDelta(Vector2::Zero());
  auto* inner = child->gameObject()->AddComponent<CountingGraphic>();
  Step();
  // Taken after the first pass and compared relatively, so only the rebuild caused by the resize
  // is counted.
  const int before = inner->builds;
  // The new size has to travel from the canvas through g to its child within one Step. A width of
  // 800 around the centre gives -400 to 400.
  engine::Screen::SetResolution(800, 600);  // the root canvas re-sizes itself in its update
  Step();
  EXPECT_EQ(inner->builds, before + 1);
  EXPECT_EQ(XSpan(inner->canvasRenderer()), std::make_pair(-400.0f, 400.0f));
}

TEST_F(GraphicRebuildTest, InactiveGraphicsTakeNoMarksAndEnablingBuildsThem) {
  CountingGraphic* g = NewGraphic("g");
  Step();
  g->gameObject()->SetActive(false);
  EXPECT_EQ(g->canvasRenderer()->vertexCount(), 0);  // what was drawn goes with it
  // The setter still stores the colour although no mark is taken. Enabling marks the graphic
  // afresh, and that rebuild picks up the red.
  g->SetColor(Color(1, 0, 0, 1));
  EXPECT_FALSE(g->IsVerticesDirty());
  Step();
  EXPECT_EQ(g->builds, 1);
  g->gameObject()->SetActive(true);
  Step();
  EXPECT_EQ(g->builds, 2);
  EXPECT_EQ(g->canvasRenderer()->vertices()[0].color, Color32(255, 0, 0, 255));

  // Destroyed while queued: the pass passes over it.
  g->SetVerticesDirty();
  engine::Object::DestroyImmediate(g->gameObject());
  // Read before the next Step, so the entry must leave the queue at destruction and not when the
  // pass meets it. g is not used from here on.
  EXPECT_EQ(engine::CanvasUpdateRegistry::QueuedCount(), 0);
  Step();
}

TEST_F(GraphicRebuildTest, ACulledGraphicKeepsItsMarksUntilShown) {
  CountingGraphic* g = NewGraphic("g");
  Step();
  g->canvasRenderer()->SetCull(true);
  // The test notifies the graphic by hand, after the flag is set, so the handler sees the new
  // culling state.
  g->OnCullingChanged();
  g->SetColor(Color(0, 1, 0, 1));
  Step(2);
  EXPECT_EQ(g->builds, 1);
  // Unlike an inactive graphic, which refuses the mark, a culled one stays active, accepts it and
  // holds it over any number of frames.
  EXPECT_TRUE(g->IsVerticesDirty());
  EXPECT_TRUE(g->gameObject()->activeInHierarchy());
  g->canvasRenderer()->SetCull(false);
  g->OnCullingChanged();
  // Nothing was marked since the graphic was shown again; this rebuild comes from the mark that
  // SetColor left while it was culled.
  Step();
  EXPECT_EQ(g->builds, 2);
  EXPECT_EQ(g->canvasRenderer()->vertices()[0].color, Color32(0, 255, 0, 255));
}

TEST_F(GraphicRebuildTest, MeshEffectsRunInComponentOrder) {
  std::vector<std::string> log;
  CountingGraphic* g = NewGraphic("g");  // x from -50 to 50
  auto* doubled = g->gameObject()->AddComponent<Shift>();
  doubled->scale = 2.0f;
  doubled->log = &log;
  g->gameObject()->AddComponent<Breaks>();  // logged; the others still run
  auto* moved = g->gameObject()->AddComponent<Shift>();
  moved->shift = 10.0f;
  moved->log = &log;
  // Traced for the two edges: -50 becomes -100 and then -90, 50 becomes 100 and then 110. The
  // reverse order would give -80 and 120.
  Step();
  // Doubled first, then moved: (x * 2) + 10, not (x + 10) * 2.
  EXPECT_EQ(XSpan(g->canvasRenderer()), std::make_pair(-90.0f, 110.0f));
  // Entries carry the shift, so "g:0" is the doubling effect. The throwing effect writes nothing
  // here; its message goes to the engine log.
  EXPECT_EQ(log, (std::vector<std::string>{"g:0", "g:10"}));
  EXPECT_TRUE(m_log.Contains("effect broke"));
  // Two triangles stay two triangles through both round trips. An effect that appended without
  // clearing would double the six indices.
  EXPECT_EQ(g->canvasRenderer()->indices().size(), 6u);

  // Disabling an effect marks the graphic and leaves the effect out.
  doubled->SetEnabled(false);
  EXPECT_TRUE(g->IsVerticesDirty());
  Step();
  // Only the shift is left: -50 + 10 and 50 + 10.
  EXPECT_EQ(XSpan(g->canvasRenderer()), std::make_pair(-40.0f, 60.0f));
  EXPECT_EQ(g->builds, 2);
}

TEST_F(GraphicRebuildTest, LayoutDirtyCallbacksHearTextAndSizeChanges) {
  auto* text = NewGraphic<engine::Text>("t");
  Step();
  std::vector<std::string> heard;
  // The callback holds a reference to a local of this test, so it is unregistered before the test
  // returns.
  const int first = text->RegisterDirtyLayoutCallback([&] { heard.push_back("first"); });
  // Declared ahead of the registration because the lambda reads the id through a reference when it
  // runs, and the id is known only once the call has returned.
  int second = 0;
  second = text->RegisterDirtyLayoutCallback([&] {
    heard.push_back("second");
    // Removes itself while the callbacks are being run; the one registered after it must still get
    // its turn.
    text->UnregisterDirtyLayoutCallback(second);  // once only
  });
  // The exception is logged and does not reach the caller of SetText. This callback stays
  // registered, so it throws again at each later notification.
  text->RegisterDirtyLayoutCallback([] { throw std::runtime_error("callback broke"); });
  text->SetText("hello");
  EXPECT_EQ(heard, (std::vector<std::string>{"first", "second"}));
  EXPECT_TRUE(m_log.Contains("callback broke"));
  text->SetText("hello");  // unchanged: no notification
  // No Step lies between these changes, so the callbacks run at once on every change, even while
  // the layout is already dirty. Size and font size add one "first" each.
  text->rectTransform()->SetSizeDelta(Vector2(200, 40));
  text->SetFontSize(20);
  EXPECT_EQ(heard, (std::vector<std::string>{"first", "second", "first", "first"}));
  text->UnregisterDirtyLayoutCallback(first);
  text->gameObject()->SetActive(false);
  text->SetText("quiet");
  EXPECT_EQ(heard.size(), 4u);
}

TEST_F(GraphicRebuildTest, MarksMadeDuringThePassWaitForTheNextOne) {
  CountingGraphic* a = NewGraphic("a");
  CountingGraphic* b = NewGraphic("b");
  Step();
  b->markDuringBuild = a;  // b's rebuild marks a, which was rebuilt before it in this pass
  a->SetVerticesDirty();
  b->SetVerticesDirty();
  Step();
  EXPECT_EQ(a->builds, 2);
  EXPECT_EQ(b->builds, 2);
  // a's flag was cleared by its own rebuild and set again by b's. Were such marks served in the
  // same pass, two graphics marking each other would keep it from ending.
  EXPECT_TRUE(a->IsVerticesDirty());
  b->markDuringBuild = nullptr;
  Step();
  EXPECT_EQ(a->builds, 3);
  EXPECT_EQ(b->builds, 2);

  // What the will-render listeners mark is rebuilt in the same frame.
  const int id = engine::Canvas::willRenderCanvases().AddListener([a] { a->SetVerticesDirty(); });
  Step();
  // The event is reached through a static call and outlives this test, so a listener left behind
  // would keep using the pointer to a.
  engine::Canvas::willRenderCanvases().RemoveListener(id);
  EXPECT_EQ(a->builds, 4);
  EXPECT_FALSE(a->IsVerticesDirty());
}

TEST_F(GraphicRebuildTest, ImagesAndTextsMarkWhatTheirSettersChange) {
  auto* image = NewGraphic<engine::Image>("i");
  auto* text = NewGraphic<engine::Text>("t");
  Step();
  image->SetPreserveAspect(true);
  text->SetAlignment(engine::TextAnchor::MiddleCenter);
  // The Step before cleared the marks from enabling, so the flags seen here come from the two
  // setters alone.
  EXPECT_TRUE(image->IsVerticesDirty() && !image->IsMaterialDirty());
  EXPECT_TRUE(text->IsVerticesDirty() && text->IsLayoutDirty());
  Step();
  image->SetSprite(nullptr);  // already none
  EXPECT_FALSE(image->IsVerticesDirty());
}

TEST(VertexHelperTest, TriangleStreamsRoundTripAndSkipBrokenTriangles) {
  VertexHelper vh;
  vh.AddVert(Vector3(0, 0, 0), Color32(255, 0, 0, 255), Vector2(0, 0), Vector2(0.5f, 0.5f));
  vh.AddVert(Vector3(0, 1, 0), Color32(0, 255, 0, 255), Vector2(0, 1));
  vh.AddVert(Vector3(1, 1, 0), Color32(0, 0, 255, 255), Vector2(1, 1));
  vh.AddTriangle(0, 1, 2);
  // The helper accepts the index without checking it. The triangle is dropped whole when the
  // stream is read, which leaves three vertices and not six.
  vh.AddTriangle(0, 2, 7);  // names a vertex that is not there
  std::vector<UIVertex> stream;
  vh.GetUIVertexStream(stream);
  ASSERT_EQ(stream.size(), 3u);
  EXPECT_EQ(stream[0].uv1, Vector2(0.5f, 0.5f));
  vh.AddUIVertexTriangleStream(stream);  // appends
  EXPECT_EQ(vh.currentVertCount(), 6);
  // Appended triangles are numbered from the vertices already present: three exist, so the new
  // ones are 3, 4 and 5.
  EXPECT_EQ(vh.indices().back(), 5);
  stream.push_back(stream[0]);  // a trailing vertex that makes no triangle
  vh.Clear();
  vh.AddUIVertexTriangleStream(stream);
  // Four entries make one whole triangle; the fourth is dropped and leaves no unused vertex
  // behind.
  EXPECT_EQ(vh.currentVertCount(), 3);
  EXPECT_EQ(vh.currentIndexCount(), 3);
}

TEST_F(GraphicRebuildTest, ARendererTakesAPrebuiltMesh) {
  auto* go = engine::GameObject::Create("r");
  auto* r = go->AddComponent<CanvasRenderer>();
  auto* mesh = new engine::Mesh("m");
  mesh->SetVertices({Vector3(0, 0, 0), Vector3(0, 1, 0), Vector3(1, 1, 0)});
  mesh->SetUVs({Vector2(0, 0), Vector2(0, 1), Vector2(1, 1)});
  mesh->SetTriangles({0, 1, 2});
  r->SetMesh(mesh);
  ASSERT_EQ(r->vertexCount(), 3);
  EXPECT_EQ(r->vertices()[2].uv0, Vector2(1, 1));
  EXPECT_EQ(r->vertices()[1].color, Color32(255, 255, 255, 255));  // no colours: white
  EXPECT_EQ(r->indices(), (std::vector<int>{0, 1, 2}));
  // The cast gives the null a mesh pointer type. A null mesh empties the renderer.
  r->SetMesh(static_cast<const engine::Mesh*>(nullptr));
  EXPECT_EQ(r->vertexCount(), 0);
  engine::Object::DestroyImmediate(mesh);
}

TEST_F(GraphicRebuildTest, APrebuiltMeshKeepsEachVertexsColourAndDropsTrianglesPastItsVertices) {
  auto* r = engine::GameObject::Create("r")->AddComponent<CanvasRenderer>();
  auto* mesh = new engine::Mesh("m");
  mesh->SetVertices({Vector3(0, 0, 0), Vector3(0, 1, 0), Vector3(1, 1, 0), Vector3(1, 0, 0)});
  mesh->SetTriangles({0, 1, 2, 1, 2, 3});
  const Color red(1, 0, 0, 1), half(0.5f, 0.5f, 0.5f, 0.2f);
  // Same colour, a different one, then the first again: a converted colour carried over from the
  // previous vertex has to be renewed at both changes.
  mesh->SetColors({red, red, half, red});
  r->SetMesh(mesh);
  ASSERT_EQ(r->vertexCount(), 4);
  EXPECT_EQ(r->vertices()[0].color, Color32(255, 0, 0, 255));
  EXPECT_EQ(r->vertices()[1].color, Color32(255, 0, 0, 255));
  // 0.5 * 255 is 127.5, so the expected value goes through the same conversion instead of assuming
  // a rounding.
  EXPECT_EQ(r->vertices()[2].color, Color32(half));
  EXPECT_EQ(r->vertices()[3].color, Color32(255, 0, 0, 255)) << "a run of the first colour again";
  EXPECT_EQ(r->indices(), (std::vector<int>{0, 1, 2, 1, 2, 3}));
  // Fewer vertices than the triangles name: the triangle past them goes.
  mesh->SetVertices({Vector3(0, 0, 0), Vector3(0, 1, 0), Vector3(1, 1, 0)});
  // The four earlier colours no longer match three vertices. An empty list means no colours, which
  // gives white again.
  mesh->SetColors(std::vector<Color>{});
  r->SetMesh(mesh);
  ASSERT_EQ(r->vertexCount(), 3);
  EXPECT_EQ(r->vertices()[2].color, Color32(255, 255, 255, 255));
  // Triangle 1, 2, 3 goes as a whole because vertex 3 no longer exists; 0, 1, 2 lies within the
  // three that remain.
  EXPECT_EQ(r->indices(), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(r->meshUpdateCount(), 2);
  engine::Object::DestroyImmediate(mesh);
}

// Tints its material: a copy with the colour set, made once.
class Tint : public engine::Behaviour, public engine::IMaterialModifier {
 public:
  Material* GetModifiedMaterial(Material* base) override {
    // Only the first base is copied. Later calls return the same material, whatever base they are
    // given.
    if (!copy) copy = Material::Create(*base);
    copy->SetColor(Color(1, 0, 0, 1));
    return copy;
  }
  // Null until the modifier is first asked, which lets a test check that it was.
  Material* copy = nullptr;
};

TEST_F(GraphicRebuildTest, MaterialModifiersShapeTheMaterialForRendering) {
  CountingGraphic* g = NewGraphic("g");
  auto* tint = g->gameObject()->AddComponent<Tint>();
  Step();
  ASSERT_NE(tint->copy, nullptr);
  EXPECT_EQ(g->canvasRenderer()->GetMaterial(), tint->copy);
  EXPECT_EQ(tint->copy->shader(), Material::defaultUIMaterial()->shader());
  EXPECT_EQ(tint->copy->color(), Color(1, 0, 0, 1));
  EXPECT_EQ(Material::defaultUIMaterial()->color(), Color(0, 0, 0, 0));  // the shared one is untouched
  tint->SetEnabled(false);
  // Asked without a Step: the material is worked out on the call, and a disabled modifier is left
  // out of it.
  EXPECT_EQ(g->materialForRendering(), Material::defaultUIMaterial());
}

TEST_F(GraphicRebuildTest, MaterialsAreBagsOfProperties) {
  Material* m = Material::Create("m", nullptr);
  // A missing property reads as zero, so only HasProperty can tell it from a stored zero.
  EXPECT_EQ(m->GetFloat("_Stencil"), 0.0f);
  EXPECT_FALSE(m->HasProperty("_Stencil"));
  m->SetInt("_Stencil", 3);
  m->SetVector("_Clip", engine::Vector4(1, 2, 3, 4));
  m->SetTexture("_MainTex", engine::Texture2D::whiteTexture());
  m->EnableKeyword("CLIP_RECT");
  // Enabling a keyword twice keeps it once, as the copy's keyword list shows below.
  m->EnableKeyword("CLIP_RECT");
  m->SetRenderQueue(3000);
  Material* copy = Material::Create(*m);
  // Changed after copying, so the 3 in the copy shows that values are not shared. The keyword
  // disabled on the copy below shows the same in the other direction.
  m->SetInt("_Stencil", 5);
  EXPECT_EQ(copy->GetInt("_Stencil"), 3);
  EXPECT_TRUE(copy->HasProperty("_Clip"));
  EXPECT_EQ(copy->GetVector("_Clip"), engine::Vector4(1, 2, 3, 4));
  EXPECT_EQ(copy->mainTexture(), engine::Texture2D::whiteTexture());
  EXPECT_EQ(copy->shaderKeywords(), std::vector<std::string>{"CLIP_RECT"});
  EXPECT_EQ(copy->renderQueue(), 3000);
  EXPECT_EQ(copy->Name(), "m");
  copy->DisableKeyword("CLIP_RECT");
  EXPECT_FALSE(copy->IsKeywordEnabled("CLIP_RECT"));
  EXPECT_TRUE(m->IsKeywordEnabled("CLIP_RECT"));
}

}  // namespace
