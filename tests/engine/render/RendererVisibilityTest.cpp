// Frustum planes and the planes-against-box test, and the renderers'
// became-visible/invisible callbacks raised by the frame's culling.
#include <gtest/gtest.h>

#include <vector>

#include "common/EngineFixture.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Mesh.h"
#include "engine/Transform.h"
#include "engine/render/MeshFilter.h"

namespace {

using engine::Bounds;
using engine::Camera;
using engine::Vector3;

class RendererVisibilityTest : public testing_support::EngineTest {
 protected:
  Camera* NewCamera(const Vector3& position, bool orthographic = false) {
    auto* go = engine::GameObject::Create("camera");
    go->transform()->SetPosition(position);
    auto* camera = go->AddComponent<Camera>();
    camera->SetOrthographic(orthographic);
    camera->SetFarClipPlane(100.0f);
    return camera;
  }

  // A unit cube mesh shown at position.
  engine::MeshRenderer* NewCube(const Vector3& position) {
    if (!m_cube) {
      m_cube = new engine::Mesh("cube");
      m_cube->SetVertices({{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, {0.5f, -0.5f, 0.5f}});
      m_cube->SetTriangles({0, 1, 2});
    }
    auto* go = engine::GameObject::Create("cube");
    go->transform()->SetPosition(position);
    go->AddComponent<engine::MeshFilter>()->SetSharedMesh(m_cube);
    return go->AddComponent<engine::MeshRenderer>();
  }

  engine::Mesh* m_cube = nullptr;
};

TEST_F(RendererVisibilityTest, BoxesInsideOrCrossingTheFrustumCountAsInside) {
  Camera* camera = NewCamera(Vector3::Zero());
  camera->SetFieldOfView(90.0f);
  const auto planes = camera->frustumPlanes();
  // Every plane's normal points inward: the point straight ahead is inside all.
  for (const auto& p : planes) EXPECT_GT(p.GetDistanceToPoint(Vector3(0, 0, 10)), 0.0f);
  struct Case {
    Vector3 center;
    Vector3 size;
    bool inside;
  };
  const std::vector<Case> cases = {
      {{0, 0, 10}, {1, 1, 1}, true},       // straight ahead
      {{0, 0, -10}, {1, 1, 1}, false},     // behind
      {{0, 0, 0.1f}, {0.1f, 0.1f, 0.1f}, false},  // before the near plane
      {{0, 0, 0.3f}, {1, 1, 1}, true},     // crossing the near plane
      {{0, 0, 150}, {1, 1, 1}, false},     // past the far plane
      {{0, 0, 100}, {2, 2, 2}, true},      // crossing the far plane
      {{0, 12, 10}, {1, 1, 1}, false},     // above the 45-degree top plane
      {{0, 10.4f, 10}, {1, 1, 1}, true},   // crossing it
      {{30, 0, 10}, {1, 1, 1}, false},     // right of the view
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Camera::TestPlanesAABB(planes.data(), 6, Bounds(c.center, c.size)), c.inside)
        << c.center.x << "," << c.center.y << "," << c.center.z;
  }

  Camera* ortho = NewCamera(Vector3(0, 0, -10), true);
  ortho->SetOrthographicSize(5.0f);
  const auto box = ortho->frustumPlanes();
  EXPECT_TRUE(Camera::TestPlanesAABB(box.data(), 6, Bounds(Vector3(0, 4.9f, 50), Vector3(0.1f, 0.1f, 0.1f))));
  EXPECT_FALSE(Camera::TestPlanesAABB(box.data(), 6, Bounds(Vector3(0, 5.2f, 50), Vector3(0.1f, 0.1f, 0.1f))));
}

TEST_F(RendererVisibilityTest, CullingTellsListenersOnceWhenTheVisibilityChanges) {
  Camera* camera = NewCamera(Vector3::Zero());
  engine::MeshRenderer* cube = NewCube(Vector3(0, 0, 10));
  std::vector<bool> heard;
  const int id = cube->AddVisibilityListener(cube, [&](bool visible) { heard.push_back(visible); });
  Step();
  EXPECT_TRUE(cube->isVisible());
  Step(2);
  EXPECT_EQ(heard, std::vector<bool>({true}));

  cube->transform()->SetPosition(Vector3(0, 0, -10));  // behind the camera
  Step();
  EXPECT_EQ(heard, std::vector<bool>({true, false}));

  cube->transform()->SetPosition(Vector3(0, 0, 10));
  camera->SetCullingMask(~(1 << cube->gameObject()->layer()));  // the camera does not show its layer
  Step();
  EXPECT_EQ(heard.size(), 2u);
  camera->SetCullingMask(-1);
  Step();
  cube->SetEnabled(false);  // a disabled renderer is seen by nobody
  Step();
  camera->gameObject()->SetActive(false);
  cube->SetEnabled(true);
  Step();  // no enabled camera
  EXPECT_EQ(heard, std::vector<bool>({true, false, true, false}));

  // Tests may raise the callbacks themselves; a removed listener hears nothing.
  cube->SetVisibleByCulling(true);
  EXPECT_EQ(heard.back(), true);
  cube->RemoveVisibilityListener(id);
  cube->SetVisibleByCulling(false);
  EXPECT_EQ(heard.size(), 5u);
}

TEST_F(RendererVisibilityTest, MeshBoundsFollowTheTransform) {
  engine::MeshRenderer* cube = NewCube(Vector3(1, 2, 3));
  cube->transform()->SetLocalScale(Vector3(2, 4, 6));
  const Bounds b = cube->bounds();
  EXPECT_NEAR(b.center.x, 1.0f, 1e-5f);
  EXPECT_NEAR(b.center.z, 3.0f, 1e-5f);
  EXPECT_NEAR(b.extents.x, 1.0f, 1e-5f);
  EXPECT_NEAR(b.extents.y, 2.0f, 1e-5f);
  EXPECT_NEAR(b.extents.z, 3.0f, 1e-5f);
}

}  // namespace
