// Tilt-shift's band mesh and its after-transparent buffer, radial blur's
// cached strengths, the distortion grabs with their redraw list and items,
// and the grab after the sky.
#include <cmath>
#include <string>
#include <vector>

#include "core/CoreFixture.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/Renderer.h"
#include "engine/Shader.h"
#include "engine/render/CommandBuffer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderTexture.h"
#include "render/postprocess/PostProcessManager.h"
#include "render/postprocess/effects/DistortionItem.h"
#include "render/postprocess/effects/TdDistortion.h"
#include "render/postprocess/effects/TdGrabTexture.h"
#include "render/postprocess/effects/TdRadialBlur.h"
#include "render/postprocess/effects/TdTiltShiftBlur.h"

namespace {

using engine::CameraEvent;
using engine::RenderTexture;

// Most tests start a real manager with StartManager and toggle effects through Switch, then
// inspect the camera's command buffers, where these effects record their work. Radial blur needs
// no camera and is driven by hand, so it leaves both pointers null.
class BandAndGrabEffectsTest : public testing_support::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    // The effects look their shaders up by name when they build their materials, so the shaders
    // must exist first.
    engine::Shader::Create(TdTiltShiftBlur::kShaderName);
    engine::Shader::Create(TdRadialBlur::kShaderName);
  }
  // A running manager on a 1280 x 720 post resolution.
  void StartManager() {
    // Screen and post resolution are the same, so the sizes expected below follow from 1280 x 720
    // alone. The Step lets the manager start before a test asks it for effects.
    engine::Screen::SetResolution(1280, 720);
    auto* object = engine::GameObject::Create("Main Camera");
    camera = object->AddComponent<engine::Camera>();
    manager = object->AddComponent<PostProcessManager>();
    manager->SetPostResolution({1280, 720});
    Step();
  }
  template <typename T>
  T* Switch(bool on) {
    // The effect is the manager's own instance. Changing Enable does nothing by itself; the
    // manager notices it in the Step that follows and then enables or disables the effect.
    T* effect = manager->GetEffectListPost<T>();
    effect->Enable = on;
    Step();
    return effect;
  }

  engine::Camera* camera = nullptr;
  PostProcessManager* manager = nullptr;
};

TEST_F(BandAndGrabEffectsTest, BandMeshCoordinates) {
  struct Case {
    float area, offset;
    float lo, hi;        // band edges
    float bottom, top;   // second coordinate at the screen's lower and upper edges
  };
  // Positions run from -1 to 1. With area 0.5 and offset 0.8 the band would span 0.3 to 1.3, so
  // its upper edge is clamped to 1. Below it lie 1.3 units; measured against the 0.5 that a
  // centred band leaves, that gives 1.3 / 0.5 = 2.6. Nothing is left above, which gives 0.
  const Case cases[] = {
      {0.5f, 0.0f, -0.5f, 0.5f, 1.0f, 1.0f},
      {0.5f, 0.8f, 0.3f, 1.0f, 2.6f, 0.0f},
      {1.0f, 0.0f, -1.0f, 1.0f, 0.0f, 0.0f},  // the band fills the screen: nothing to scale into
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.area << " at " << c.offset);
    engine::Mesh* mesh = TdTiltShiftBlur::BuildBandMesh(c.area, c.offset);
    const auto& v = mesh->vertices();
    // Two quads of four vertices: 0 to 3 lie below the band and 4 to 7 above it.
    ASSERT_EQ(v.size(), 8u);
    EXPECT_FLOAT_EQ(v[2].y, c.lo);
    EXPECT_FLOAT_EQ(v[4].y, c.hi);
    // Texture coordinates map -1 to 1 onto 0 to 1, so an edge at 0.3 reads 0.65.
    EXPECT_FLOAT_EQ(mesh->uv()[2].y, (c.lo + 1.0f) / 2.0f);
    EXPECT_FLOAT_EQ(mesh->uv()[5].y, (c.hi + 1.0f) / 2.0f);
    EXPECT_NEAR(mesh->uv2()[0].x, c.bottom, 1e-6f);
    EXPECT_NEAR(mesh->uv2()[7].x, c.top, 1e-6f);
    // A band that fills the screen leaves zero height to divide by, so the builder has to avoid
    // infinities and NaN.
    for (const auto& uv : mesh->uv2()) EXPECT_TRUE(std::isfinite(uv.x));
    // No triangle joins the two quads. The band between them is left out, and so it stays sharp.
    EXPECT_EQ(mesh->GetTriangles(0), (std::vector<int>{0, 1, 2, 2, 3, 0, 4, 5, 6, 6, 7, 4}));
    engine::Object::DestroyImmediate(mesh);
  }
  const engine::Mesh* defaults = TdTiltShiftBlur::BuildBandMesh(0.5f, 0.0f);
  EXPECT_FLOAT_EQ(defaults->uv()[3].y, 0.25f);
  EXPECT_FLOAT_EQ(defaults->uv()[4].y, 0.75f);
}

TEST_F(BandAndGrabEffectsTest, TiltShiftRecordsOneCopyAndTwoStencilBlitsAfterTransparent) {
  StartManager();
  auto* tilt = Switch<TdTiltShiftBlur>(true);
  // The mesh is built on enable, so this write alone has no effect: the lower edge stays at -0.5
  // after the Step.
  tilt->m_offset = 0.8f;  // held until the next enable after a disable
  Step();
  EXPECT_FLOAT_EQ(tilt->mesh()->vertices()[2].y, -0.5f);
  const auto& buffers = camera->GetCommandBuffers(CameraEvent::AfterForwardAlpha);
  ASSERT_EQ(buffers.size(), 1u);
  const auto& commands = buffers[0]->commands();
  // The order matters: the copy comes first, then the global texture is set, and the two draws
  // close the list, the last one using pass 1.
  ASSERT_EQ(commands.size(), 7u);
  EXPECT_TRUE(std::holds_alternative<engine::CommandBuffer::BlitCommand>(commands[0]));
  const auto& global = std::get<engine::CommandBuffer::SetGlobalTextureCommand>(commands[1]);
  EXPECT_EQ(global.name, "_CurrentActive");
  EXPECT_EQ(global.texture.texture.Get(), manager->ColorTex);
  const auto& second = std::get<engine::CommandBuffer::DrawCommand>(commands[6]);
  EXPECT_EQ(second.pass, 1);
  EXPECT_FLOAT_EQ(tilt->material()->GetFloat("_Pow"), 1.0f);
  Switch<TdTiltShiftBlur>(false);
  EXPECT_EQ(camera->GetCommandBuffers(CameraEvent::AfterForwardAlpha).size(), 0u);
  EXPECT_EQ(tilt->mesh(), nullptr);
  // Disabling released the mesh, so this enable builds a new one and now uses the offset: 0.8 -
  // 0.5 = 0.3.
  Switch<TdTiltShiftBlur>(true);
  EXPECT_FLOAT_EQ(tilt->mesh()->vertices()[2].y, 0.3f);
  // In play the effect's step draws nothing.
  RenderTexture* s = manager->ColorTex;
  // OnRenderHandle raises the counter for each blit it makes. It must stay 0 here, since the work
  // is already in the camera's buffer and would otherwise be drawn twice.
  int count = 0;
  tilt->OnRenderHandle(s, s, s, count);
  EXPECT_EQ(count, 0);
}

TEST_F(BandAndGrabEffectsTest, RadialBlurWritesOnlyChangedStrengthsAndDrawsEveryPass) {
  TdRadialBlur* radial = engine::Asset::Create<TdRadialBlur>();
  radial->Init();
  // Zero equals the strengths the effect has cached, so Update finds no change and the material
  // does not get the properties at all.
  radial->blurStrength = 0.0f;
  radial->sampleStrength = 0.0f;
  radial->Enable = true;
  // No manager is needed, as this effect attaches nothing to a camera.
  radial->DoEnable(nullptr);
  radial->Update();
  EXPECT_FALSE(radial->material()->HasProperty("_BlurStrength"));
  EXPECT_FALSE(radial->material()->HasProperty("_SampleStrength"));
  radial->sampleStrength = 3.0f;
  radial->Update();
  EXPECT_FLOAT_EQ(radial->material()->GetFloat("_BlurStrength"), 0.0f);
  EXPECT_FLOAT_EQ(radial->material()->GetFloat("_SampleStrength"), 3.0f);
  RenderTexture* src = RenderTexture::New(8, 8, 0);
  RenderTexture* dst = RenderTexture::New(8, 8, 0);
  engine::Blits::BeginFrame();
  int count = 0;
  radial->OnRenderHandle(src, dst, src, count);
  EXPECT_EQ(count, 1);
  // Pass -1 makes a single blit run all passes of the material, which is why the count is 1.
  EXPECT_EQ(engine::Blits::Records().back().pass, -1);
}

TEST_F(BandAndGrabEffectsTest, DistortionGrabsAreSizedFromThePostResolution) {
  StartManager();
  auto* distortion = Switch<TdDistortion>(true);
  ASSERT_NE(distortion->distortionAlphaTexture, nullptr);
  // The grab is 0.3 of the post resolution: 1280 * 0.3 = 384 and 720 * 0.3 = 216.
  EXPECT_EQ(distortion->distortionAlphaTexture->width(), 384);
  EXPECT_EQ(distortion->distortionAlphaTexture->height(), 216);
  EXPECT_EQ(distortion->distortionAlphaTexture->Name(), "_GrabTexture");
  const auto& alpha = camera->GetCommandBuffers(CameraEvent::AfterForwardAlpha);
  ASSERT_EQ(alpha.size(), 2u);
  // The grab must come before the redraw, because the redrawn renderers sample the grabbed
  // texture.
  EXPECT_EQ(alpha[0]->name(), "DistortionOpaqueCmd_RT");
  EXPECT_EQ(alpha[1]->name(), "DistortionCmd_Renders");
  EXPECT_EQ(distortion->distortionOpaqueTexture, nullptr);
  // The option is read every frame, so one Step creates the second grab without switching the
  // effect off and on.
  distortion->distortionOpaque = true;
  Step();
  ASSERT_NE(distortion->distortionOpaqueTexture, nullptr);
  // The opaque grab is smaller, 0.2 of the post resolution: 256 by 144.
  EXPECT_EQ(distortion->distortionOpaqueTexture->width(), 256);
  EXPECT_EQ(distortion->distortionOpaqueTexture->height(), 144);
  EXPECT_EQ(camera->GetCommandBuffers(CameraEvent::AfterForwardOpaque).size(), 1u);
  // The grab runs with the camera's target as its source.
  EXPECT_EQ(engine::Shader::GetGlobalTexture("_GrabOpaque"), distortion->distortionOpaqueTexture);
  Switch<TdDistortion>(false);
  // This counts buffers over all camera events, so one left behind at the opaque event would be
  // caught too.
  EXPECT_EQ(camera->commandBufferCount(), 0);
  EXPECT_EQ(distortion->distortionAlphaTexture, nullptr);
}

TEST_F(BandAndGrabEffectsTest, ItemsRegisterAtTheEndOfTheFrameOnceAndLeaveTheirLayer) {
  StartManager();
  auto* distortion = Switch<TdDistortion>(true);
  auto* object = engine::GameObject::Create("Ripple");
  object->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(
      engine::Material::Create(engine::Shader::Create("Distort")));
  auto* item = object->AddComponent<DistortionItem>();
  auto* plainObject = engine::GameObject::Create("Heat");
  plainObject->SetLayer(5);
  plainObject->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(
      engine::Material::Create(engine::Shader::Create("Distort")));
  auto* plain = plainObject->AddComponent<DistortionItem>();
  // Only items meant for distortion alone are moved to layer 2. This one is drawn normally as
  // well, so it keeps layer 5, yet it is listed just the same.
  plain->DistortionOnly = false;
  // Enabling an item does not list it straight away; that happens at the end of the frame.
  EXPECT_TRUE(distortion->renderList().empty());
  Step();
  EXPECT_EQ(distortion->renderList().size(), 2u);
  EXPECT_EQ(object->layer(), 2);
  EXPECT_EQ(plainObject->layer(), 5);
  // A renderer already in the list is ignored, otherwise it would be drawn twice.
  distortion->AddRenderer(object->GetComponent<engine::Renderer>());
  EXPECT_EQ(distortion->renderList().size(), 2u);
  EXPECT_EQ(distortion->redrawBuffer()->commands().size(), 2u);
  EXPECT_TRUE(m_log.Contains("DistortionCmd_Renders: 2"));
  // Leaving takes effect without a Step: the object returns to layer 0, and the redraw buffer is
  // recorded again with the one renderer that is left.
  item->SetEnabled(false);
  EXPECT_EQ(object->layer(), 0);
  EXPECT_EQ(distortion->renderList().size(), 1u);
  EXPECT_EQ(distortion->redrawBuffer()->commands().size(), 1u);
  // A disable empties the list; items that stay enabled are not listed again.
  Switch<TdDistortion>(false);
  Switch<TdDistortion>(true);
  EXPECT_TRUE(distortion->renderList().empty());
  EXPECT_TRUE(distortion->redrawBuffer()->commands().empty());
}

TEST_F(BandAndGrabEffectsTest, GrabAfterTheSkyTakesATemporaryByIdAndFallsBackInFormat) {
  StartManager();
  // This instance is made by the test and is not in the manager's list, so Init, DoEnable and
  // DoDisable are called by hand in that order.
  auto* grab = engine::Asset::Create<TdGrabTexture>();
  grab->Init();
  grab->Enable = true;
  grab->DoEnable(manager);
  const auto& buffers = camera->GetCommandBuffers(CameraEvent::AfterSkybox);
  ASSERT_EQ(buffers.size(), 1u);
  EXPECT_EQ(buffers[0]->name(), "Td_Grab_Opaque_CMD");
  // The temporary texture is the first command, since later ones can use its id only once it has
  // been allocated.
  const auto& temp = std::get<engine::CommandBuffer::GetTemporaryCommand>(buffers[0]->commands()[0]);
  EXPECT_EQ(temp.width, camera->pixelWidth());
  EXPECT_EQ(temp.format, engine::RenderTextureFormat::ARGBHalf);
  EXPECT_EQ(temp.propertyId, engine::Shader::PropertyToID("_TdGrabOpaque"));
  // Formats are taken out one by one and each removal moves the choice one step down: ARGBHalf,
  // RGB111110Float, Default, then ARGB32 as the last resort.
  RenderTexture::SetFormatSupported(engine::RenderTextureFormat::ARGBHalf, false);
  EXPECT_EQ(TdGrabTexture::OpaqueFormat(), engine::RenderTextureFormat::RGB111110Float);
  RenderTexture::SetFormatSupported(engine::RenderTextureFormat::RGB111110Float, false);
  EXPECT_EQ(TdGrabTexture::OpaqueFormat(), engine::RenderTextureFormat::Default);
  RenderTexture::SetFormatSupported(engine::RenderTextureFormat::Default, false);
  EXPECT_EQ(TdGrabTexture::OpaqueFormat(), engine::RenderTextureFormat::ARGB32);
  // Disabling must take the buffer off the camera again, or the grab would go on running each
  // frame.
  grab->DoDisable();
  EXPECT_TRUE(camera->GetCommandBuffers(CameraEvent::AfterSkybox).empty());
}

}  // namespace
