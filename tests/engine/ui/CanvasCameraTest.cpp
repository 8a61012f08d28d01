// Canvases seen through cameras: a camera-mode canvas stands at its plane
// distance and covers exactly the camera's view, follows the camera, and
// takes clicks through it (the events carry the camera); overlays stay on top;
// world-space canvases are hit through their camera or the main one; the
// rectangle conversions take a camera.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "common/EngineFixture.h"
#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/Mathf.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "UiTestUtil.h"

namespace {

using engine::Camera;
using engine::Canvas;
using engine::PointerEventData;
using engine::RectTransform;
using engine::RectTransformUtility;
using engine::RenderMode;
using engine::Vector2;
using engine::Vector3;

void ExpectNear(const Vector3& got, const Vector3& want, float tolerance) {
  EXPECT_NEAR(got.x, want.x, tolerance);
  EXPECT_NEAR(got.y, want.y, tolerance);
  EXPECT_NEAR(got.z, want.z, tolerance);
}

// Notes the cameras of the presses and clicks it takes.
class Pressed : public engine::Behaviour, public engine::IPointerDownHandler, public engine::IPointerClickHandler {
 public:
  std::vector<std::string>* log = nullptr;
  Camera* pressCamera = nullptr;
  Camera* enterCamera = nullptr;
  void OnPointerDown(PointerEventData& e) override {
    pressCamera = e.pressEventCamera();
    enterCamera = e.enterEventCamera();
  }
  void OnPointerClick(PointerEventData&) override { log->push_back(gameObject()->Name()); }
};

class CanvasCameraTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::Screen::SetResolution(800, 600);
  }
  Camera* NewCamera(const Vector3& position, const Vector3& euler) {
    auto* go = engine::GameObject::Create("camera");
    go->transform()->SetPosition(position);
    go->transform()->SetEulerAngles(euler);
    return go->AddComponent<Camera>();
  }
  Pressed* NewTarget(const std::string& name, RectTransform* parent, const Vector2& size, const Vector2& position) {
    RectTransform* rt = ui_test::NewRect(name, parent, size, position);
    rt->gameObject()->AddComponent<engine::Image>();
    auto* p = rt->gameObject()->AddComponent<Pressed>();
    p->log = &m_clicks;
    return p;
  }
  std::vector<std::string> m_clicks;
};

TEST_F(CanvasCameraTest, ACameraCanvasCoversTheViewAtItsPlaneDistance) {
  struct Case {
    const char* name;
    bool orthographic;
    float fovOrSize;
    float distance;
    float scale;
    Vector3 position, euler;
  };
  const Case cases[] = {
      {"perspective", false, 60.0f, 100.0f, 1.0f, Vector3::Zero(), Vector3::Zero()},
      {"near and scaled", false, 40.0f, 5.0f, 2.0f, Vector3(3, 4, -20), Vector3(20, -35, 0)},
      {"orthographic", true, 3.0f, 10.0f, 1.5f, Vector3(0, 10, 0), Vector3(90, 0, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Camera* camera = NewCamera(c.position, c.euler);
    camera->SetOrthographic(c.orthographic);
    if (c.orthographic) {
      camera->SetOrthographicSize(c.fovOrSize);
    } else {
      camera->SetFieldOfView(c.fovOrSize);
    }
    auto parts = ui_test::NewCanvas(std::string("Canvas ") + c.name);
    parts.canvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
    parts.canvas->SetWorldCamera(camera);
    parts.canvas->SetPlaneDistance(c.distance);
    parts.scaler->SetScaleFactor(c.scale);  // the scaler sets the canvas's factor
    RectTransform* child = ui_test::NewRect("child", parts.rect, Vector2(100, 100), Vector2(50, 0));
    Step();

    EXPECT_NEAR(parts.rect->rect().width, 800.0f / c.scale, 1e-3f);
    EXPECT_NEAR(parts.rect->rect().height, 600.0f / c.scale, 1e-3f);
    ExpectNear(parts.rect->Position(), c.position + camera->transform()->Forward() * c.distance, 1e-3f);
    EXPECT_TRUE(parts.rect->Rotation() == camera->transform()->Rotation());
    // Its corners are the screen's corners, at the plane distance.
    const auto corners = parts.rect->GetWorldCorners();
    ExpectNear(camera->WorldToScreenPoint(corners[0]), Vector3(0, 0, c.distance), 0.05f);
    ExpectNear(camera->WorldToScreenPoint(corners[2]), Vector3(800, 600, c.distance), 0.05f);
    // A canvas unit shows as scale-factor pixels, as on an overlay.
    const auto inner = child->GetWorldCorners();
    ExpectNear(camera->WorldToScreenPoint(inner[0]), Vector3(400, 300 - 50 * c.scale, c.distance), 0.05f);
    ExpectNear(camera->WorldToScreenPoint(inner[2]), Vector3(400 + 100 * c.scale, 300 + 50 * c.scale, c.distance),
               0.05f);

    // The canvas follows its camera.
    camera->transform()->Translate(Vector3(1, 2, 3), engine::Transform::Space::World);
    Step();
    ExpectNear(parts.rect->Position(), camera->transform()->Position() + camera->transform()->Forward() * c.distance,
               1e-3f);
    engine::Object::DestroyImmediate(parts.rect->gameObject());
    engine::Object::DestroyImmediate(camera->gameObject());
  }
}

TEST_F(CanvasCameraTest, WithoutACameraItIsLaidOutLikeAnOverlay) {
  auto parts = ui_test::NewCanvas("Canvas");
  parts.canvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
  Step();
  ExpectNear(parts.rect->Position(), Vector3(400, 300, 0), 1e-4f);
  EXPECT_EQ(parts.rect->rect().width, 800.0f);

  // A world-space canvas stays where it was put.
  auto world = ui_test::NewCanvas("World");
  world.canvas->SetRenderMode(RenderMode::WorldSpace);
  world.rect->SetPosition(Vector3(1, 2, 3));
  world.rect->SetSizeDelta(Vector2(4, 4));
  Step();
  ExpectNear(world.rect->Position(), Vector3(1, 2, 3), 0.0f);
  EXPECT_EQ(world.rect->rect().width, 4.0f);
  // Nested canvases answer their root's mode and camera.
  RectTransform* nested = ui_test::NewRect("nested", world.rect);
  auto* inner = nested->gameObject()->AddComponent<Canvas>();
  EXPECT_EQ(inner->renderMode(), RenderMode::WorldSpace);
}

TEST_F(CanvasCameraTest, ClicksReachACameraCanvasThroughItsCamera) {
  ui_test::NewEventSystem();
  Camera* camera = NewCamera(Vector3(0, 0, -10), Vector3(0, 30, 0));
  auto parts = ui_test::NewCanvas("Canvas");
  parts.canvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
  parts.canvas->SetWorldCamera(camera);
  parts.canvas->SetPlaneDistance(20.0f);
  Pressed* target = NewTarget("target", parts.rect, Vector2(100, 100), Vector2(-200, 100));
  Step();
  EXPECT_EQ(parts.raycaster->eventCamera(), camera);
  // The target's centre is 200 pixels left of and 100 above the screen's centre.
  engine::EventSystem::InjectClick(Vector2(200, 400));
  Step();
  EXPECT_EQ(m_clicks, std::vector<std::string>{"target"});
  EXPECT_EQ(target->pressCamera, camera);
  EXPECT_EQ(target->enterCamera, camera);
  engine::EventSystem::InjectClick(Vector2(260, 400));  // just right of it
  Step();
  EXPECT_EQ(m_clicks.size(), 1u);

  // An overlay canvas is above it, whatever the sorting orders say.
  auto overlay = ui_test::NewCanvas("Overlay", -5);
  NewTarget("over", overlay.rect, Vector2(100, 100), Vector2(-200, 100));
  parts.canvas->SetSortingOrder(10);
  engine::EventSystem::InjectClick(Vector2(200, 400));
  Step();
  EXPECT_EQ(m_clicks, (std::vector<std::string>{"target", "over"}));
}

TEST_F(CanvasCameraTest, AWorldCanvasIsHitThroughTheMainCamera) {
  ui_test::NewEventSystem();
  Camera* main = NewCamera(Vector3(0, 0, -10), Vector3::Zero());
  main->gameObject()->SetTag("MainCamera");
  auto world = ui_test::NewCanvas("World");
  world.canvas->SetRenderMode(RenderMode::WorldSpace);
  world.rect->SetPosition(Vector3(0, 0, 0));
  world.rect->SetSizeDelta(Vector2(4, 4));
  Pressed* target = NewTarget("board", world.rect, Vector2(2, 2), Vector2::Zero());
  Step();
  EXPECT_EQ(world.raycaster->eventCamera(), main);
  engine::EventSystem::InjectClick(Vector2(400, 300));
  Step();
  EXPECT_EQ(m_clicks, std::vector<std::string>{"board"});
  EXPECT_EQ(target->pressCamera, main);
  // Its own camera wins over the main one.
  Camera* own = NewCamera(Vector3(50, 0, -10), Vector3::Zero());
  world.canvas->SetWorldCamera(own);
  EXPECT_EQ(world.raycaster->eventCamera(), own);
  engine::EventSystem::InjectClick(Vector2(400, 300));  // the board is 50 units left of this camera's view
  Step();
  EXPECT_EQ(m_clicks.size(), 1u);
}

// A world canvas's hits follow the camera and the canvas between casts:
// the camera's place, turn and field of view, the canvas's place and turn,
// another camera for the canvas and back.
TEST_F(CanvasCameraTest, HitsFollowTheCameraAndTheCanvasBetweenCasts) {
  auto* events = ui_test::NewEventSystem();
  Camera* main = NewCamera(Vector3(0, 0, -10), Vector3::Zero());
  main->gameObject()->SetTag("MainCamera");
  main->SetFieldOfView(60.0f);
  Camera* side = NewCamera(Vector3(50, 0, -10), Vector3::Zero());
  auto world = ui_test::NewCanvas("World");
  world.canvas->SetRenderMode(RenderMode::WorldSpace);
  world.rect->SetPosition(Vector3(0, 0, 0));
  world.rect->SetSizeDelta(Vector2(4, 4));
  Pressed* target = NewTarget("board", world.rect, Vector2(2, 2), Vector2::Zero());
  Step();
  std::vector<engine::RaycastResult> results;
  // The distance of the board's hit; -1 without one.
  auto cast = [&](const Vector2& point) {
    PointerEventData data(events);
    data.position = point;
    events->RaycastAll(data, results);
    for (const auto& r : results) {
      if (r.gameObject == target->gameObject()) return r.distance;
    }
    return -1.0f;
  };
  struct Probe {
    Vector2 point;
    float distance;  // -1: no hit
  };
  struct Case {
    const char* what;
    std::function<void()> change;
    std::vector<Probe> probes;
  };
  const Vector2 centre(400, 300);
  // 200 pixels above the centre: 0.58 up at 10 ahead through 10 degrees, 3.85 through 60.
  const Vector2 high(400, 500);
  const std::vector<Case> cases = {
      {"as built", [] {}, {{centre, 10.0f}, {high, -1.0f}}},
      {"camera back", [&] { main->transform()->SetPosition(Vector3(0, 0, -20)); }, {{centre, 20.0f}}},
      {"camera aside", [&] { main->transform()->SetPosition(Vector3(5, 0, -10)); }, {{centre, -1.0f}}},
      {"camera turned round",
       [&] {
         main->transform()->SetPosition(Vector3(0, 0, -10));
         main->transform()->SetEulerAngles(Vector3(0, 180, 0));
       },
       {{centre, -1.0f}}},
      {"camera turned back", [&] { main->transform()->SetEulerAngles(Vector3::Zero()); }, {{centre, 10.0f}}},
      {"narrow view", [&] { main->SetFieldOfView(10.0f); }, {{high, 10.02f}}},
      {"wide view", [&] { main->SetFieldOfView(60.0f); }, {{high, -1.0f}, {centre, 10.0f}}},
      {"canvas nearer", [&] { world.rect->SetPosition(Vector3(0, 0, -5)); }, {{centre, 5.0f}}},
      {"canvas turned away", [&] { world.rect->SetEulerAngles(Vector3(0, 180, 0)); }, {{centre, -1.0f}}},
      {"canvas turned back", [&] { world.rect->SetEulerAngles(Vector3::Zero()); }, {{centre, 5.0f}}},
      {"own camera", [&] { world.canvas->SetWorldCamera(side); }, {{centre, -1.0f}}},
      {"main camera again", [&] { world.canvas->SetWorldCamera(nullptr); }, {{centre, 5.0f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    for (const Probe& p : c.probes) {
      const float got = cast(p.point);
      if (p.distance < 0.0f) {
        EXPECT_LT(got, 0.0f) << p.point.x << ", " << p.point.y;
      } else {
        EXPECT_NEAR(got, p.distance, 0.05f) << p.point.x << ", " << p.point.y;
      }
    }
  }
}

TEST_F(CanvasCameraTest, RectangleConversionsTakeACamera) {
  Camera* camera = NewCamera(Vector3(0, 0, -10), Vector3::Zero());
  camera->SetFieldOfView(90.0f);  // at 10 ahead the view is 20 units high
  RectTransform* rect = ui_test::NewRect("rect");
  rect->SetPosition(Vector3(0, 0, 0));
  rect->SetSizeDelta(Vector2(4, 4));
  // 75 pixels above the centre of 600: a quarter of the half height, 2.5 units at 10 ahead.
  Vector2 local;
  ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, Vector2(400, 375), camera, local));
  EXPECT_NEAR(local.x, 0.0f, 1e-4f);
  EXPECT_NEAR(local.y, 2.5f, 1e-4f);
  Vector3 world;
  ASSERT_TRUE(RectTransformUtility::ScreenPointToWorldPointInRectangle(rect, Vector2(400, 375), camera, world));
  ExpectNear(world, Vector3(0, 2.5f, 0), 1e-4f);
  EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(rect, Vector2(400, 375), camera));
  EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(rect, Vector2(400, 350), camera));
  EXPECT_EQ(RectTransformUtility::WorldToScreenPoint(camera, Vector3(0, 2.5f, 0)), Vector2(400, 375));
  // Without a camera the screen is the overlay's world space.
  EXPECT_EQ(RectTransformUtility::WorldToScreenPoint(nullptr, Vector3(7, 8, 9)), Vector2(7, 8));
  ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, Vector2(1, 1), nullptr, local));
  EXPECT_EQ(local, Vector2(1, 1));

  // A rectangle behind the camera is never met.
  camera->transform()->SetPosition(Vector3(0, 0, 10));
  EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, Vector2(400, 300), camera, local));
  EXPECT_EQ(local, Vector2::Zero());
}

}  // namespace
