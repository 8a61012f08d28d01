// The hot-map and screen shadow-map cameras: the one-time set-up from the
// main camera's view, the texture sizes, the ortho size following the main
// camera's height, and the shadow map's blur with its height fade.
#include <gtest/gtest.h>

#include <cmath>

#include "core/CoreFixture.h"
#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Ray.h"
#include "engine/Shader.h"
#include "engine/Transform.h"
#include "engine/render/RenderTexture.h"
#include "render/scene/CreateHotMap.h"
#include "render/scene/CreateScreenShadowMap.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// Fixture for the two map cameras. Both components keep static state, which is reset before the
// base tear-down so that no test sees the instance of another.
class HotMapTest : public testing_support::CoreTest {
 protected:
  void TearDown() override {
    CreateHotMap::ResetStatics();
    CreateScreenShadowMap::ResetStatics();
    CoreTest::TearDown();
  }
  CreateHotMap* HotMap(float mainHeight) {
    main = GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
    main->transform()->SetPosition({0, mainHeight, 0});
    main->transform()->SetRotation(engine::Quaternion::Euler(60, 0, 0));
    auto* go = GameObject::Create("HotmapCamera");
    // The object stays inactive until the camera and m_mainCamera are in place, because the
    // component reads them as it wakes.
    go->SetActive(false);
    auto* cam = go->AddComponent<engine::Camera>();
    cam->SetOrthographic(true);
    go->transform()->SetPosition({0, 50, 0});
    // Pitched by 90 degrees, the map camera looks straight down, while the main camera looks at
    // the plane at an angle of 60.
    go->transform()->SetRotation(engine::Quaternion::Euler(90, 0, 0));
    auto* hot = go->AddComponent<CreateHotMap>();
    hot->m_mainCamera = main;
    go->SetActive(true);
    return hot;
  }
  engine::Camera* main = nullptr;
};

TEST_F(HotMapTest, TheRayMeetsThePlaneBelowAlsoBehindItsOrigin) {
  const engine::Ray down({0, 4, 0}, {0, -1, 0});
  // From y = 4 down to -16 the ray parameter is (-16 - 4) / -1 = 20. For the upward ray below it
  // is -20 and reaches the same point backwards.
  EXPECT_EQ(CreateHotMap::PointOnPlane(down, -16), Vector3(0, -16, 0));
  const engine::Ray up({0, 4, 0}, {0, 1, 0});
  EXPECT_EQ(CreateHotMap::PointOnPlane(up, -16), Vector3(0, -16, 0)) << "a negative t is taken as it is";
  const engine::Ray level({1, 4, 2}, {1, 0, 0});
  EXPECT_EQ(CreateHotMap::PointOnPlane(level, -16), Vector3(1, 4, 2)) << "a parallel ray gives its origin";
}

TEST_F(HotMapTest, TheOrthoSizeFollowsTheHeightAboveThePlane) {
  // The size grows with the height above the plane at y = -16. At 44 that height is 60 and at
  // set-up it was 36, so the size becomes 9 * 60 / 36 = 15.
  EXPECT_FLOAT_EQ(CreateHotMap::OrthoSizeAt(9.0f, 36.0f, 44.0f), 9.0f * 60.0f / 36.0f);
  // A camera at -100 is below the plane and would give a negative size, which is raised to the
  // floor of 0.001. The set-up height of 0 in the next check must not lead to a division by zero.
  EXPECT_FLOAT_EQ(CreateHotMap::OrthoSizeAt(9.0f, 36.0f, -100.0f), 0.001f);
  EXPECT_FLOAT_EQ(CreateHotMap::OrthoSizeAt(9.0f, 0.0f, -16.0f), 0.001f) << "no height at set-up: the floor";

  CreateHotMap* hot = HotMap(20.0f);
  EXPECT_EQ(CreateHotMap::Instance(), hot);
  EXPECT_FALSE(hot->gameObject()->activeSelf()) << "deactivated when created";
  // Waking has already switched the object off once, so the set-up and the texture come with this
  // second activation.
  hot->gameObject()->SetActive(true);
  ASSERT_GT(hot->m_scale, 0.0f);
  // The camera's height of 20 plus the 16 down to the plane. It is the reference for later sizes.
  EXPECT_FLOAT_EQ(hot->m_posY, 36.0f);
  auto* mat = engine::Material::Create(engine::Shader::Create("Hidden/PostProcess/TdHotmap"));
  main->transform()->SetPosition({0, 44, 0});
  hot->OnRenderHandle(mat);
  EXPECT_FLOAT_EQ(hot->m_camera->orthographicSize(), hot->m_size * 60.0f / 36.0f);
  engine::Camera* cam = hot->m_camera.Get();
  const engine::Matrix4x4 vp = cam->projectionMatrix() * cam->worldToCameraMatrix();
  // The matrix is computed here after OnRenderHandle, so it matches only if the material received
  // it with the new ortho size already applied.
  EXPECT_EQ(mat->GetMatrix("_HotmapMatrixVP"), vp);
}

TEST_F(HotMapTest, ASecondEnableKeepsTheSetUpAndResizesOnlyTheTexture) {
  CreateHotMap* hot = HotMap(20.0f);
  hot->gameObject()->SetActive(true);
  ASSERT_NE(hot->m_rt.Get(), nullptr);
  EXPECT_EQ(engine::Shader::GetGlobalTexture("_HotMap"), hot->m_rt.Get());
  EXPECT_EQ(hot->m_camera->targetRenderTexture(), hot->m_rt.Get());
  hot->gameObject()->SetActive(false);
  // Disabling gives the temporary texture back and detaches it from the camera, so the camera does
  // not keep a released target.
  EXPECT_EQ(hot->m_rt.Get(), nullptr);
  EXPECT_EQ(hot->m_camera->targetRenderTexture(), nullptr);
  EXPECT_EQ(engine::RenderTexture::TemporaryLeakCount(), 0);

  hot->m_scale = 0.75f;  // the set-up is kept: only the texture follows the screen
  const float size = hot->m_size;
  engine::Screen::SetResolution(1920, 1080);
  hot->gameObject()->SetActive(true);
  // The width is half the screen's, 1920 / 2 = 960, and the height is the width times m_scale, 960
  // * 0.75 = 720. The screen's own height plays no part.
  EXPECT_EQ(hot->m_rt->width(), 960);
  EXPECT_EQ(hot->m_rt->height(), 720);
  hot->gameObject()->SetActive(false);
  engine::Screen::SetResolution(1001, 500);
  hot->gameObject()->SetActive(true);
  EXPECT_FLOAT_EQ(hot->m_scale, 0.75f);
  EXPECT_FLOAT_EQ(hot->m_size, size);
  // Odd sizes go up to the next whole pixel: 1001 / 2 = 500.5 gives 501, and 501 * 0.75 = 375.75
  // gives 376.
  EXPECT_EQ(hot->m_rt->width(), 501);
  EXPECT_EQ(hot->m_rt->height(), 376);
}

TEST_F(HotMapTest, WithoutAMainCameraNothingIsSetUp) {
  auto* go = GameObject::Create("HotmapCamera");
  go->AddComponent<engine::Camera>();
  auto* hot = go->AddComponent<CreateHotMap>();
  go->SetActive(true);
  // m_mainCamera was left unset, so Init reports false and neither borrows a texture nor publishes
  // one.
  EXPECT_FALSE(hot->Init());
  EXPECT_EQ(hot->m_rt.Get(), nullptr);
  EXPECT_EQ(engine::Shader::GetGlobalTexture("_HotMap"), nullptr);
}

TEST_F(HotMapTest, TheShadowBlurFadesWithHeight) {
  auto* go = GameObject::Create("shadow");
  go->SetActive(false);
  auto* cam = go->AddComponent<engine::Camera>();
  auto* shadow = go->AddComponent<CreateScreenShadowMap>();
  shadow->m_blue = true;
  shadow->m_blueSize = 4.0f;
  shadow->m_heightLerp = true;
  struct Case {
    float height;
    float size;
  };
  // The blur falls linearly from the full size at height 0 to nothing at 100, so 50 gives 4 * (1 -
  // 0.5) = 2. Heights outside that range are clamped, which is why 150 gives 0 and -10 gives 4.
  for (const Case& c : {Case{0, 4}, Case{50, 2}, Case{100, 0}, Case{150, 0}, Case{-10, 4}}) {
    EXPECT_FLOAT_EQ(shadow->BlurSizeAt(c.height), c.size) << c.height;
  }
  shadow->m_heightLerp = false;
  // Without the height fade the size is used as it is, whatever the height.
  EXPECT_FLOAT_EQ(shadow->BlurSizeAt(100), 4.0f);

  engine::Screen::SetResolution(1921, 1081);
  go->SetActive(true);
  ASSERT_EQ(CreateScreenShadowMap::Instance(), shadow);
  // Half the screen rounded down, 960.5 to 960 and 540.5 to 540, unlike the hot map, which rounds
  // up.
  EXPECT_EQ(shadow->m_rt->width(), 960);
  EXPECT_EQ(shadow->m_rt->height(), 540);
  EXPECT_EQ(engine::Shader::GetGlobalTexture("_ScreenShadowMap"), shadow->m_rt.Get());
  EXPECT_EQ(cam->targetRenderTexture(), shadow->m_rt.Get());

  // The scene camera's ortho size is copied every late frame.
  auto* scene = GameObject::Create("scene")->AddComponent<engine::Camera>();
  scene->SetOrthographicSize(12.0f);
  shadow->m_sceneCamera = scene;
  cam->SetOrthographic(true);
  Step();
  EXPECT_FLOAT_EQ(cam->orthographicSize(), 12.0f);

  go->SetActive(false);
  // Disabling clears the instance and returns the texture, so nothing stays borrowed.
  EXPECT_EQ(CreateScreenShadowMap::Instance(), nullptr);
  EXPECT_EQ(engine::RenderTexture::TemporaryLeakCount(), 0);
}

}  // namespace
