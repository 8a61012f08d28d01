// The interactive snow: the code table's texels, the grid-stepped snow and
// ice meshes under a panning camera, the blur chain before the camera
// renders, and the grounds set up by InitData.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/CoreFixture.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Shader.h"
#include "engine/Transform.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderTexture.h"
#include "render/scene/InteractiveSnow.h"

namespace {

using engine::Color32;
using engine::GameObject;
using engine::Vector3;

// Fixture that builds a small snow rig by hand. The component under test sits on an inactive host
// until its cameras and meshes are assigned.
class InteractiveSnowTest : public testing_support::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    // The three shaders are created under the names the component uses, before any rig exists, so
    // they are there when it is enabled.
    engine::Shader::Create(InteractiveSnow::kBlurShader);
    engine::Shader::Create(InteractiveSnow::kNormalShader);
    engine::Shader::Create(InteractiveSnow::kInitShader);
  }
  void TearDown() override {
    InteractiveSnow::ResetStatics();
    CoreTest::TearDown();
  }
  // A rig: root at the origin, the camera up and behind it, a map camera
  // with a target, the snow and ice meshes.
  InteractiveSnow* Rig(bool enabled = true) {
    auto* host = GameObject::Create("snow camera");
    // Activating the host earlier would enable the component while its fields are still null.
    host->SetActive(false);
    root = GameObject::Create("rig");
    camera = GameObject::Create("camera", root->transform())->AddComponent<engine::Camera>();
    camera->transform()->SetPosition({0, 10, -10});
    map = GameObject::Create("map")->AddComponent<engine::Camera>();
    map->SetOrthographic(true);
    map->SetOrthographicSize(50);
    mapTarget = engine::RenderTexture::New(256, 256, 0);
    // This target is the texture the component publishes as the snow map and reads as the source
    // of its blur.
    map->SetTargetRenderTexture(mapTarget);
    mesh = GameObject::Create("snow mesh");
    // The scale found on the mesh is the base that SetMeshScale multiplies, so 2, 1, 2 shows up
    // again in the rescaling test.
    mesh->transform()->SetLocalScale({2, 1, 2});
    ice = GameObject::Create("ice mesh");
    auto* snow = host->AddComponent<InteractiveSnow>();
    snow->m_cameraRoot = root->transform();
    snow->m_camera = camera;
    snow->m_mapCamera = map;
    snow->m_meshTr = mesh->transform();
    snow->m_iceMeshTr = ice->transform();
    snow->SetEnabled(enabled);
    host->SetActive(true);
    return snow;
  }
  GameObject* Ground(const char* shader) {
    auto* go = GameObject::Create("ground");
    // The renderer is on a child, so the component has to search below the ground object to find
    // the material.
    auto* child = GameObject::Create("piece", go->transform());
    auto* mat = engine::Material::Create(engine::Shader::Create(shader));
    mat->SetColor("_GroundColor", engine::Color(0.5f, 0.25f, 1.0f, 1.0f));
    child->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(mat);
    return go;
  }

  GameObject* root = nullptr;
  engine::Camera* camera = nullptr;
  engine::Camera* map = nullptr;
  engine::RenderTexture* mapTarget = nullptr;
  GameObject* mesh = nullptr;
  GameObject* ice = nullptr;
};

TEST_F(InteractiveSnowTest, CodeBytesClearTheirChannels) {
  // Bits 0 to 3 each clear one channel, in the order red, green, blue, alpha. 0x05 has bits 0 and
  // 2 set and leaves green and alpha; 0xF1 clears red, and its upper four bits have no effect.
  const std::vector<uint8_t> bytes = {0x05, 0x0F, 0x00, 0xF1};
  const std::vector<Color32> texels = InteractiveSnow::CodeTexels(bytes, 3, 2);
  ASSERT_EQ(texels.size(), 6u);
  EXPECT_EQ(texels[0], Color32(0, 255, 0, 255));
  EXPECT_EQ(texels[1], Color32(0, 0, 0, 0));
  EXPECT_EQ(texels[2], Color32(255, 255, 255, 255));
  EXPECT_EQ(texels[3], Color32(0, 255, 255, 255)) << "the higher bits are ignored";
  // Four bytes cannot fill 3 * 2 texels. The rest are zero in all channels, which differs from a
  // byte of 0x00, whose texel is fully white.
  EXPECT_EQ(texels[4], Color32(0, 0, 0, 0)) << "past the table";
  EXPECT_EQ(texels[5], Color32(0, 0, 0, 0));
}

TEST_F(InteractiveSnowTest, TheDefaultTexturesArePublishedAtEnable) {
  InteractiveSnow* snow = Rig();
  ASSERT_EQ(InteractiveSnow::Instance(), snow);
  ASSERT_NE(snow->m_tempRt.Get(), nullptr);
  EXPECT_EQ(snow->m_tempRt->width(), 400);
  EXPECT_EQ(snow->m_tempRt->height(), 1200);
  // The second texture has a quarter of the mask's width and height.
  EXPECT_EQ(snow->m_tempRt2->width(), 100);
  EXPECT_EQ(snow->m_tempRt2->height(), 300);
  EXPECT_EQ(engine::Shader::GetGlobalTexture("_InteractiveSnowMask"), snow->m_tempRt.Get());
  EXPECT_EQ(engine::Shader::GetGlobalTexture("_InteractiveSnowMap"), mapTarget);

  const int leaks = engine::RenderTexture::TemporaryLeakCount();
  snow->SetEnabled(false);
  EXPECT_EQ(InteractiveSnow::Instance(), nullptr);
  // The count falls by the two textures borrowed at enable, the mask and the smaller one.
  EXPECT_EQ(engine::RenderTexture::TemporaryLeakCount(), leaks - 2);
}

TEST_F(InteractiveSnowTest, TheMeshesStepOnTheirGrids) {
  // Together with the next check this shows that halves are not simply rounded up: both 1.5 and
  // 2.5 give 2.
  EXPECT_EQ(InteractiveSnow::Nearest(1.5f), 2.0f);
  EXPECT_EQ(InteractiveSnow::Nearest(2.5f), 2.0f) << "halves go to the even integer";
  EXPECT_EQ(InteractiveSnow::Nearest(-0.5f), -0.0f);
  // The line runs from the camera through the rig root and is followed to the plane y = 0. Here
  // the root already lies on that plane, so it is the answer itself.
  const Vector3 g = InteractiveSnow::GroundPoint({0, 10, -10}, {0, 0, 0});
  EXPECT_NEAR(g.z, 0.0f, 1e-5f) << "the line through the rig root meets y = 0 there";

  InteractiveSnow* snow = Rig();
  snow->SetMeshScale(2.0f);
  // Root below the camera: the ground point is straight under it.
  root->transform()->SetPosition({3.0f, -5.0f, 0.0f});
  camera->transform()->SetPosition({3.0f, 5.0f, 0.0f});
  Step();
  // Ground x 3 is placed at 4, and after the pan to 5 the mesh is still at 4. It moves in whole
  // steps and stands still in between.
  EXPECT_FLOAT_EQ(mesh->transform()->Position().x, 4.0f);
  // Ground x 3 and z 0 would both give index 0. The lower bound lifts them to 1, which lands on
  // 30.
  EXPECT_FLOAT_EQ(ice->transform()->Position().x, 30.0f) << "ice indices are at least 1";
  EXPECT_FLOAT_EQ(ice->transform()->Position().z, 30.0f);

  root->transform()->SetPosition({5.0f, -5.0f, 0.0f});
  camera->transform()->SetPosition({5.0f, 5.0f, 0.0f});
  Step();
  EXPECT_FLOAT_EQ(mesh->transform()->Position().x, 4.0f);

  snow->m_iceOffset = {2.0f, 3.0f};
  // Only the camera's height changes. A placement happens when the camera has moved, so without
  // this the new offset would not be picked up.
  camera->transform()->SetPosition({5.0f, 6.0f, 0.0f});
  Step();
  // The offset is added after the stepping, 30 + 2 and 30 + 3, so it is not rounded to the grid.
  EXPECT_FLOAT_EQ(ice->transform()->Position().x, 32.0f);
  EXPECT_FLOAT_EQ(ice->transform()->Position().z, 33.0f);
}

TEST_F(InteractiveSnowTest, RescalingAHiddenSnowMeshOnlyRescales) {
  InteractiveSnow* snow = Rig();
  Step();
  const Vector3 placed = mesh->transform()->Position();
  mesh->SetActive(false);
  snow->SetMeshScale(3.0f);
  // The factor applies to the base scale of 2, 1, 2 and not to the current one, so factor 1 at the
  // end brings back exactly the base.
  EXPECT_EQ(mesh->transform()->LocalScale(), Vector3(6, 3, 6));
  Step();
  EXPECT_EQ(mesh->transform()->Position(), placed) << "the camera did not move: no placement";
  mesh->SetActive(true);
  snow->SetMeshScale(1.0f);
  camera->transform()->SetPosition({0, 10, -10});  // unchanged, but the scale asked for a new placement
  Step();
  EXPECT_EQ(mesh->transform()->LocalScale(), Vector3(2, 1, 2));
}

TEST_F(InteractiveSnowTest, TheBlurChainRunsBeforeTheCameraRenders) {
  InteractiveSnow* snow = Rig();
  snow->m_blueSize = 2.0f;
  snow->SetMeshScale(2.0f);
  // Starts a new set of records, so that the blits counted below belong to the call that follows.
  engine::Blits::BeginFrame();
  snow->OnPreRender();
  const auto& records = engine::Blits::Records();
  // Four blits carry the map down through 200 and 100 pixels of width and back into the mask; the
  // fifth makes the normal texture.
  ASSERT_EQ(records.size(), 5u);
  EXPECT_EQ(records[0].source.Get(), mapTarget);
  EXPECT_EQ(records[0].destination->width(), 200);
  EXPECT_EQ(records[1].destination->width(), 100);
  EXPECT_EQ(records[3].destination.Get(), snow->m_tempRt.Get());
  EXPECT_EQ(records[3].pass, 2);
  EXPECT_EQ(records[4].destination.Get(), snow->m_tempRt2.Get());
  // The configured size of 2 is divided by the mesh scale of 2, so a larger mesh is blurred less
  // in texels.
  EXPECT_FLOAT_EQ(snow->m_blurMat->GetFloat("_BlurSize"), 1.0f);
  // The intermediate textures of the chain are returned within the call, so repeated frames do not
  // pile them up.
  EXPECT_EQ(engine::RenderTexture::TemporaryLeakCount(), 2) << "only the mask and the normal texture stay borrowed";

  mesh->SetActive(false);
  engine::Blits::BeginFrame();
  snow->OnPreRender();
  EXPECT_EQ(engine::Blits::Records().size(), 4u) << "no normal texture for a hidden snow mesh";
}

TEST_F(InteractiveSnowTest, InitDataSeedsTheMapAndSetsUpTheGrounds) {
  InteractiveSnow* snow = Rig();
  // Renderers in m_grounds are not part of the ground handed to InitData, but take their edge
  // colour from its _GroundColor.
  auto* edge = GameObject::Create("edge")->AddComponent<engine::MeshRenderer>();
  edge->SetSharedMaterial(engine::Material::Create(engine::Shader::Create("Ground/Edge")));
  snow->m_grounds = {edge};
  GameObject* iceGround = Ground("Scene/Ice");
  engine::Blits::BeginFrame();
  // The ice ground is passed in the first place with no second one. Which mesh it goes under is
  // decided by its shader and not by its position in the call.
  snow->InitData(std::vector<uint8_t>{0x05}, iceGround, nullptr);
  ASSERT_EQ(engine::Blits::Records().size(), 1u);
  EXPECT_EQ(engine::Blits::Records()[0].destination.Get(), mapTarget);
  const engine::Vector4 tiling = engine::Blits::Records()[0].material.vectors.at("_TillingOffset");
  EXPECT_FLOAT_EQ(tiling.x, 0.5f);
  EXPECT_FLOAT_EQ(tiling.z, 0.25f);
  EXPECT_EQ(iceGround->transform()->Parent(), ice->transform());
  EXPECT_TRUE(ice->activeSelf());
  EXPECT_FALSE(mesh->activeSelf()) << "an ice ground alone hides the snow";
  EXPECT_EQ(edge->sharedMaterial()->GetColor("_EdgeColor"), engine::Color(0.5f, 0.25f, 1.0f, 1.0f));

  GameObject* snowGround = Ground("Parrow/Scene/InteractiveSnow_Ground");
  // With a snow ground and an ice ground both meshes are shown, which also brings back the snow
  // mesh hidden by the call before.
  snow->InitData(std::vector<uint8_t>{}, snowGround, Ground("Scene/Ice"));
  EXPECT_EQ(snowGround->transform()->Parent(), mesh->transform());
  EXPECT_TRUE(mesh->activeSelf());
  EXPECT_TRUE(ice->activeSelf());
  EXPECT_EQ(snowGround->GetComponentInChildren<engine::MeshRenderer>()->sharedMaterial()->GetVector("_DentMask"),
            engine::Vector4(1, 0, 0, 0));

  // The width of 0.5 becomes 0 as an integer, so there are no texels to build a texture from and
  // the seeding blit is skipped.
  snow->m_dataSize = {0.5f, 200.0f};
  engine::Blits::BeginFrame();
  snow->InitData(std::vector<uint8_t>{1, 2}, snowGround, nullptr);
  EXPECT_TRUE(engine::Blits::Records().empty()) << "a table that truncates to nothing seeds no texture";
  // The rest of InitData still runs without a seed texture: with no ice ground this time, the ice
  // mesh is switched off.
  EXPECT_FALSE(ice->activeSelf());
}

}  // namespace
