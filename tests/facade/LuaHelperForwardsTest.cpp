// The facade's component helpers, the event system's raycast and the
// forwards to the UI follow and zoom-scale managers, driven by
// tests/facade/scripts/LuaHelperForwards.lua.
#include <gtest/gtest.h>

#include <string>

#include "core/CoreFixture.h"
#include "core/GameConfig.h"
#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventData.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTestUtil.h"
#include "facade/LuaHelperFixture.h"
#include "luabind/ClassBuilder.h"
#include "ui/UIFollow.h"
#include "ui/UIScale.h"
#include "worldmap/core/MapDefine.h"

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using namespace Lumora::GameFramework;

// Each test builds native objects, publishes them to Lua as globals through Set, runs a named case
// and then inspects the same objects from C++. Components, raycasts, follow, scale and terrain
// offset are covered this way. The tests depend on frames: Step lets deferred removals, new event
// systems and camera canvases take effect between a script call and the check. Several tests also
// run a case before the object it needs exists, to pin down the behaviour without it.
class LuaHelperForwardsTest : public helper_testing::ScriptHost<testing_support::CoreTest> {
 protected:
  void SetUp() override {
    ScriptHost::SetUp();
    OpenScript("LuaHelperForwards");
  }
  // A perspective camera at z -10 looking along +z renders a camera-mode canvas.
  ui_test::CanvasParts CameraCanvas() {
    GameConfig::IsInited = true;
    engine::Screen::SetResolution(800, 600);
    GameObject* camObject = GameObject::Create("Camera");
    camObject->SetTag("MainCamera");
    camObject->transform()->SetPosition({0, 0, -10});
    auto* camera = camObject->AddComponent<engine::Camera>();
    ui_test::CanvasParts parts = ui_test::NewCanvas("Canvas");
    parts.canvas->SetRenderMode(engine::RenderMode::ScreenSpaceCamera);
    parts.canvas->SetWorldCamera(camera);
    // One frame passes with the camera attached before the canvas is handed out for projecting.
    Step();
    return parts;
  }
};

// Compares axis by axis with a tolerance of 0.001, so a failure tells which coordinate is off. The
// expected value comes first.
void ExpectNear(const Vector2& expected, const Vector2& actual) {
  EXPECT_NEAR(expected.x, actual.x, 1e-3f);
  EXPECT_NEAR(expected.y, actual.y, 1e-3f);
}

TEST_F(LuaHelperForwardsTest, ComponentsAreFoundOrAddedAndRemovedByType) {
  GameObject* go = GameObject::Create("Holder", nullptr, std::make_unique<engine::RectTransform>(), true);
  auto* group = go->AddComponent<engine::CanvasGroup>();
  Set("go", go);
  // Set deduces its type from the argument, so the cast makes Lua receive a Component pointer and
  // not a CanvasGroup one.
  Set("group", static_cast<engine::Component*>(group));
  Run("Components");
  EXPECT_NE(go->GetComponent<engine::Image>(), nullptr);
  // Counted after the first case has added the Image, so the comparison below sees only what the
  // deferred removal does.
  const size_t components = go->Components().size();
  Run("RemoveDeferred");
  // The group pointer may be read here because the component still exists; after the Step the test
  // asks the object instead.
  EXPECT_TRUE(group->IsDestroying());
  EXPECT_EQ(go->Components().size(), components) << "a deferred removal waits for the frame's end";
  Step();
  EXPECT_EQ(go->GetComponent<engine::CanvasGroup>(), nullptr);
  Run("RemoveImmediate");
  EXPECT_EQ(go->GetComponent<engine::Image>(), nullptr);
}

TEST_F(LuaHelperForwardsTest, RaycastAllListsEveryGraphicUnderThePointer) {
  engine::Screen::SetResolution(800, 600);
  ui_test::CanvasParts parts = ui_test::NewCanvas("Canvas");
  for (const char* name : {"Back", "Front"}) {
    ui_test::NewRect(name, parts.rect, {200, 200}, {})->gameObject()->AddComponent<engine::Image>();
  }
  engine::PointerEventData data;
  // The centre of the 800 by 600 screen. The event data is handed to Lua by address, so this local
  // has to live through both runs below.
  data.position = Vector2(400, 300);
  cobalt::lua::PushValue(state->L(), &data);
  lua_setglobal(state->L(), "eventData");
  // This has to run before NewEventSystem, since it covers the call with no event system in the
  // scene.
  Run("RaycastWithoutEventSystem");
  ui_test::NewEventSystem();
  Step();
  Run("RaycastAll");
}

TEST_F(LuaHelperForwardsTest, FollowForwardsReachTheFollowManager) {
  ui_test::CanvasParts parts = CameraCanvas();
  engine::RectTransform* rect = ui_test::NewRect("Label", parts.rect, {50, 20}, {});
  engine::Transform* target = GameObject::Create("Target")->transform();
  target->SetPosition({1, 2, 0});
  Set("rect", static_cast<engine::Transform*>(rect));
  Set("target", target);
  Set("canvas", static_cast<engine::Component*>(parts.canvas));
  // The id is passed as a double, the form of a Lua number, so that the script can name the rect
  // by id.
  state->SetGlobal("rectId", static_cast<double>(rect->InstanceId()));
  // TryGetInstance only looks and creates nothing, so null here shows that the script's call is
  // what brings the manager into being.
  EXPECT_EQ(CityUIFollowManager::TryGetInstance(), nullptr);

  Run("FollowOnce");
  ASSERT_NE(CityUIFollowManager::TryGetInstance(), nullptr) << "created on first use";
  // The target stands at (1, 2, 0), so the label must sit where a point 1 higher, (1, 3, 0),
  // projects. The one-time follow places it and leaves no item behind.
  ExpectNear(UIFollowProject({1, 3, 0}, *parts.canvas), rect->anchoredPosition());
  EXPECT_TRUE(CityUIFollowManager::Instance()->Items().empty());

  Run("FollowKept");
  CityUIFollowManager* m = CityUIFollowManager::Instance();
  // Fatal on failure, because the next line indexes the first item.
  ASSERT_EQ(m->Items().size(), 1u);
  EXPECT_FLOAT_EQ(m->Items()[0].Offset.y, 2.0f);
  // The kept offset of 2 on the target's height of 2 gives the projected point (1, 4, 0).
  ExpectNear(UIFollowProject({1, 4, 0}, *parts.canvas), rect->anchoredPosition());
  Run("FollowRemoved");
  EXPECT_TRUE(m->Items().empty());
}

TEST_F(LuaHelperForwardsTest, ScaleForwardsRaiseBeforeTheManagerWokeThenReachIt) {
  engine::RectTransform* rect = ui_test::NewRect("Label");
  Set("rect", static_cast<engine::Transform*>(rect));
  Run("ScaleWithoutManager");
  EXPECT_FLOAT_EQ(rect->LocalScale().x, 1.0f) << "nothing changed";

  GameObject* rig = GameObject::Create("Rig");
  // The child camera is created before the manager component is added, so the rig is complete when
  // the manager wakes.
  GameObject::Create("Camera", rig->transform());
  rig->AddComponent<UIScaleManager>();
  state->SetGlobal("rectId", static_cast<double>(rect->InstanceId()));
  Run("ScaleWithManager");
  EXPECT_NEAR(rect->LocalScale().x, 2.0f, 1e-6f) << "ratio 0.5 times the new base scale 4";
}

TEST_F(LuaHelperForwardsTest, SetUIScaleWritesTheRatioOfAUIScaleOnly) {
  engine::RectTransform* scaled = ui_test::NewRect("Scaled");
  auto* component = scaled->gameObject()->AddComponent<UIScale>();
  engine::RectTransform* plain = ui_test::NewRect("Plain");
  Set("scaled", static_cast<engine::Transform*>(scaled));
  Set("plain", static_cast<engine::Transform*>(plain));
  Run("SetUIScale");
  EXPECT_FLOAT_EQ(component->ratio, 0.25f);
  // The call on the rect without a UIScale must not add one.
  EXPECT_EQ(plain->gameObject()->GetComponent<UIScale>(), nullptr);
}

TEST_F(LuaHelperForwardsTest, TheTerrainViewOffsetIsTheMapCamerasCurrentOne) {
  // The first run expects 8 without setting anything, so MapDefine::CameraViewOffset must hold 8
  // on entry. The second run, after the change to 13, shows that the value is read at each call
  // and not remembered.
  state->SetGlobal("expected", 8.0);
  Run("TerrainViewOffset");
  MapDefine::CameraViewOffset = 13;
  state->SetGlobal("expected", 13.0);
  Run("TerrainViewOffset");
}

}  // namespace
