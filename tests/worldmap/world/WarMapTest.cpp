// The war maps: the war-zone controller over a written Arsenal map (offset
// cell queries, the mini-map camera switch, a map without a setting), and
// its touch camera driven through the gesture events over a ground box seen
// by an orthographic camera looking straight down.
#include <gtest/gtest.h>

#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/Quaternion.h"
#include "engine/gesture/TouchGestures.h"
#include "worldmap/MapFixture.h"
#include "worldmap/motion/MapFlyerItem.h"
#include "worldmap/world/WorldMapFixture.h"
#include "worldmap/core/MapItemManager.h"
#include "worldmap/core/MapSetting.h"
#include "worldmap/world/TriangleWarMapController.h"
#include "worldmap/world/WarZoneCameraController.h"
#include "worldmap/world/WarZoneMapController.h"
#include "worldmap/world/WarZoneMapMask.h"

namespace {

using namespace map_testing;
using engine::Vector2;
using engine::Vector3;
using engine::gesture::Gesture;
using engine::gesture::TouchGestures;

// Orthographic, so screen and ground distances keep one fixed ratio; size 5 is half the view
// height in world units, and the tests' expected numbers build on it.
engine::Camera* MakeCamera(const std::string& name) {
  auto* camera = engine::GameObject::Create(name)->AddComponent<engine::Camera>();
  camera->SetOrthographic(true);
  camera->SetOrthographicSize(5.0f);
  return camera;
}

class WarZoneMapTest : public MapFilesTest {
 protected:
  // The map file is written and config is filled before Step starts the controller. With
  // withSetting false no file is written, which is how the empty state is reached.
  void Build(bool withSetting = true) {
    mf::MapDescription m = SampleMap();
    // (3, 4) seen from a controller at (100.7, 0, -20.2): cell (103, -16), wrapped (39, 48).
    m.SetCell(39, 48, 6);
    // A different value at the plain cell (3, 4): a query that left the offset out would return 2
    // instead of 6.
    m.SetCell(3, 4, 2);
    if (withSetting) WriteAll(m, MapType::Arsenal);
    main = MakeCamera("Main");
    big = MakeCamera("Big");
    mini = MakeCamera("Mini");
    cameraRoot = engine::GameObject::Create("CameraRoot")->transform();
    items = engine::GameObject::Create("Items")->AddComponent<MapItemManager>();
    auto* maskObject = engine::GameObject::Create("Mask");
    mask = maskObject->AddComponent<WarZoneMapMask>();
    for (int i = 0; i < 2; ++i) {
      auto* line = engine::GameObject::Create("Line");
      line->transform()->SetLocalScale(Vector3(2, 3, 1));
      mask->Lines.emplace_back(line->transform());
    }
    auto* go = engine::GameObject::Create("WarZone");
    go->transform()->SetLocalPosition(Vector3(100.7f, 0, -20.2f));
    controller = go->AddComponent<WarZoneMapController>();
    auto& c = controller->config;
    c.MainCamera = main;
    c.BigMapCamera = big;
    c.MiniMapCamera = mini;
    c.CameraRoot = cameraRoot;
    c.ItemMgr = items;
    c.Mask = mask;
    Step();
  }
  engine::Camera *main = nullptr, *big = nullptr, *mini = nullptr;
  engine::Transform* cameraRoot = nullptr;
  MapItemManager* items = nullptr;
  WarZoneMapMask* mask = nullptr;
  WarZoneMapController* controller = nullptr;
};

TEST_F(WarZoneMapTest, CellQueriesTakeTheOffsetTruncatedOnlyWhereTheyShould) {
  Build();
  EXPECT_EQ(WarZoneMapController::Instance, controller);
  ASSERT_TRUE(controller->State().Ready());
  // Dropping fractions toward zero turns (103.7, -16.2) into (103, -16); rounding down would give
  // -17 and miss the cell. The map's 64 cells then wrap it to (39, 48).
  EXPECT_EQ(controller->GetGridMask(3, 4), 6) << "cell (103, -16) wrapped";
  EXPECT_EQ(controller->GetTerrainType(3, 4), static_cast<int32_t>(controller->State().Setting()->GetTerrainType(3, 4)));
  EXPECT_EQ(mask->Lines[1]->LocalScale(), Vector3(2, 3, 1.0f)) << "size 5 × 0.2";
  cameraRoot->SetLocalPosition(Vector3(30, 0, 30));
  Step();
  EXPECT_TRUE(controller->InCameraArea(30, 30)) << "the area has no offset";
  // Taking the offset off this point would give about (30.3, 30.2), right beside the camera root,
  // so the false result shows that none is applied.
  EXPECT_FALSE(controller->InCameraArea(131, 10));
  engine::GameObject::DestroyImmediate(controller->gameObject());
  EXPECT_EQ(WarZoneMapController::Instance, nullptr);
}

TEST_F(WarZoneMapTest, ASecondSwitchCompletesTheFirstBeforeItStarts) {
  Build();
  // The camera being shown goes on at once and the old one goes off after the delay, so for a
  // moment both are enabled.
  controller->ShowMiniMap(true, false);
  EXPECT_TRUE(mini->enabled());
  EXPECT_TRUE(big->enabled()) << "disabled after 0.2 s";
  EXPECT_FALSE(items->enabled());
  controller->ShowMiniMap(true, false);
  EXPECT_FALSE(big->enabled()) << "the first switch completed at once";
  EXPECT_NE(controller->PendingSwitch(), 0);
  // Going back completes the second switch first, then turns the big camera on again and leaves
  // the mini one to the timer; 15 frames of 1/60 s are 0.25 s, past the 0.2 s.
  controller->ShowMiniMap(false, false);
  EXPECT_TRUE(big->enabled());
  EXPECT_TRUE(mini->enabled());
  Step(15, 1.0f / 60);
  EXPECT_FALSE(mini->enabled());
  EXPECT_TRUE(items->enabled());
  EXPECT_EQ(controller->PendingSwitch(), 0);
  // With true as the second argument nothing is deferred: both cameras have their final state on
  // return.
  controller->ShowMiniMap(true, true);
  EXPECT_FALSE(big->enabled());
  EXPECT_TRUE(mini->enabled());
}

TEST_F(WarZoneMapTest, AMapWithoutASettingLogsAndStaysEmpty) {
  Build(false);
  EXPECT_FALSE(controller->State().Ready());
  EXPECT_FALSE(errors.empty());
  EXPECT_EQ(controller->GetGridMask(3, 4), 0);
  Step();
}

TEST_F(WarZoneMapTest, TheTriangleWarControllerReadsItsOwnMap) {
  mf::MapDescription m = SampleMap();
  m.SetCell(5, 6, 9);
  WriteAll(m, MapType::TriangleWar);
  auto* go = engine::GameObject::Create("Triangle");
  go->transform()->SetLocalPosition(Vector3(-1.9f, 0, 2.9f));
  auto* triangle = go->AddComponent<TriangleWarMapController>();
  triangle->config.MainCamera = MakeCamera("Main");
  triangle->config.CameraRoot = engine::GameObject::Create("Root")->transform();
  Step();
  EXPECT_EQ(TriangleWarMapController::Instance, triangle);
  // Here the offset is truncated before the cell is added: 6 - 1 = 5 and 4 + 2 = 6, the cell
  // written above. Adding first would give 4.1 and 6.9, hence (4, 6).
  EXPECT_EQ(triangle->GetGridMask(6, 4), 9) << "(-1, 2) truncated toward zero";
}

// The flyers' placement check reads the world map's cells, truncated toward zero.
TEST_F(WarZoneMapTest, AFlyerCellCheckBlocksBuildingsForbiddenTowersAndBlack) {
  mf::MapDescription m = WorldMap(64);
  const uint8_t masks[] = {0, 1, 5, 6, 7, 8, 9};
  for (int i = 0; i < 7; ++i) m.SetCell(10 + i, 3, masks[i]);
  WriteAll(m);
  WorldScene scene = MakeWorldScene();
  scene.SetCamera(32, 32, 5);
  Step();
  ASSERT_EQ(WorldMapController::Instance, scene.controller);
  for (int i = 0; i < 7; ++i) {
    const bool blocked = masks[i] == 5 || masks[i] == 6 || masks[i] == 8 || masks[i] == 9;
    // The fractions .9 and .7 tell truncation from rounding: (10.9, 3.7) is cell (10, 3), where
    // rounding would read (11, 4).
    EXPECT_EQ(MapFlyerItem::IsPositionValid(Vector3(10.9f + static_cast<float>(i), 0, 3.7f)), !blocked)
        << int(masks[i]);
  }
}

class WarZoneCameraTest : public testing_support::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    // ScreenOf counts from the centre of this resolution, (960, 540), so the two must change
    // together.
    engine::Screen::SetResolution(1920, 1080);
    auto* ground = engine::GameObject::Create("Ground")->AddComponent<engine::BoxCollider>();
    // One unit high and centred at -0.5, the box has its top at y = 0, the plane in which the test
    // points lie.
    ground->size = Vector3(100000, 1, 100000);
    ground->center = Vector3(0, -0.5f, 0);
    bigRoot = engine::GameObject::Create("BigRoot")->transform();
    mipRoot = engine::GameObject::Create("MipRoot")->transform();
    big = MakeCamera("Big");
    big->transform()->SetPosition(Vector3(0, 50, 0));
    big->transform()->SetRotation(engine::Quaternion::Euler(90, 0, 0));
    mip = MakeCamera("Mip");
    gestures = engine::GameObject::Create("Gestures")->AddComponent<TouchGestures>();
    camera = engine::GameObject::Create("WarCamera")->AddComponent<WarZoneCameraController>();
    camera->BigCameraRoot = bigRoot;
    camera->MipCameraRoot = mipRoot;
    camera->BigCamera = big;
    camera->MipCamera = mip;
    // Wide enough that no drag is clamped unless a test narrows it.
    camera->Area = engine::Vector4(-1000, 0, 1000, 0);
    // This frame starts the components and gives Time::DeltaTime a value, by which PinchBy
    // divides.
    Step();
  }
  // Gives the pixel over ground point (x, z): the view is 2 × size units high on 1080 pixels, so
  // at size 5 x = 1 lies 108 pixels right of the centre. The size is read at the call, so take the
  // point after any zoom. The big camera is not a child of bigRoot, so points stay valid when the
  // roots move.
  Vector2 ScreenOf(float x, float z) const {
    const float unitsPerPixel = 2.0f * big->orthographicSize() / 1080.0f;
    return Vector2(960.0f + x / unitsPerPixel, 540.0f + z / unitsPerPixel);
  }
  static Gesture At(const Vector2& position, int touches = 1, float pinch = 0) {
    Gesture g;
    g.position = position;
    g.touchCount = touches;
    g.deltaPinch = pinch;
    return g;
  }
  // A pinch whose step moves the size by `by` at the last frame's time.
  Gesture PinchBy(float by) const {
    // Solves the zoom step, -deltaPinch × speed × frame time, for deltaPinch. A negative pinch
    // makes the size grow: for +7 at speed 2 and 1/60 s it is -210. The speed differs between the
    // maps, so build the gesture just before it is sent.
    return At(ScreenOf(0, 0), 2, -by / (camera->ZoomSpeedNow() * engine::Time::DeltaTime()));
  }
  engine::Transform *bigRoot = nullptr, *mipRoot = nullptr;
  engine::Camera *big = nullptr, *mip = nullptr;
  TouchGestures* gestures = nullptr;
  WarZoneCameraController* camera = nullptr;
};

TEST_F(WarZoneCameraTest, APinchEndingBetweenTheSizesRestsAtOneOfThemByItsDirection) {
  // The default limits stop at 5, short of the switch size 10, so they are widened here.
  camera->ZoomMax = 500;
  camera->ZoomMin = 2;
  big->SetOrthographicSize(8);
  // Zooming out to 15: on to the mini map's size, and the roots switch.
  TouchGestures::On_Pinch.Invoke(PinchBy(7));
  EXPECT_NE(camera->PinchTween(), 0);
  TouchGestures::On_Pinch.Invoke(PinchBy(7));  // ignored while the tween runs
  EXPECT_TRUE(camera->InMinMap());
  EXPECT_TRUE(mipRoot->gameObject()->activeSelf());
  EXPECT_TRUE(bigRoot->gameObject()->activeSelf()) << "for 0.2 s";
  Step(20);
  EXPECT_FLOAT_EQ(big->orthographicSize(), 100.0f);
  EXPECT_FLOAT_EQ(mip->orthographicSize(), 100.0f);
  EXPECT_EQ(camera->PinchTween(), 0);
  EXPECT_EQ(camera->ZoomSpeedNow(), 20.0f);
  EXPECT_FALSE(bigRoot->gameObject()->activeSelf());
  // Zooming in to 40: back to the switch size.
  TouchGestures::On_Pinch.Invoke(PinchBy(-60));
  Step(20);
  EXPECT_FLOAT_EQ(big->orthographicSize(), 10.0f);
  EXPECT_FLOAT_EQ(mip->orthographicSize(), 10.0f);
  // Below the switch size the big map comes back.
  TouchGestures::On_Pinch.Invoke(PinchBy(-2));
  EXPECT_FLOAT_EQ(big->orthographicSize(), 8.0f) << "set at once";
  EXPECT_FALSE(camera->InMinMap());
  EXPECT_EQ(camera->ZoomSpeedNow(), 2.0f);
  Step(20);
  EXPECT_TRUE(bigRoot->gameObject()->activeSelf());
  EXPECT_FALSE(mipRoot->gameObject()->activeSelf());
}

TEST_F(WarZoneCameraTest, WithTheDefaultsTheMiniMapIsNeverReached) {
  big->SetOrthographicSize(4);
  // 4 + 500 is clamped to the default maximum 5, which is below the switch size, so no tween
  // starts.
  TouchGestures::On_Pinch.Invoke(PinchBy(500));
  EXPECT_FLOAT_EQ(big->orthographicSize(), 5.0f);
  EXPECT_FALSE(camera->InMinMap());
  EXPECT_EQ(camera->PinchTween(), 0);
}

TEST_F(WarZoneCameraTest, ADragDuringAPinchIsIgnoredUntilTheNextDragStart) {
  TouchGestures::On_DragStart.Invoke(At(ScreenOf(1, 1)));
  EXPECT_FALSE(gestures->enablePinch);
  // The ground follows the finger: moving it from x = 1 to 3 shifts both roots by -2.
  TouchGestures::On_Drag.Invoke(At(ScreenOf(3, 1)));
  EXPECT_NEAR(bigRoot->LocalPosition().x, -2.0f, 1e-3f);
  EXPECT_NEAR(mipRoot->LocalPosition().x, -2.0f, 1e-3f);
  // A step of zero leaves the size alone but still marks the pinch, which makes the drags after it
  // ignored, even one with a single touch.
  TouchGestures::On_Pinch.Invoke(PinchBy(0.0f));
  TouchGestures::On_Drag.Invoke(At(ScreenOf(5, 1)));
  EXPECT_NEAR(bigRoot->LocalPosition().x, -2.0f, 1e-3f) << "in a pinch";
  TouchGestures::On_Drag.Invoke(At(ScreenOf(5, 1), 2));
  TouchGestures::On_DragEnd.Invoke(At(ScreenOf(5, 1)));
  EXPECT_TRUE(gestures->enablePinch);
  // A new start clears the pinch mark, so the next drag counts: z would go to -10 and stops at -3.
  TouchGestures::On_DragStart.Invoke(At(ScreenOf(0, 0)));
  camera->Area = engine::Vector4(-3, 0, 3, 0);
  TouchGestures::On_Drag.Invoke(At(ScreenOf(0, 10)));
  EXPECT_NEAR(bigRoot->LocalPosition().z, -3.0f, 1e-3f) << "clamped to Area.x";
}

TEST_F(WarZoneCameraTest, ATapInTheMiniMapFliesBackAndZoomsIn) {
  camera->ZoomMax = 500;
  camera->ZoomMin = 3;
  big->SetOrthographicSize(8);
  TouchGestures::On_Pinch.Invoke(PinchBy(7));
  Step(20);
  ASSERT_TRUE(camera->InMinMap());
  // At size 100 the point 40 units to the right is 216 pixels from the centre. The tap leaves the
  // mini map at once, and the flight and the zoom to ZoomMin follow over the next frames.
  TouchGestures::On_SimpleTap.Invoke(At(ScreenOf(40, 0)));
  EXPECT_FALSE(camera->InMinMap());
  Step(6);  // 0.1 s: half way there
  // Wide bounds, so only being under way is checked and not the exact easing.
  EXPECT_GT(bigRoot->LocalPosition().x, 5.0f);
  EXPECT_LT(bigRoot->LocalPosition().x, 35.0f);
  Step(30);
  EXPECT_NEAR(bigRoot->LocalPosition().x, 40.0f, 1e-2f);
  EXPECT_FLOAT_EQ(big->orthographicSize(), 3.0f);
  EXPECT_FLOAT_EQ(mip->orthographicSize(), 3.0f);
  EXPECT_EQ(camera->PinchTween(), 0);
  EXPECT_TRUE(bigRoot->gameObject()->activeSelf());
  EXPECT_FALSE(mipRoot->gameObject()->activeSelf());
  // A tap in the big map does nothing here.
  const Vector3 at = bigRoot->LocalPosition();
  TouchGestures::On_SimpleTap.Invoke(At(ScreenOf(20, 20)));
  Step(20);
  EXPECT_EQ(bigRoot->LocalPosition(), at);
}

}  // namespace
