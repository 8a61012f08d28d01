// The map test camera over a ground box, with an orthographic camera looking
// straight down from above the origin (screen right is +x, screen up is +z).
#include "devtools/MapCameraController.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "core/CoreFixture.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/Quaternion.h"
#include "engine/gesture/TouchGestures.h"
#include "worldmap/territory/TerritoryDynamic.h"
#include "worldmap/territory/TerritoryManager.h"
#include "worldmap/world/WorldMapController.h"

namespace {

using Lumora::GameFramework::MapCameraController;
using engine::Vector2;
using engine::Vector3;
using engine::gesture::Gesture;
using engine::gesture::TouchGestures;

class MapCameraControllerTest : public testing_support::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    // ScreenOf works with the fixed half sizes 960 and 540, so the resolution has to match them.
    engine::Screen::SetResolution(1920, 1080);
    auto* ground = engine::GameObject::Create("Ground")->AddComponent<engine::BoxCollider>();
    ground->size = Vector3(100000, 1, 100000);
    // A box of height 1 centred at -0.5 has its top face at y = 0, so the points hit by the ray
    // lie on the ground plane.
    ground->center = Vector3(0, -0.5f, 0);
    auto* camObject = engine::GameObject::Create("Camera");
    camObject->transform()->SetPosition(Vector3(0, 50, 0));
    camObject->transform()->SetRotation(engine::Quaternion::Euler(90, 0, 0));
    camera = camObject->AddComponent<engine::Camera>();
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(5.0f);
    gestures = engine::GameObject::Create("Gestures")->AddComponent<TouchGestures>();
    root = engine::GameObject::Create("CameraRoot")->transform();
    controller = engine::GameObject::Create("MapCamera")->AddComponent<MapCameraController>();
    controller->CameraRoot = root;
    controller->MainCamera = camera;
    // The first frame runs after the root and the camera are assigned. The size of 5 set above
    // becomes the controller's default size, to which a tap later zooms back.
    Step();
  }
  void TearDown() override {
    // The hook is static and tests replace it with lambdas that capture their locals, so it must
    // be put back before the next test.
    MapCameraController::gardenSetItem = &MapCameraController::SetItemOnLoadedGarden;
    CoreTest::TearDown();
  }

  // The screen point above a ground point at the camera's current size.
  Vector2 ScreenOf(float x, float z) const {
    // The orthographic size is half the view's height. At size 5, 10 units span 1080 pixels, so
    // the ground point (3, -2) lies at the pixel (960 + 324, 540 - 216) = (1284, 324). A result is
    // valid just for the size at which it was computed.
    const float unitsPerPixel = 2.0f * camera->orthographicSize() / 1080.0f;
    return Vector2(960.0f + x / unitsPerPixel, 540.0f + z / unitsPerPixel);
  }
  static Gesture At(const Vector2& position, int touches = 1) {
    Gesture g;
    g.position = position;
    g.touchCount = touches;
    return g;
  }

  engine::Camera* camera = nullptr;
  TouchGestures* gestures = nullptr;
  engine::Transform* root = nullptr;
  MapCameraController* controller = nullptr;
};

TEST_F(MapCameraControllerTest, TheGroundPointComesFromTheRayCastAndAMissReadsAsTheOrigin) {
  EXPECT_EQ(controller->DefaultSize(), 5.0f);
  controller->OnDragStart(At(ScreenOf(3.0f, -2.0f)));
  EXPECT_NEAR(controller->TouchBeginPos().x, 3.0f, 1e-3f);
  EXPECT_NEAR(controller->TouchBeginPos().z, -2.0f, 1e-3f);
  // A drag switches pinch recognition off when it starts and back on when it ends.
  EXPECT_FALSE(gestures->enablePinch);
  engine::GameObject::DestroyImmediate(engine::GameObject::Find("Ground"));
  controller->OnDragStart(At(ScreenOf(3.0f, -2.0f)));
  // The miss overwrites the point stored by the first drag; it does not keep the old one.
  EXPECT_EQ(controller->TouchBeginPos(), Vector3(0, 0, 0));
  controller->OnDragEnd(At(ScreenOf(0, 0)));
  EXPECT_TRUE(gestures->enablePinch);
}

TEST_F(MapCameraControllerTest, ADragMovesTheRootAgainstTheFingerClampedToTheArea) {
  struct Case {
    // The area holds the lower x and z first and then the upper x and z. The last case shows that
    // these are bounds and not a width and height: read as a size, its range would end at 0 and
    // stop the move to 120.
    engine::Vector4 area;
    Vector3 expected;
  };
  const Case cases[] = {
      {engine::Vector4(0, 0, 100, 50), Vector3(100, 0, 50)},
      {engine::Vector4(0, 0, 0, 0), Vector3(120, 0, 70)},     // all zero: no bounds
      {engine::Vector4(0, 0, 100, 0), Vector3(120, 0, 70)},   // a z range of 0: no bounds either
      {engine::Vector4(-500, -500, 500, 500), Vector3(120, 0, 70)},
  };
  // At size 100 the view reaches 100 units up and about 178 sideways from its centre, so the whole
  // drag stays on the screen.
  camera->SetOrthographicSize(100.0f);
  for (const Case& c : cases) {
    root->SetLocalPosition(Vector3(0, 0, 0));
    controller->Area = c.area;
    controller->OnDragStart(At(ScreenOf(0, 0)));
    // The finger moves by (-120, -70), so the root moves by (120, 70) before clamping; the first
    // area cuts that to (100, 50).
    controller->OnDrag(At(ScreenOf(-120, -70)));
    const Vector3 p = root->LocalPosition();
    EXPECT_NEAR(p.x, c.expected.x, 0.05f) << c.area.z;
    EXPECT_NEAR(p.y, 0.0f, 1e-6f);
    EXPECT_NEAR(p.z, c.expected.z, 0.05f) << c.area.z;
  }
  // Two fingers, or a pinch in progress, do not drag.
  root->SetLocalPosition(Vector3(0, 0, 0));
  controller->OnDrag(At(ScreenOf(-10, -10), 2));
  Gesture pinch = At(ScreenOf(0, 0), 2);
  // The pinch leaves the controller in its pinch state, so even the one-finger drag after it is
  // ignored.
  controller->OnPinch(pinch);
  controller->OnDrag(At(ScreenOf(-10, -10)));
  EXPECT_EQ(root->LocalPosition(), Vector3(0, 0, 0));
}

TEST_F(MapCameraControllerTest, APinchZoomsTheOrthographicSizeWithinItsBounds) {
  camera->SetOrthographicSize(100.0f);
  Gesture g = At(ScreenOf(0, 0), 2);
  g.deltaPinch = 6.0f;
  controller->OnPinch(g);
  EXPECT_TRUE(controller->InPinch());
  // The change scales with the current size and the frame step, so zooming feels alike at each
  // size: the size falls by 100 * 6 * kStep.
  EXPECT_NEAR(camera->orthographicSize(), 100.0f - 100.0f * 6.0f * kStep, 1e-3f);
  // A negative delta zooms out. Both extreme values overshoot by far, so the exact limits 320 and
  // 1 are what remains.
  g.deltaPinch = -1000.0f;
  controller->OnPinch(g);
  EXPECT_EQ(camera->orthographicSize(), 320.0f);
  g.deltaPinch = 1000.0f;
  controller->OnPinch(g);
  EXPECT_EQ(camera->orthographicSize(), 1.0f);
}

TEST_F(MapCameraControllerTest, ATapZoomedOutFliesToThePointAndZoomsBackToTheStartSize) {
  // A size of 12 counts as zoomed out, while the tests below use 8 as zoomed in; the limit lies
  // between the two.
  camera->SetOrthographicSize(12.0f);
  std::vector<std::tuple<int, int, int, int, int>> garden;
  MapCameraController::gardenSetItem = [&](int x, int z, int w, int h, int type) {
    garden.emplace_back(x, z, w, h, type);
    return true;
  };
  TouchGestures::On_SimpleTap.Invoke(At(ScreenOf(30, -20)));
  Step(40);  // past the 0.5 s flight
  EXPECT_NEAR(root->Position().x, 30.0f, 0.05f);
  EXPECT_NEAR(root->Position().y, 0.0f, 1e-4f);
  EXPECT_NEAR(root->Position().z, -20.0f, 0.05f);
  EXPECT_NEAR(camera->orthographicSize(), 5.0f, 1e-4f);
  // A tap that starts a flight does not act on the cell under it as well.
  EXPECT_TRUE(garden.empty());
}

TEST_F(MapCameraControllerTest, ATapZoomedInActsOnTheCellTruncatedTowardZero) {
  camera->SetOrthographicSize(8.0f);
  std::vector<std::tuple<int, int, int, int, int>> garden;
  MapCameraController::gardenSetItem = [&](int x, int z, int w, int h, int type) {
    garden.emplace_back(x, z, w, h, type);
    return true;
  };
  TouchGestures::On_SimpleTap.Invoke(At(ScreenOf(-0.7f, 2.3f)));
  TouchGestures::On_SimpleTap.Invoke(At(ScreenOf(-1.5f, -3.5f)));
  TouchGestures::On_SimpleTap.Invoke(At(ScreenOf(4.0f, 4.0f), 2));  // two fingers: no tap
  using Call = std::tuple<int, int, int, int, int>;
  // Truncation turns -0.7 into 0 and -3.5 into -3, where rounding down would give -1 and -4. Cells
  // next to an axis therefore also take taps from just across it.
  EXPECT_EQ(garden, (std::vector<Call>{{0, 2, 1, 1, 0}, {-1, -3, 1, 1, 0}}));
  Step(40);
  // Frames beyond the length of a flight show that a tap zoomed in moves neither the root nor the
  // zoom.
  EXPECT_EQ(root->Position(), Vector3(0, 0, 0));
  EXPECT_EQ(camera->orthographicSize(), 8.0f);
  // Without a garden map (the seam says so) nothing else happens.
  MapCameraController::gardenSetItem = [](int, int, int, int, int) { return false; };
  TouchGestures::On_SimpleTap.Invoke(At(ScreenOf(1, 1)));
}

TEST_F(MapCameraControllerTest, WithAWorldMapATapSelectsTheTerritoryBuildingOfKingdomOneAtTheCell) {
  camera->SetOrthographicSize(8.0f);
  int gardenCalls = 0;
  MapCameraController::gardenSetItem = [&](int, int, int, int, int) { return ++gardenCalls > 0; };
  auto* worldObject = engine::GameObject::Create("World");
  auto* world = worldObject->AddComponent<Lumora::GameFramework::WorldMapController>();
  auto* territory = worldObject->AddComponent<Lumora::GameFramework::TerritoryManager>();
  world->config.TerritoryMgr = territory;
  auto* previewObject = engine::GameObject::Create("Preview");
  // Starts hidden, so that finding it hidden at the end shows that no building was selected.
  previewObject->SetActive(false);
  auto* preview = previewObject->AddComponent<Lumora::GameFramework::TerritoryDynamic>();
  territory->BuildingItem = engine::Ref<Lumora::GameFramework::TerritoryDynamic>(preview);
  // The taps below depend on the world map being the current instance; without it they would reach
  // the garden hook instead.
  ASSERT_EQ(Lumora::GameFramework::WorldMapController::Instance, world);
  controller->ClickType = MapCameraController::ClickActionType::SelectTerritoryBuilding;
  TouchGestures::On_SimpleTap.Invoke(At(ScreenOf(-0.7f, 5.2f)));
  // Even with no action chosen, a tap over a world map does not fall through to the garden.
  controller->ClickType = MapCameraController::ClickActionType::None;
  TouchGestures::On_SimpleTap.Invoke(At(ScreenOf(2.5f, 2.5f)));
  // Kingdom 1 holds no building at (0, 5): the preview stays hidden.
  EXPECT_FALSE(preview->gameObject()->activeSelf());
  EXPECT_EQ(gardenCalls, 0) << "the world map comes first";
  engine::GameObject::DestroyImmediate(worldObject);
  engine::GameObject::DestroyImmediate(previewObject);
}

TEST_F(MapCameraControllerTest, TheControllerLeavesTheGestureEventsWhenDestroyed) {
  // Counts are compared with their earlier values, because other listeners may be subscribed to
  // the same static events.
  const int taps = TouchGestures::On_SimpleTap.Count();
  const int drags = TouchGestures::On_Drag.Count();
  engine::GameObject::DestroyImmediate(controller->gameObject());
  EXPECT_EQ(TouchGestures::On_SimpleTap.Count(), taps - 1);
  EXPECT_EQ(TouchGestures::On_Drag.Count(), drags - 1);
  // A subscription left behind would make this call run on the destroyed controller.
  TouchGestures::On_SimpleTap.Invoke(At(ScreenOf(0, 0)));
}

}  // namespace
