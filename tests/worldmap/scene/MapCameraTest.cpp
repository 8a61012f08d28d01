// The map cameras and authoring aids: the pinch zoom of the camera rig, the
// follower, the screen-sized render textures, the fight camera panel, the
// terrain material switcher, and the ground colliders with the placement ray.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/CoreFixture.h"
#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/LayerMask.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/Physics.h"
#include "engine/Quaternion.h"
#include "engine/Renderer.h"
#include "engine/Shader.h"
#include "engine/render/MeshFilter.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "worldmap/scene/CameraController.h"
#include "worldmap/scene/ColliderGroup.h"
#include "worldmap/scene/DrawToRenderTexture.h"
#include "worldmap/scene/FightCameraController.h"
#include "worldmap/scene/MapCameraFollow.h"
#include "worldmap/scene/MapItemObject.h"
#include "worldmap/scene/TerrainMaterialSwitcher.h"

namespace {

using namespace Lumora::GameFramework;
using engine::Vector3;

class MapCameraTest : public testing_support::CoreTest {};

TEST_F(MapCameraTest, ThePinchScalesTheOrthographicSizeWithoutFrameTime) {
  auto* camera = engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
  camera->SetOrthographic(true);
  auto* rig = engine::GameObject::Create("Rig")->AddComponent<CameraController>();
  rig->camera = camera;
  struct Case {
    float size, delta, expected;
  };
  for (const Case& c : {Case{4, 0.1f, 3.6f}, Case{2.1f, 0.5f, 2.0f}, Case{5.9f, -0.5f, 6.0f}}) {
    camera->SetOrthographicSize(c.size);
    engine::gesture::Gesture g;
    g.touchCount = 2;
    g.deltaPinch = c.delta;
    rig->OnPinch(g);
    EXPECT_FLOAT_EQ(camera->orthographicSize(), c.expected) << c.size;
  }
  EXPECT_TRUE(rig->InPinch());
  // Perspective: ItemZoom's z with frame time, clamped to [-6, 2].
  camera->SetOrthographic(false);
  auto* zoom = engine::GameObject::Create("Zoom")->transform();
  rig->ItemZoom = zoom;
  Step();  // a frame time for the perspective move
  engine::gesture::Gesture g;
  g.deltaPinch = 1e6f;
  rig->OnPinch(g);
  EXPECT_FLOAT_EQ(zoom->LocalPosition().z, 2.0f);
}

TEST_F(MapCameraTest, TheFollowerAppliesTheOffsetOnlyInLocalModeAndStopsWithItsTarget) {
  auto* target = engine::GameObject::Create("Target")->transform();
  auto* parent = engine::GameObject::Create("Parent")->transform();
  parent->SetPosition(Vector3(100, 0, 0));
  target->SetParent(parent, false);
  target->SetLocalPosition(Vector3(1, 2, 3));
  auto* follow = engine::GameObject::Create("Follower")->AddComponent<MapCameraFollow>();
  follow->StartFollow(target, 10, 20);
  EXPECT_EQ(follow->transform()->LocalPosition(), Vector3(11, 2, 23));
  target->SetLocalPosition(Vector3(2, 2, 3));
  Step();
  EXPECT_EQ(follow->transform()->LocalPosition(), Vector3(12, 2, 23));
  follow->m_IsLocal = false;
  Step();
  EXPECT_EQ(follow->transform()->Position(), Vector3(102, 2, 3)) << "no offset in world mode";
  engine::Object::DestroyImmediate(parent->gameObject());
  Step();
  EXPECT_FALSE(follow->m_IsFollow);
}

TEST_F(MapCameraTest, TheRenderTextureTakesTheScaledScreenSizeRoundedHalfToEven) {
  EXPECT_EQ(DrawToRenderTexture::ScaledSize(0.5f, 1080), 540);
  EXPECT_EQ(DrawToRenderTexture::ScaledSize(0.5f, 2340), 1170);
  EXPECT_EQ(DrawToRenderTexture::ScaledSize(0.25f, 1082), 270);
  EXPECT_EQ(DrawToRenderTexture::ScaledSize(0.25f, 1086), 272);
  engine::Screen::SetResolution(1080, 2340);
  auto* go = engine::GameObject::Create("Draw");
  go->SetActive(false);
  auto* camera = go->AddComponent<engine::Camera>();
  auto* draw = go->AddComponent<DrawToRenderTexture>();
  draw->textureScale = 0.5f;
  draw->globalTextureName = "_CloudMask";
  go->SetActive(true);
  engine::RenderTexture* texture = draw->Texture();
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->width(), 540);
  EXPECT_EQ(texture->height(), 1170);
  EXPECT_EQ(texture->format(), engine::RenderTextureFormat::R8);
  EXPECT_EQ(camera->targetRenderTexture(), texture);
  EXPECT_EQ(engine::Shader::GetGlobalTexture("_CloudMask"), texture);
  draw->SetEnabled(false);
  EXPECT_EQ(draw->Texture(), nullptr);
  EXPECT_EQ(camera->targetRenderTexture(), nullptr);
  EXPECT_FALSE(camera->enabled());
}

TEST_F(MapCameraTest, ThePanelShowsTheValuesAndIgnoresTextThatIsNoNumber) {
  auto* camera = engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
  camera->SetFieldOfView(60);
  auto* panel = engine::GameObject::Create("Panel")->AddComponent<FightCameraController>();
  panel->transform()->SetPosition(Vector3(0, 12.5f, 0));
  auto* info = engine::GameObject::Create("Info")->AddComponent<engine::Text>();
  auto* height = engine::GameObject::Create("Height")->AddComponent<engine::InputField>();
  auto* fov = engine::GameObject::Create("Fov")->AddComponent<engine::InputField>();
  panel->targetCamera = camera;
  panel->infoText = info;
  panel->heightInput = height;
  panel->fovInput = fov;
  Step();
  EXPECT_EQ(info->text(), "相机高度：12.5  相机角度：0  相机FOV：60");
  height->SetText("8");
  panel->SetCameraHeight();
  fov->SetText(" 45.25 ");
  panel->SetCameraFieldOfView();
  EXPECT_EQ(info->text(), "相机高度：8  相机角度：0  相机FOV：45.25");
  for (const char* bad : {"", "abc", "1,5", "12x", "inf", "nan"}) {
    height->SetText(bad);
    panel->SetCameraHeight();
    EXPECT_EQ(panel->transform()->Position().y, 8.0f) << bad;
  }
  EXPECT_EQ(info->text(), "相机高度：8  相机角度：0  相机FOV：45.25");
}

TEST_F(MapCameraTest, TheTerrainMaterialFollowsTheZoom) {
  auto* camera = engine::GameObject::Create("Main")->AddComponent<engine::Camera>();
  camera->SetOrthographic(true);
  camera->gameObject()->SetTag("MainCamera");
  auto* go = engine::GameObject::Create("Terrain");
  go->SetActive(false);
  auto* renderer = go->AddComponent<engine::MeshRenderer>();
  auto* switcher = go->AddComponent<TerrainMaterialSwitcher>();
  auto* near = engine::Material::Create("near", nullptr);
  auto* far = engine::Material::Create("far", nullptr);
  switcher->datas = {{near, engine::Vector2(10, 20)}, {far, engine::Vector2(30, 40)}};
  go->SetActive(true);
  Step();
  ASSERT_EQ(switcher->Switches().size(), 2u);
  EXPECT_EQ(switcher->Switches()[1], 25.0f);
  struct Case {
    float zoom;
    int index;
    float blend;
  };
  for (const Case& c : {Case{15, 0, 0.5f}, Case{24.9f, 0, 1.0f}, Case{25, 1, 0.0f}, Case{35, 1, 0.5f},
                        Case{45, 1, 1.0f}, Case{-1, 1, 0.0f}}) {
    camera->SetOrthographicSize(c.zoom);
    Step();
    EXPECT_EQ(switcher->Index(), c.index) << c.zoom;
    EXPECT_EQ(renderer->sharedMaterial(), c.index == 0 ? near : far) << c.zoom;
    EXPECT_FLOAT_EQ((c.index == 0 ? near : far)->GetFloat("_TerrainLerp"), c.blend) << c.zoom;
  }
  camera->SetOrthographicSize(-1.005f);
  far->SetFloat("_TerrainLerp", 0.7f);
  Step();
  EXPECT_FLOAT_EQ(far->GetFloat("_TerrainLerp"), 0.7f) << "a change of 0.01 or less";
  switcher->ResetMaterial();
  EXPECT_FLOAT_EQ(far->GetFloat("_TerrainLerp"), 0.0f);
}

TEST_F(MapCameraTest, PlacementFloorsToTheDecimalsAndTheDownwardRayFindsTheBuiltGround) {
  const auto file = std::filesystem::path(engine::Application::StreamingAssetsPath()) / "Resources" / "LayerNames.json";
  std::filesystem::create_directories(file.parent_path());
  {
    std::ofstream out(file);
    out << "[\"Default\"";
    for (int i = 1; i < 27; ++i) out << ", \"\"";
    out << ", \"EditorGround\"]";
  }
  engine::LayerMask::Reload();
  EXPECT_EQ(MapItemObject::GroundRayMask(), 1 << 27);

  // A ground quad of 10 × 10 cells at height 2 under a target, one inactive
  // child with a mesh of its own holding a mesh that must not be mirrored.
  auto* quad = new engine::Mesh("quad");
  quad->SetVertices({Vector3(-5, 0, -5), Vector3(5, 0, -5), Vector3(5, 0, 5), Vector3(-5, 0, 5)});
  quad->SetTriangles({0, 2, 1, 0, 3, 2});
  auto* target = engine::GameObject::Create("Target")->transform();
  auto* ground = engine::GameObject::Create("Ground")->transform();
  ground->SetParent(target, false);
  ground->SetLocalPosition(Vector3(12, 2, -3));
  ground->gameObject()->AddComponent<engine::MeshFilter>()->SetSharedMesh(quad);
  auto* hidden = engine::GameObject::Create("Hidden")->transform();
  hidden->SetParent(target, false);
  hidden->gameObject()->AddComponent<engine::MeshFilter>()->SetSharedMesh(quad);
  hidden->gameObject()->SetActive(false);
  auto* under = engine::GameObject::Create("Under")->transform();
  under->SetParent(hidden, false);
  under->gameObject()->AddComponent<engine::MeshFilter>()->SetSharedMesh(quad);
  auto* group = engine::GameObject::Create("Colliders")->AddComponent<ColliderGroup>();
  group->Targets = {target};
  group->Refresh();
  ASSERT_EQ(group->Colliders.size(), 2u) << "the inactive child's children are not visited";
  EXPECT_EQ(group->Colliders[0]->gameObject()->layer(), 27);
  EXPECT_EQ(group->Colliders[0]->gameObject()->Name(), "Ground");
  group->Refresh();
  EXPECT_EQ(group->Colliders.size(), 2u) << "rebuilt, not added";
  engine::Object::DestroyImmediate(group->Colliders[1]->gameObject());
  group->Colliders.pop_back();

  auto* item = engine::GameObject::Create("Item")->AddComponent<MapItemObject>();
  item->DecimalCount = 1;
  Vector3 put;
  item->onPut = [&put](MapItemObject*, const Vector3& p) { put = p; };
  item->PutHere(Vector3(12.37f, 0, -3.41f));
  EXPECT_FLOAT_EQ(put.x, 12.3f);
  EXPECT_FLOAT_EQ(put.z, -3.5f);
  EXPECT_FLOAT_EQ(put.y, 2.0f) << "on the built ground";
  EXPECT_EQ(item->transform()->LocalPosition(), put);
  EXPECT_EQ(item->FixPosition(Vector3(100, 5, 100)).y, 0.0f) << "nothing under it";
  item->FixInGround = false;
  EXPECT_EQ(item->FixPosition(Vector3(12, 5, -3)).y, 5.0f);
  std::filesystem::remove(file);
  engine::LayerMask::Reload();
  engine::Object::DestroyImmediate(quad);
}

}  // namespace
