// The facade's scene objects and UI geometry, driven by
// tests/facade/scripts/LuaHelperScene.lua over objects built here.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/CoreFixture.h"
#include "core/GameConfig.h"
#include "core/GameData.h"
#include "engine/Application.h"
#include "engine/DevicePlatform.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "facade/LuaHelperFixture.h"
#include "luabind/ClassBuilder.h"
#include "ui/ButtonEx.h"
#include "ui/MainUI.h"

namespace {

using engine::GameObject;
using engine::RectTransform;

// Runs the scene, geometry and canvas functions of the facade from Lua over objects that each test
// builds in C++. Objects go in as Lua globals through Set, a named script function runs, and
// results come back through Global, Obj and Objs or are read from the engine objects themselves.
// Expected numbers follow from the sizes and resolution set in the test, so changing one of those
// means working out the others again. Some tests also change static state such as the screen, the
// device platform and GameConfig.
class LuaHelperSceneTest : public helper_testing::ScriptHost<testing_support::CoreTest> {
 protected:
  void SetUp() override {
    ScriptHost::SetUp();
    OpenScript("LuaHelperScene");
  }
  // The device platform is process-wide. Removing it here keeps one test's cut-outs or safe area
  // out of the next, and does nothing a test must remember itself.
  void TearDown() override {
    engine::DevicePlatform::Uninstall();
    ScriptHost::TearDown();
  }
  template <typename T>
  T Global(const char* name) {
    return state->GetGlobal<T>(name);
  }
  // Reads a Lua global as an object through the stack. The pointer is taken before the pop, which
  // leaves the stack as it was found; a script's nil result is expected to arrive as nullptr, as
  // "hidden" shows.
  GameObject* Obj(const char* name) {
    lua_State* L = state->L();
    lua_getglobal(L, name);
    GameObject* go = cobalt::lua::Convert<GameObject*>::Get(L, -1);
    lua_pop(L, 1);
    return go;
  }
  // Lua arrays count from 1. Each lua_rawgeti puts the element on top of the table, so the pop
  // inside the loop is what makes index -1 mean the table again for the next length check and
  // read. The last pop removes the table itself.
  std::vector<GameObject*> Objs(const char* name) {
    lua_State* L = state->L();
    lua_getglobal(L, name);
    std::vector<GameObject*> out;
    for (int i = 1; i <= static_cast<int>(lua_objlen(L, -1)); ++i) {
      lua_rawgeti(L, -1, i);
      out.push_back(cobalt::lua::Convert<GameObject*>::Get(L, -1));
      lua_pop(L, 1);
    }
    lua_pop(L, 1);
    return out;
  }
  static engine::Camera* NewCameraObject() {
    return GameObject::Create("camera")->AddComponent<engine::Camera>();
  }
  // The object is created with a RectTransform in place of the plain Transform, which is what
  // makes the static_cast of its transform valid.
  static RectTransform* Rect(const char* name, engine::Vector2 size, engine::Vector2 at) {
    GameObject* go = GameObject::Create(name, nullptr, std::make_unique<RectTransform>(), true);
    auto* rect = static_cast<RectTransform*>(go->transform());
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(at);
    return rect;
  }
};

TEST_F(LuaHelperSceneTest, ChildFindsWalkOneLevelOrThePreOrder) {
  // Root { A { Target (inactive) { Leaf } }, Target { Target } }
  GameObject* root = GameObject::Create("Root");
  GameObject* a = GameObject::Create("A", root->transform());
  GameObject* deep1 = GameObject::Create("Target", a->transform());
  GameObject::Create("Leaf", deep1->transform());
  // Switching off this branch shows that the child finds look at inactive objects too, unlike the
  // engine-wide find tested below.
  deep1->SetActive(false);
  GameObject* direct = GameObject::Create("Target", root->transform());
  GameObject* deep2 = GameObject::Create("Target", direct->transform());
  Set("root", root);
  Run("ChildFinds");
  EXPECT_EQ(Obj("direct"), direct) << "the first direct child, not the earlier grandchild";
  EXPECT_EQ(Obj("first"), deep1) << "pre-order reaches A's subtree first, inactive or not";
  EXPECT_EQ(Obj("itself"), root);
  EXPECT_EQ(Objs("all"), (std::vector<GameObject*>{deep1, direct, deep2}));
  EXPECT_EQ(Objs("fromTarget"), (std::vector<GameObject*>{direct, deep2}))
      << "the parent itself comes first";
}

TEST_F(LuaHelperSceneTest, FindAndDestroyGoThroughTheEngine) {
  GameObject* root = GameObject::Create("Root");
  GameObject* leaf = GameObject::Create("Leaf", root->transform());
  leaf->SetActive(false);
  GameObject* doomed = GameObject::Create("Doomed");
  GameObject* gone = GameObject::Create("Gone");
  // The id is taken while the object lives, because the pointer must not be used to ask about it
  // after destruction.
  engine::ObjectId doomedId = doomed->Id();
  Set("doomed", doomed);
  Set("gone", gone);
  Run("Destroy");
  EXPECT_EQ(Obj("found"), root);
  EXPECT_EQ(Obj("hidden"), nullptr) << "inactive objects are not found";
  EXPECT_EQ(GameObject::Find("Gone"), nullptr);
  Step(10);  // 1/6 s: not yet
  EXPECT_TRUE(engine::ObjectTable::IsAlive(doomedId));
  // Together with the ten steps above this makes 40 frames, or 2/3 s at 60 frames a second, so the
  // delayed destruction must fall between 1/6 s and 2/3 s.
  Step(30);
  EXPECT_FALSE(engine::ObjectTable::IsAlive(doomedId));
}

// The checks are in the script function itself; nothing is compared on this side.
TEST_F(LuaHelperSceneTest, PolygonsCountCrossingsEvenOdd) { Run("Polygons"); }

// With centred pivots Wide covers x -100 to 100 and y -10 to 10, and Tall the reverse. They cross
// in the middle, yet Wide's corner (100, 10) is outside Tall, whose x ends at 10, and Tall's
// corner (10, 100) is outside Wide. Small covers x 90 to 110 and y -10 to 10, so its left corners
// lie on Wide's long edges, while Far starts at x 490, well clear of the others.
TEST_F(LuaHelperSceneTest, RectanglesOverlapOnlyByACornerInside) {
  Set("wide", Rect("Wide", {200, 20}, {0, 0}));
  Set("tall", Rect("Tall", {20, 200}, {0, 0}));
  Set("small", Rect("Small", {20, 20}, {100, 0}));
  Set("far", Rect("Far", {20, 20}, {500, 0}));
  Run("Overlaps");
  EXPECT_FALSE(Global<bool>("crossed")) << "a cross holds no corner of the other";
  EXPECT_TRUE(Global<bool>("cornered"));
  EXPECT_TRUE(Global<bool>("cornered2"));
  EXPECT_FALSE(Global<bool>("apart"));
}

TEST_F(LuaHelperSceneTest, StretchingNeedsAUIRectangle) {
  GameObject* plain = GameObject::Create("Plain");
  plain->transform()->SetLocalScale({2, 2, 2});
  // Size, position, scale and lower anchor all start away from the values expected afterwards, so
  // each of those checks proves that the call wrote the property.
  RectTransform* panel = Rect("Panel", {50, 60}, {5, 6});
  panel->SetLocalScale({3, 3, 3});
  panel->SetAnchorMin({0.5f, 0.5f});
  Set("plain", plain);
  Set("panel", panel->gameObject());
  Run("Stretch");
  // Two objects are handed over but one error is expected: the plain object is refused and the
  // panel is not.
  EXPECT_EQ(m_log.Count(engine::LogType::Error), 1u);
  EXPECT_TRUE(m_log.Contains("transform failed"));
  EXPECT_EQ(plain->transform()->LocalScale(), (engine::Vector3{2, 2, 2})) << "nothing changes";
  EXPECT_EQ(panel->anchorMin(), (engine::Vector2{0, 0}));
  EXPECT_EQ(panel->anchorMax(), (engine::Vector2{1, 1}));
  EXPECT_EQ(panel->anchoredPosition3D(), (engine::Vector3{0, 0, 0}));
  EXPECT_EQ(panel->sizeDelta(), (engine::Vector2{0, 0}));
  EXPECT_EQ(panel->LocalScale(), (engine::Vector3{1, 1, 1}));
}

TEST_F(LuaHelperSceneTest, TheTopNotchInUIUnits) {
  RectTransform* uiRoot = Rect("UIRoot", {500, 1000}, {0, 0});
  Set("uiRoot", uiRoot);
  // A screen 2000 pixels high over a root 1000 units high gives half a UI unit for each pixel, the
  // factor behind the numbers below.
  engine::Screen::SetResolution(1000, 2000);
  // No cut-outs: 0 whatever the root.
  Run("Notch");
  EXPECT_EQ(Global<float>("notch"), 0.0f);
  uiRoot->SetSizeDelta({500, 4000});
  Run("Notch");
  EXPECT_EQ(Global<float>("notch"), 0.0f);
  // A cut-out touching the top edge: its height in UI units.
  uiRoot->SetSizeDelta({500, 1000});
  auto& device = engine::DevicePlatform::Install(std::make_unique<engine::ScriptedDevicePlatform>());
  // Screen y grows upwards: 1900 + 100 reaches the top edge at 2000, so this counts as a top
  // notch. Its 100 pixels become 100 * 1000 / 2000 = 50 units.
  device.SetScreenCutouts({engine::Rect(400, 1900, 200, 100)});
  Run("Notch");
  EXPECT_FLOAT_EQ(Global<float>("notch"), 50.0f);
  EXPECT_FLOAT_EQ(Global<float>("allowed"), 50.0f);
  EXPECT_EQ(Global<float>("tooTall"), 0.0f) << "0, not the maximum, for a taller notch";
}

TEST_F(LuaHelperSceneTest, SortingOrderTurnsOnTheCanvasOwnSorting) {
  GameObject* go = GameObject::Create("Canvas", nullptr, std::make_unique<RectTransform>(), true);
  auto* canvas = go->AddComponent<engine::Canvas>();
  Set("canvas", static_cast<engine::Component*>(canvas));
  Run("SortingOrder");
  EXPECT_TRUE(canvas->overrideSorting());
  EXPECT_EQ(canvas->sortingOrder(), 7);
}

TEST_F(LuaHelperSceneTest, TheSafeAreaBandsInUIUnits) {
  RectTransform* uiRoot = Rect("UIRoot", {500, 1000}, {0, 0});
  Set("uiRoot", uiRoot);
  engine::Screen::SetResolution(1000, 2000);
  Run("SafeArea");
  EXPECT_EQ(Global<float>("top"), 0.0f) << "the whole screen by default";
  EXPECT_EQ(Global<float>("bottom"), 0.0f);
  auto& device = engine::DevicePlatform::Install(std::make_unique<engine::ScriptedDevicePlatform>());
  device.SetSafeArea(engine::Rect(0, 100, 1000, 1700));  // 200 px unsafe at the top, 100 at the bottom
  Run("SafeArea");
  // The safe area ends at 100 + 1700 = 1800, leaving 200 of 2000 pixels above it, which is 100
  // units. The 100 pixels below it give 50 in the same way.
  EXPECT_FLOAT_EQ(Global<float>("top"), 100.0f);
  EXPECT_FLOAT_EQ(Global<float>("bottom"), 50.0f);
}

TEST_F(LuaHelperSceneTest, OpenUV2ReplacesTheExtraChannels) {
  GameObject* go = GameObject::Create("Canvas", nullptr, std::make_unique<RectTransform>(), true);
  auto* canvas = go->AddComponent<engine::Canvas>();
  // The starting value 9 has a bit that the expected 3 lacks. Merging the new channels into the
  // old ones would give 9 | 3 = 11, so 3 proves replacement.
  canvas->SetAdditionalShaderChannels(8 | 1);
  Set("canvas", static_cast<engine::Component*>(canvas));
  Run("OpenUV2");
  EXPECT_EQ(canvas->additionalShaderChannels(), 3);
}

TEST_F(LuaHelperSceneTest, UIPositionsOfTheMainUI) {
  Set("camera", NewCameraObject());
  // The flag is static, so the test sets its starting value and does not rely on what ran before.
  Lumora::GameFramework::GameConfig::IsInited = false;
  Run("PositionsBeforeInitialisation");

  GameObject* root = GameObject::Create("Root");
  auto* data = root->AddComponent<Lumora::GameFramework::GameData>();
  Lumora::GameFramework::BuildMainUI(root, data);
  Lumora::GameFramework::GameConfig::gameData = data;
  // Brings the canvas layout up to date before positions are read; the centre taken below would
  // otherwise come from rectangles not yet laid out.
  engine::Canvas::ForceUpdateCanvases();
  engine::Camera* ui = data->UICamera.Get();
  ASSERT_NE(ui, nullptr);
  // The world point and the screen point at the main UI root's centre.
  const engine::Vector3 centre = data->MainUIRoot->transform()->Position();
  const engine::Vector3 screen = ui->WorldToScreenPoint(centre);
  state->SetGlobal("WORLD", centre);
  // The script gets x and y alone; the depth that WorldToScreenPoint also returns is dropped.
  state->SetGlobal("SCREEN", engine::Vector2{screen.x, screen.y});
  Set("uiRoot", data->MainUIRoot.Get());
  Set("canvas", static_cast<engine::Component*>(data->MainUI.Get()));
  Run("PositionsInTheMainUI");
  const auto centreLocal = Global<engine::Vector2>("centre");
  // World to screen to local is a chain of float transforms, so the centre is compared with a
  // tolerance and not exactly.
  EXPECT_NEAR(centreLocal.x, 0.0f, 1e-3f) << "the one-argument form runs without IsInited";
  EXPECT_NEAR(centreLocal.y, 0.0f, 1e-3f);
  EXPECT_NEAR(Global<engine::Vector2>("centre2").x, 0.0f, 1e-3f);
  EXPECT_NEAR(Global<float>("sx"), 0.0f, 1e-3f);
  EXPECT_NEAR(Global<float>("sy"), 0.0f, 1e-3f);
  EXPECT_EQ(Global<engine::Vector2>("mouse"), (engine::Vector2{0, 0})) << "not initialised yet";
  // The same script function runs again with nothing but this flag changed, so the different mouse
  // result can be put down to the flag.
  Lumora::GameFramework::GameConfig::IsInited = true;
  Run("PositionsInTheMainUI");
  EXPECT_NE(Global<engine::Vector2>("mouse"), (engine::Vector2{0, 0})) << "the mouse at the screen's origin";
}

TEST_F(LuaHelperSceneTest, TheDisabledClickHandlerIsReplaced) {
  Run("ButtonDisable");
  // An assertion and not an expectation, since the next line calls the handler and must not do so
  // when it is unset.
  ASSERT_TRUE(Lumora::GameFramework::ButtonEx::onClickDisable);
  Lumora::GameFramework::ButtonEx::onClickDisable("key_locked");
  EXPECT_EQ(recorded, (std::vector<std::string>{"disabled key_locked"}));
  // The handler is static and leads into this test's Lua state. It is cleared here, before
  // TearDown, so that it does not outlive that state.
  Lumora::GameFramework::ButtonEx::onClickDisable = nullptr;
}

}  // namespace
