// Cameras: known screen positions of perspective and orthographic views,
// world -> screen -> world and viewport round trips for a table of cameras,
// the conversions against the camera's own matrices, and screen rays.
#include "engine/Camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "common/EngineFixture.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Mathf.h"
#include "engine/Transform.h"

namespace {

using engine::Camera;
using engine::Quaternion;
using engine::Rect;
using engine::Vector3;
using engine::Vector4;

void ExpectNear(const Vector3& got, const Vector3& want, float tolerance) {
  EXPECT_NEAR(got.x, want.x, tolerance);
  EXPECT_NEAR(got.y, want.y, tolerance);
  EXPECT_NEAR(got.z, want.z, tolerance);
}

class CameraTest : public testing_support::EngineTest {
 protected:
  Camera* NewCamera(const Vector3& position, const Vector3& euler, bool orthographic = false) {
    auto* go = engine::GameObject::Create("camera");
    go->transform()->SetPosition(position);
    go->transform()->SetEulerAngles(euler);
    auto* camera = go->AddComponent<Camera>();
    camera->SetOrthographic(orthographic);
    return camera;
  }
};

TEST_F(CameraTest, KnownPointsLandWhereTheViewPutsThem) {
  // 1920 x 1080: aspect 16:9.
  Camera* p = NewCamera(Vector3::Zero(), Vector3::Zero());
  p->SetFieldOfView(90.0f);  // one unit across per unit ahead, vertically
  ExpectNear(p->WorldToScreenPoint(Vector3(0, 0, 10)), Vector3(960, 540, 10), 1e-3f);
  // 10 right at 10 ahead: 10 / (10 * 16/9) of the half width right of centre.
  ExpectNear(p->WorldToScreenPoint(Vector3(10, 0, 10)), Vector3(960 + 960 * 0.5625f, 540, 10), 1e-2f);
  ExpectNear(p->WorldToScreenPoint(Vector3(0, -5, 10)), Vector3(960, 270, 10), 1e-2f);
  ExpectNear(p->WorldToViewportPoint(Vector3(0, 10, 10)), Vector3(0.5f, 1.0f, 10), 1e-5f);
  // A point in the camera's own plane has no projection.
  ExpectNear(p->WorldToScreenPoint(Vector3(3, 1, 0)), Vector3::Zero(), 0.0f);

  Camera* o = NewCamera(Vector3(0, 0, -3), Vector3::Zero(), true);
  o->SetOrthographicSize(5.0f);  // 10 units high, 160/9 wide
  ExpectNear(o->WorldToScreenPoint(Vector3(80.0f / 18.0f, 2.5f, 0)), Vector3(1440, 810, 3), 1e-2f);
  ExpectNear(o->WorldToScreenPoint(Vector3(0, 0, 50)), Vector3(960, 540, 53), 1e-3f);  // depth does not shrink

  // A viewport in the screen's right half: its centre is three quarters across.
  p->SetRect(Rect(0.5f, 0.0f, 0.5f, 1.0f));
  EXPECT_EQ(p->pixelRect(), Rect(960, 0, 960, 1080));
  EXPECT_NEAR(p->aspect(), 960.0f / 1080.0f, 1e-6f);
  ExpectNear(p->WorldToScreenPoint(Vector3(0, 0, 10)), Vector3(1440, 540, 10), 1e-3f);
  p->SetAspect(2.0f);
  EXPECT_EQ(p->aspect(), 2.0f);
  p->ResetAspect();
  EXPECT_NEAR(p->aspect(), 960.0f / 1080.0f, 1e-6f);
}

TEST_F(CameraTest, PointsRoundTripThroughScreenAndViewport) {
  struct Case {
    const char* name;
    Vector3 position, euler;
    bool orthographic;
    float fovOrSize;
    Rect viewport;
  };
  const Case cameras[] = {
      {"straight", Vector3::Zero(), Vector3::Zero(), false, 60.0f, Rect(0, 0, 1, 1)},
      {"looking down", Vector3(3, 10, -2), Vector3(90, 0, 0), false, 40.0f, Rect(0, 0, 1, 1)},
      {"turned and rolled", Vector3(-7, 2, 5), Vector3(25, -130, 15), false, 75.0f, Rect(0, 0, 1, 1)},
      {"corner viewport", Vector3(1, 1, 1), Vector3(10, 20, 0), false, 50.0f, Rect(0.25f, 0.5f, 0.5f, 0.5f)},
      {"orthographic", Vector3(0, 5, -10), Vector3(30, 45, 0), true, 6.0f, Rect(0, 0, 1, 1)},
      {"orthographic tall", Vector3(2, 0, 0), Vector3(0, -90, 0), true, 0.5f, Rect(0, 0, 0.3f, 1)},
  };
  const Vector3 points[] = {Vector3(0, 0, 10), Vector3(3, -2, 7), Vector3(-20, 15, 40), Vector3(0.5f, 0.25f, 2)};
  for (const Case& c : cameras) {
    Camera* cam = NewCamera(c.position, c.euler, c.orthographic);
    if (c.orthographic) {
      cam->SetOrthographicSize(c.fovOrSize);
    } else {
      cam->SetFieldOfView(c.fovOrSize);
    }
    cam->SetRect(c.viewport);
    for (const Vector3& local : points) {
      // The point placed in front of this camera, so that every case sees it.
      const Vector3 world = c.position + cam->transform()->Rotation() * local;
      SCOPED_TRACE(testing::Message() << c.name << " point " << local.x << "," << local.y << "," << local.z);
      const Vector3 screen = cam->WorldToScreenPoint(world);
      EXPECT_NEAR(screen.z, local.z, 1e-3f);  // the distance ahead
      ExpectNear(cam->ScreenToWorldPoint(screen), world, 2e-3f);
      const Vector3 viewport = cam->WorldToViewportPoint(world);
      ExpectNear(cam->ViewportToWorldPoint(viewport), world, 2e-3f);
      ExpectNear(cam->ViewportToScreenPoint(viewport), screen, 1e-2f);
      ExpectNear(cam->ScreenToViewportPoint(screen), viewport, 1e-5f);

      // The matrices agree with the conversions: clip space -> the same viewport point.
      const Vector4 clip = cam->projectionMatrix() * (cam->worldToCameraMatrix() * Vector4(world.x, world.y, world.z, 1));
      EXPECT_NEAR((clip.x / clip.w + 1) * 0.5f, viewport.x, 1e-4f);
      EXPECT_NEAR((clip.y / clip.w + 1) * 0.5f, viewport.y, 1e-4f);
      ExpectNear(cam->cameraToWorldMatrix().MultiplyPoint3x4(cam->worldToCameraMatrix().MultiplyPoint3x4(world)),
                 world, 1e-3f);

      // The ray through the screen point passes the point.
      const engine::Ray ray = cam->ScreenPointToRay(screen);
      const float along = Vector3::Dot(world - ray.origin, ray.direction);
      ExpectNear(ray.GetPoint(along), world, 2e-3f);
    }
  }
}

TEST_F(CameraTest, ScreenRaysLeaveFromTheNearPlane) {
  // Ten units up, looking straight down: the screen centre's ray meets the ground below.
  Camera* down = NewCamera(Vector3(4, 10, -6), Vector3(90, 0, 0));
  const engine::Ray centre = down->ScreenPointToRay(Vector3(960, 540, 0));
  ExpectNear(centre.origin, Vector3(4, 10 - down->nearClipPlane(), -6), 1e-4f);
  ExpectNear(centre.direction, Vector3(0, -1, 0), 1e-5f);
  const engine::Plane ground(Vector3::Up(), 0.0f);
  float enter = 0;
  ASSERT_TRUE(ground.Raycast(centre, enter));
  ExpectNear(centre.GetPoint(enter), Vector3(4, 0, -6), 1e-3f);

  // A camera looking at the horizon: the top of its view never meets the ground.
  Camera* level = NewCamera(Vector3(0, 10, 0), Vector3::Zero());
  EXPECT_FALSE(ground.Raycast(level->ViewportPointToRay(Vector3(0.5f, 0.9f, 0)), enter));
  EXPECT_TRUE(ground.Raycast(level->ViewportPointToRay(Vector3(0.5f, 0.1f, 0)), enter));

  // Orthographic rays are parallel, along the view.
  Camera* o = NewCamera(Vector3(0, 0, -5), Vector3(0, 90, 0), true);
  const engine::Ray a = o->ScreenPointToRay(Vector3(0, 0, 0));
  const engine::Ray b = o->ScreenPointToRay(Vector3(1920, 1080, 0));
  ExpectNear(a.direction, Vector3(1, 0, 0), 1e-5f);
  ExpectNear(b.direction, a.direction, 1e-6f);
  EXPECT_GT((a.origin - b.origin).Magnitude(), 1.0f);
}

TEST_F(CameraTest, TheMainCameraIsTheFirstEnabledOneTaggedSo) {
  Camera* plain = NewCamera(Vector3::Zero(), Vector3::Zero());
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* first = NewCamera(Vector3::Zero(), Vector3::Zero());
  first->gameObject()->SetTag("MainCamera");
  Camera* second = NewCamera(Vector3::Zero(), Vector3::Zero());
  second->gameObject()->SetTag("MainCamera");
  EXPECT_EQ(Camera::main(), first);
  first->SetEnabled(false);
  EXPECT_EQ(Camera::main(), second);
  EXPECT_EQ(Camera::allCameras().size(), 2u);
  engine::Object::DestroyImmediate(second->gameObject());
  EXPECT_EQ(Camera::main(), nullptr);
  EXPECT_EQ(Camera::allCameras(), std::vector<Camera*>{plain});
}

}  // namespace
