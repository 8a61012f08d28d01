// The small scene components: show/hide by scale, skeleton tools, the
// toggle groups, the garden ground layer, the camera matrix, grid layout,
// kept objects, material swapping, shared colour blocks, the flat mesh and
// the curve-driven UI animation on the fixed step.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/CoreFixture.h"
#include "engine/AnimationCurve.h"
#include "engine/Camera.h"
#include "engine/FixedStep.h"
#include "engine/GameObject.h"
#include "engine/LayerMask.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/Scene.h"
#include "engine/Shader.h"
#include "engine/Transform.h"
#include "engine/render/MeshFilter.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SkeletonImage.h"
#include "render/scene/CameraMatrix.h"
#include "render/scene/ColorPropertySetter.h"
#include "render/scene/DontDestroyComponent.h"
#include "render/scene/DynamicMesh.h"
#include "render/scene/GardenMarker.h"
#include "render/scene/MaterialSetter.h"
#include "render/scene/SingleObjectShowHide.h"
#include "render/scene/SkeletonAnimationPlayTool.h"
#include "render/scene/SkeletonAnimationPlayToolEx.h"
#include "render/scene/SkinAutoLayout.h"
#include "render/scene/ToggleActiveTool.h"
#include "render/scene/UIScaleRoundColor.h"
#include "ui/UIHierarchy.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using Lumora::GameFramework::ColorPropertySetter;
using Lumora::GameFramework::DontDestroyComponent;
using Lumora::GameFramework::DynamicMesh;
using Lumora::GameFramework::MaterialSetter;
using Lumora::GameFramework::SkinAutoLayout;

// Adds nothing to CoreTest. Tests that call Step() look at work done by a frame; those that don't
// rely on what happens during AddComponent, SetActive or a direct call.
class SmallComponentsTest : public testing_support::CoreTest {};

// showHideType is left alone for the first half, so hiding by scale is the default mode. The
// target starts at scale one, so the test doesn't tell restoring a saved scale from writing one.
TEST_F(SmallComponentsTest, ShowHideByScaleKeepsTheObjectActive) {
  GameObject* target = GameObject::Create("target");
  auto* c = GameObject::Create("switch")->AddComponent<SingleObjectShowHide>();
  c->targetObj = target->transform();
  c->Hide();
  EXPECT_EQ(target->transform()->LocalScale(), Vector3::Zero());
  EXPECT_TRUE(target->activeSelf());
  c->Show();
  EXPECT_EQ(target->transform()->LocalScale(), Vector3::One());
  // The mode changes while the object is shown at scale one, so the last check proves that
  // SetActive mode leaves the scale alone.
  c->showHideType = ShowHideType::SetActive;
  c->Hide();
  EXPECT_FALSE(target->activeSelf());
  EXPECT_EQ(target->transform()->LocalScale(), Vector3::One());
}

TEST_F(SmallComponentsTest, ToggleGroupsSwitchAndComeBack) {
  GameObject* host = GameObject::Create("host");
  // A component added to an inactive object doesn't awake yet. This leaves time to fill the groups
  // and the start flag that awake reads.
  host->SetActive(false);
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b");
  GameObject* c = GameObject::Create("c");
  auto* tool = host->AddComponent<ToggleActiveTool>();
  tool->group1 = {a, b};
  tool->group2 = {c};
  // False means that group 2 starts on and group 1 off, so a goes off although it was created
  // active.
  tool->isStartActiveGroup1 = false;
  host->SetActive(true);  // awake applies the start state
  EXPECT_FALSE(a->activeSelf());
  EXPECT_TRUE(c->activeSelf());
  tool->ToggleActive();
  EXPECT_TRUE(a->activeSelf());
  EXPECT_TRUE(b->activeSelf());
  EXPECT_FALSE(c->activeSelf());
  tool->ToggleActive();
  EXPECT_FALSE(a->activeSelf());
  EXPECT_FALSE(b->activeSelf());
  EXPECT_TRUE(c->activeSelf());
  // The one state in which the groups aren't opposites. isActiveGroup1 was false after the second
  // toggle, so its later value of true comes from this call.
  tool->SetAllSameActiveState(true);
  EXPECT_TRUE(a->activeSelf());
  EXPECT_TRUE(c->activeSelf());
  EXPECT_TRUE(tool->isActiveGroup1);
  // Enable applies only when asked to.
  tool->isNeedDoOnEnable = true;
  // Both groups are on at this point. Going off and on again returns to the start state, still
  // group 2, rather than keeping the last one.
  host->SetActive(false);
  host->SetActive(true);
  EXPECT_FALSE(a->activeSelf());
  EXPECT_TRUE(c->activeSelf());
}

// The first half checks the arithmetic through the static PositionOf, the second the component
// that applies it to real children.
TEST_F(SmallComponentsTest, LayoutPlacesChildrenOnTheGrid) {
  struct Case {
    int maxCount;
    int index;
    Vector3 expected;
  };
  const Vector3 start = Vector3::Zero();
  const Vector3 step(1, 0, 0);
  const Vector3 line(0, 0, 1);
  // With a positive maxCount, the column is index % maxCount and the row index / maxCount: index 7
  // with 5 per line gives 7 % 5 = 2 steps and 7 / 5 = 1 line, so (2, 0, 1). Index 4 is the last of
  // a line and 5 the first of the next. Zero or a negative count means a single endless line, so 7
  // gives (7, 0, 0) and nothing is divided by zero.
  for (const Case& c : {Case{5, 7, {2, 0, 1}}, Case{5, 4, {4, 0, 0}}, Case{5, 5, {0, 0, 1}}, Case{0, 7, {7, 0, 0}},
                        Case{-3, 7, {7, 0, 0}}, Case{1, 3, {0, 0, 3}}}) {
    EXPECT_EQ(SkinAutoLayout::PositionOf(c.index, start, step, c.maxCount, line), c.expected)
        << c.maxCount << " " << c.index;
  }
  GameObject* host = GameObject::Create("skins");
  // Eight children, so that the last has index 7 and should land where the first case of the table
  // does.
  for (int i = 0; i < 8; ++i) GameObject::Create("skin", host->transform());
  auto* layout = host->AddComponent<SkinAutoLayout>();
  EXPECT_EQ(host->transform()->GetChild(7)->LocalPosition(), Vector3::Zero());  // enabling does nothing
  // No field of the layout was set, so this result also fixes its defaults: they must put child 7
  // at (2, 0, 1). Changing a default breaks this check but not the table above.
  layout->ApplyLayout();
  EXPECT_EQ(host->transform()->GetChild(7)->LocalPosition(), Vector3(2, 0, 1));
}

TEST_F(SmallComponentsTest, DontDestroyKeepsTheObjectAndRemovesItself) {
  GameObject* keeper = GameObject::Create("keeper");
  keeper->AddComponent<DontDestroyComponent>();
  // Both results are read after a whole frame, so the test doesn't fix at which moment of that
  // frame the component removes itself.
  Step();
  EXPECT_EQ(keeper->GetComponent<DontDestroyComponent>(), nullptr);
  EXPECT_TRUE(keeper->scene()->IsDontDestroyOnLoad());
}

TEST_F(SmallComponentsTest, TheFlatMeshTakesQuadsAndKeepsItsLists) {
  auto* dm = GameObject::Create("road")->AddComponent<DynamicMesh>();
  // The two numbers are x and z; y stays 0. The last of these four calls, (1, 1), leaves (1, 0, 1)
  // in m_tempVertice.
  dm->AddVertice(0, 0);
  dm->AddVertice(1, 0);
  dm->AddVertice(0, 1);
  dm->AddVertice(1, 1);
  // Gives (0,0), (1,0), (0,1), (1,1), the same order as the vertices, so each UV matches its
  // corner.
  for (int i = 0; i < 4; ++i) dm->AddUV(static_cast<float>(i % 2), static_cast<float>(i / 2));
  // The argument is the number of vertices so far, and the quad is built from the last four. For 4
  // that gives 0,2,1 and 1,2,3, both clockwise when seen from above with x to the right and z up.
  // The vertices must therefore be added in pairs, left before right.
  dm->AddTriangles(4);
  EXPECT_EQ(dm->m_triangles, (std::vector<int>{0, 2, 1, 1, 2, 3}));
  EXPECT_EQ(dm->m_tempVertice, Vector3(1, 0, 1));
  auto* filter = dm->gameObject()->AddComponent<engine::MeshFilter>();
  dm->RefreshMesh(filter);
  engine::Mesh* mesh = filter->sharedMesh();
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->vertexCount(), 4);
  EXPECT_EQ(mesh->GetTriangles(0), dm->m_triangles);
  EXPECT_EQ(mesh->uv().size(), 4u);
  // A second refresh reuses the mesh and writes everything so far.
  dm->AddVertice(0, 2);
  // Two vertices are enough for the second quad, since it shares the edge of the first. That makes
  // 6 vertices and 2 x 6 = 12 indices, with the first quad's still among them because a refresh
  // doesn't empty the lists.
  dm->AddVertice(1, 2);
  dm->AddTriangles(6);
  dm->RefreshMesh(filter);
  EXPECT_EQ(filter->sharedMesh(), mesh);
  EXPECT_EQ(mesh->vertexCount(), 6);
  EXPECT_EQ(mesh->GetTriangles(0).size(), 12u);
  // The refresh created this mesh as an object of its own, so the test destroys it itself.
  engine::Object::DestroyImmediate(mesh);
}

TEST_F(SmallComponentsTest, TheCameraMatrixAddsDepthAndPublishesTheInverseViewProjection) {
  GameObject* go = GameObject::Create("Main Camera");
  auto* camera = go->AddComponent<engine::Camera>();
  // Set before CameraMatrix is added, to show that the component adds its flag to the mode instead
  // of replacing it: 1 | 2 = 3.
  camera->SetDepthTextureMode(engine::DepthTextureMode::DepthNormals);
  // Away from the origin the view matrix isn't the identity, so publishing the inverse of the
  // projection alone would fail below.
  go->transform()->SetPosition({1, 2, -10});
  go->AddComponent<CameraMatrix>();
  EXPECT_EQ(static_cast<int>(camera->depthTextureMode()), 3);  // depth joins depth-normals
  Step();
  const engine::Matrix4x4 published = engine::Shader::GetGlobalMatrix(CameraMatrix::kMatrixName);
  const engine::Matrix4x4 vp = camera->projectionMatrix() * camera->worldToCameraMatrix();
  // A matrix times its inverse is the identity, so the test needs no inversion of its own. The
  // tolerance covers float rounding, and a failure prints row and column, such as 12 for row 1,
  // column 2.
  const engine::Matrix4x4 identity = published * vp;
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(identity(r, c), r == c ? 1.0f : 0.0f, 1e-4f) << r << c;
  }
}

TEST_F(SmallComponentsTest, GardenGroundMovesToTheHotmapLayerAlone) {
  GameObject* root = GameObject::Create("garden");
  GameObject* ground = GameObject::Create("ground_mesh", root->transform());
  GameObject* under = GameObject::Create("detail", ground->transform());
  GameObject* other = GameObject::Create("tree", root->transform());
  // Starts hidden, so the later activeSelf check proves that the marker switches the ground on.
  ground->SetActive(false);
  auto* list = root->AddComponent<Lumora::GameFramework::UIHierarchy>();
  // The entry is called "ground" but the object "ground_mesh", so a search by exact object name
  // would not find it.
  list->widgets.emplace_back("ground", ground, 0);
  list->widgets.emplace_back("tree", other, 0);
  // Added after the list is filled, so the entries are there however early the marker reads them.
  root->AddComponent<GardenMarker>();
  Step();
  EXPECT_TRUE(ground->activeSelf());
  // Without "Hotmap" in the layer table the layers stay and the engine says so.
  const int hotmap = engine::LayerMask::NameToLayer("Hotmap");
  // NameToLayer gives a negative number for an unknown layer, which can't be assigned; the ground
  // then keeps layer 0. In both cases its child and the tree stay on 0, as the change doesn't go
  // down the hierarchy.
  EXPECT_EQ(ground->layer(), hotmap < 0 ? 0 : hotmap);
  EXPECT_EQ(under->layer(), 0);
  EXPECT_EQ(other->layer(), 0);
}

// MaterialSetter over a counted asset source.
class CountingMaterialSetter : public MaterialSetter {
 public:
  // The fixture's: they outlive the component.
  std::map<std::string, engine::Material*>* assets = nullptr;
  // Every path asked for, in order, including those that load nothing.
  std::vector<std::string>* loads = nullptr;
  std::vector<std::string>* unloads = nullptr;

 protected:
  // Notes the path before looking it up, so a repeated or failed request shows too. A path not in
  // the map returns null, which stands for a failed load.
  engine::Material* LoadMaterial(const std::string& path) override {
    loads->push_back(path);
    auto it = assets->find(path);
    return it == assets->end() ? nullptr : it->second;
  }
  void UnloadMaterial(const std::string& path) override { unloads->push_back(path); }
};

// Puts a renderer with one material, "origin", and a counting setter on the same object. The map
// and both lists belong to the fixture, so they can still be read after the setter is destroyed.
class MaterialSetterTest : public testing_support::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    shader = engine::Shader::Create("Standard");
    origin = engine::Material::Create("origin", shader);
    assets["m/red.mat"] = engine::Material::Create("red", shader);
    assets["m/blue.mat"] = engine::Material::Create("blue", shader);
    GameObject* go = GameObject::Create("house");
    renderer = go->AddComponent<engine::MeshRenderer>();
    // Renderer and original material are in place before the setter is added, so it can find both
    // by itself. The tests rely on that: none assigns Target, and Reset has to come back to
    // "origin".
    renderer->SetSharedMaterial(origin);
    setter = go->AddComponent<CountingMaterialSetter>();
    // These pointers are set only after AddComponent, so the setter must not load or unload while
    // it awakes: the overrides use them without a null check.
    setter->assets = &assets;
    setter->loads = &loads;
    setter->unloads = &unloads;
  }
  // Material names in slot order, with "null" for an empty slot, so a removal that leaves a hole
  // shows up in the comparison.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& m : renderer->sharedMaterials()) names.push_back(m ? m->Name() : "null");
    return names;
  }
  engine::Shader* shader = nullptr;
  engine::Material* origin = nullptr;
  std::map<std::string, engine::Material*> assets;
  engine::MeshRenderer* renderer = nullptr;
  CountingMaterialSetter* setter = nullptr;
  std::vector<std::string> loads;
  std::vector<std::string> unloads;
};

TEST_F(MaterialSetterTest, SetMaterialLoadsOncePerPathAndASecondPathUnloadsTheFirst) {
  EXPECT_EQ(setter->Target.Get(), renderer);
  setter->SetMaterial("m/red.mat");
  setter->SetMaterial("m/red.mat");
  EXPECT_EQ(loads, (std::vector<std::string>{"m/red.mat"}));
  EXPECT_EQ(Names(), (std::vector<std::string>{"red"}));
  setter->SetMaterial("m/blue.mat");
  // The old path is given back as part of the switch, without waiting for Reset or destruction.
  EXPECT_EQ(unloads, (std::vector<std::string>{"m/red.mat"}));
  EXPECT_EQ(Names(), (std::vector<std::string>{"blue"}));
  setter->SetMaterial("m/missing.mat");  // nothing loads: nothing changes
  EXPECT_EQ(Names(), (std::vector<std::string>{"blue"}));
  // Only blue is held. If the failed path were recorded too, the Reset below would unload
  // something that was never loaded.
  EXPECT_EQ(setter->m_assets.size(), 1u);
  setter->Reset();
  EXPECT_EQ(unloads, (std::vector<std::string>{"m/red.mat", "m/blue.mat"}));
  EXPECT_EQ(Names(), (std::vector<std::string>{"origin"}));
}

TEST_F(MaterialSetterTest, RemoveAlsoDropsTheRenderersInstanceCopy) {
  setter->AddMaterial("m/red.mat");
  EXPECT_EQ(Names(), (std::vector<std::string>{"origin", "red"}));
  // The renderer's own copy of the added material, as an instance carries it.
  engine::Material* copy = engine::Material::Create(*assets["m/red.mat"]);
  // The copy is recognised by name: the material's own name followed by " (Instance)".
  copy->SetName("red (Instance)");
  // Ends in the same text, "red (Instance)", so a match on part of the name would take this one
  // out too. Only the whole name may count.
  engine::Material* lookalike = engine::Material::Create("dark red (Instance)", shader);
  renderer->SetSharedMaterials({origin, copy, assets["m/red.mat"], lookalike});
  // The added material and its copy both go, and the others close up in their old order without an
  // empty slot. Two slots are removed but only one reference is given back, since there was one
  // load.
  setter->RemoveMaterial("m/red.mat");
  EXPECT_EQ(Names(), (std::vector<std::string>{"origin", "dark red (Instance)"}));
  EXPECT_EQ(unloads, (std::vector<std::string>{"m/red.mat"}));
  setter->RemoveMaterial("m/red.mat");  // not loaded any more: nothing
  EXPECT_EQ(unloads.size(), 1u);
}

TEST_F(MaterialSetterTest, DestructionGivesEveryReferenceBack) {
  setter->AddMaterial("m/red.mat");
  setter->AddMaterial("m/blue.mat");
  // DestroyImmediate finishes before it returns, so no frame is needed. From here on setter and
  // renderer point to destroyed objects; only the fixture's own lists may be read.
  engine::Object::DestroyImmediate(setter->gameObject());
  // Red was added first, but "m/blue.mat" sorts before "m/red.mat".
  EXPECT_EQ(unloads, (std::vector<std::string>{"m/blue.mat", "m/red.mat"}));  // in path order
}

TEST_F(SmallComponentsTest, TheSharedColourBlockIsNeverCleared) {
  auto* r1 = GameObject::Create("r1")->AddComponent<engine::MeshRenderer>();
  auto* r2 = GameObject::Create("r2")->AddComponent<engine::MeshRenderer>();
  GameObject* s1 = GameObject::Create("s1");
  // Kept inactive until its fields are set, since the setter writes its colour when it is first
  // activated.
  s1->SetActive(false);
  auto* c1 = s1->AddComponent<ColorPropertySetter>();
  c1->meshRenderer = r1;
  c1->colorKey = "_Color";
  c1->color = engine::Color(1, 0, 0, 1);
  s1->SetActive(true);
  GameObject* s2 = GameObject::Create("s2");
  s2->SetActive(false);
  auto* c2 = s2->AddComponent<ColorPropertySetter>();
  c2->meshRenderer = r2;
  c2->colorKey = "_RimColor";
  c2->color = engine::Color(0, 1, 0, 1);
  // Must come after s1 is switched on. All setters write into one block, so the block given to r2
  // already holds _Color from c1, next to the _RimColor that c2 adds.
  s2->SetActive(true);
  EXPECT_EQ(r1->propertyBlock().GetVector("_Color"), engine::Vector4(1, 0, 0, 1));
  EXPECT_EQ(r2->propertyBlock().GetVector("_RimColor"), engine::Vector4(0, 1, 0, 1));
  EXPECT_EQ(r2->propertyBlock().GetVector("_Color"), engine::Vector4(1, 0, 0, 1));  // the earlier setter's
  c1->color = engine::Color(0, 0, 1, 1);
  EXPECT_EQ(r1->propertyBlock().GetVector("_Color"), engine::Vector4(1, 0, 0, 1));  // only when created
}

class SkeletonToolsTest : public testing_support::CoreTest {
 protected:
  // Initialises the skeleton by hand with three animations of one second each. Nothing plays until
  // a tool starts one.
  engine::SkeletonImage* NewSkeleton(GameObject* go) {
    auto data = std::make_shared<engine::SkeletonData>();
    data->AddAnimation("idle01", 1.0f);
    data->AddAnimation("walk", 1.0f);
    data->AddAnimation("run", 1.0f);
    auto* skeleton = go->AddComponent<engine::SkeletonImage>();
    skeleton->Initialize(data);
    return skeleton;
  }
  // Name of the animation on track 0, or an empty string if the track has no entry or the entry no
  // animation. The tests use the empty string to mean that nothing plays.
  static std::string Playing(const engine::SkeletonImage* s) {
    const engine::TrackEntry* e = s->animationState()->GetCurrent(0);
    return e && e->animation ? e->animation->name : "";
  }
};

TEST_F(SkeletonToolsTest, ThePlayToolPlaysItsAnimationOnEnable) {
  // Created inactive, so that isLoop is set before the tool is enabled and starts to play.
  GameObject* go = engine::GameObject::Create("hero", nullptr, std::make_unique<engine::RectTransform>(), false);
  engine::SkeletonImage* skeleton = NewSkeleton(go);
  auto* tool = go->AddComponent<SkeletonAnimationPlayTool>();
  tool->isLoop = true;
  go->SetActive(true);
  // The test names no animation, so "idle01" is the tool's default. No frame has run either: play,
  // unfreeze and mesh rebuild all happen inside SetActive.
  EXPECT_EQ(Playing(skeleton), "idle01");
  EXPECT_TRUE(skeleton->animationState()->GetCurrent(0)->loop);
  EXPECT_FALSE(skeleton->freeze());
  EXPECT_GE(skeleton->meshRebuilds(), 1);
}

TEST_F(SkeletonToolsTest, AnIndexPastTheNamesRecordsItselfAndPlaysNothing) {
  GameObject* go = GameObject::Create("hero");
  engine::SkeletonImage* skeleton = NewSkeleton(go);
  auto* tool = go->AddComponent<SkeletonAnimationPlayToolEx>();
  // Three names, so 0 to 2 are valid; 3 below is the first index past the end.
  tool->AnimNames = {"idle01", "walk", "run"};
  Step();
  EXPECT_EQ(Playing(skeleton), "");  // both indexes 0: nothing yet
  // The tool plays only when curIndex differs from lastIndex. Both start at 0, which is why the
  // first name didn't play by itself.
  tool->curIndex = 2;
  Step();
  EXPECT_EQ(Playing(skeleton), "run");
  // A bad index is still stored in lastIndex, so it counts as handled and isn't tried again each
  // frame. The running animation goes on, and the last check of the test shows that no error is
  // logged.
  for (int index : {5, 3, -1}) {
    tool->curIndex = index;
    Step();
    EXPECT_EQ(tool->lastIndex, index);
    EXPECT_EQ(Playing(skeleton), "run") << index;
  }
  // A valid index after -1 plays again, so a bad one doesn't block the tool.
  tool->curIndex = 1;
  Step();
  EXPECT_EQ(Playing(skeleton), "walk");
  EXPECT_EQ(m_log.Count(engine::LogType::Error), 0u);
}

class UIScaleRoundColorTest : public testing_support::CoreTest {
 protected:
  // Returns the component on an inactive object. The caller sets curves and colours first and then
  // activates it, because activation already runs a step with them.
  UIScaleRoundColor* NewAnimated() {
    GameObject* go = engine::GameObject::Create("star", nullptr, std::make_unique<engine::RectTransform>(), false);
    go->AddComponent<engine::Image>();
    auto* c = go->AddComponent<UIScaleRoundColor>();
    return c;
  }
};

TEST_F(UIScaleRoundColorTest, AColourCurveAbove1GivesExactlyTheStartColour) {
  UIScaleRoundColor* c = NewAnimated();
  c->ColorRGBA = true;
  c->ColorStar = engine::Color(0.3f, 0.1f, 0.7f, 0.9f);
  c->ColorEnd = engine::Color(0.7f, 0.6f, 0.2f, 0.1f);
  // A flat curve, 2 at any time. Its value is the weight of ColorStar, held to 0..1: 2 counts as 1
  // and gives ColorStar, the -1 below counts as 0 and gives ColorEnd. The checks ask for exact
  // equality, so a blend that rounds at its ends would fail.
  c->_Color = engine::AnimationCurve::Linear(0, 2, 10, 2);
  c->gameObject()->SetActive(true);
  auto* image = c->gameObject()->GetComponent<engine::Image>();
  EXPECT_EQ(image->color(), c->ColorStar);
  c->_Color = engine::AnimationCurve::Linear(0, -1, 10, -1);
  // Called directly to run one step with the new curve, without waiting for a frame.
  c->FixedUpdate();
  EXPECT_EQ(image->color(), c->ColorEnd);
  // Without ColorRGBA the curve value goes straight into alpha, and red keeps what the previous
  // step wrote.
  c->ColorRGBA = false;
  c->_Color = engine::AnimationCurve::Linear(0, 1.5f, 10, 1.5f);
  c->FixedUpdate();
  EXPECT_EQ(image->color().a, 1.5f);  // alpha only, not clamped
  EXPECT_EQ(image->color().r, c->ColorEnd.r);
}

TEST_F(UIScaleRoundColorTest, ScaleAndRotationRunOnTheFixedStep) {
  UIScaleRoundColor* c = NewAnimated();
  auto* rect = static_cast<engine::RectTransform*>(c->transform());
  // Set before activation, as this is the base that the curve adds to and that disabling puts
  // back.
  rect->SetLocalScale({2, 2, 2});
  c->_Scale = engine::AnimationCurve::Linear(0, 0, 1, 1);
  c->gameObject()->SetActive(true);  // one step at once
  EXPECT_NEAR(c->timer, 0.02f, 1e-6f);
  // The curve returns the time itself, 0.02 after one step, and is added to the base: 2 + 0.02 =
  // 2.02. Multiplying would give 0.04.
  EXPECT_NEAR(rect->LocalScale().x, 2.02f, 1e-4f);
  // Five degrees for each fixed step by default, so 15 after the three steps further down.
  EXPECT_NEAR(rect->LocalEulerAngles().z, 5.0f, 1e-3f);
  Step(3);  // 0.05 s: two fixed steps
  // 0.02 from activation plus two steps of 0.02. The remaining 0.01 s is too short for another
  // step.
  EXPECT_NEAR(c->timer, 0.06f, 1e-5f);
  EXPECT_NEAR(rect->LocalEulerAngles().z, 15.0f, 1e-3f);
  c->gameObject()->SetActive(false);
  EXPECT_EQ(rect->LocalScale(), Vector3(2, 2, 2));
  // Disabling also takes the component off the fixed-step list, so the timer stands still in the
  // frames that follow.
  EXPECT_EQ(engine::FixedStep::Count(), 0);
  Step(3);
  EXPECT_NEAR(c->timer, 0.06f, 1e-5f);
}

}  // namespace
