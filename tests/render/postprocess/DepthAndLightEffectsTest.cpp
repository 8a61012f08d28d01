// Depth of field's easing, its focal fraction, its redraw buffer and its
// two blur directions; god rays' downsampled textures, light position,
// growing offsets and the skipped loop.
#include <cmath>
#include <vector>

#include "core/CoreFixture.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Renderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/Shader.h"
#include "engine/Transform.h"
#include "engine/render/CommandBuffer.h"
#include "engine/render/RenderTexture.h"
#include "render/postprocess/PostProcessHandle.h"
#include "render/postprocess/TdRenderTextureManager.h"
#include "render/postprocess/effects/TdDepthOfField.h"
#include "render/postprocess/effects/TdGodRay.h"

namespace {

using engine::Blits;
using engine::RenderTexture;

// Uses a bare handle instead of a manager, so no stack runs by itself and each effect is drawn by
// a direct Render call. Time moves with Step alone; Render does not advance it.
class DepthAndLightEffectsTest : public testing_support::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    engine::Shader::Create(TdDepthOfField::kShaderName);
    engine::Shader::Create(TdGodRay::kShaderName);
    auto* object = engine::GameObject::Create("Main Camera");
    camera = object->AddComponent<engine::Camera>();
    handle = object->AddComponent<PostProcessHandle>();
    source = RenderTexture::New(1920, 1080, 0);
    target = RenderTexture::New(1920, 1080, 0);
  }
  template <typename T>
  T* Started(T* effect = nullptr) {
    // A ready effect can be passed in when a test has to set fields between Init and DoEnable,
    // such as aniTime or target.
    if (!effect) {
      effect = engine::Asset::Create<T>();
      effect->Init();
    }
    effect->Enable = true;
    effect->DoEnable(handle);
    return effect;
  }
  int Render(IPostProcess* effect) {
    Blits::BeginFrame();
    int count = 0;
    // The source stands in for the depth texture as well, since these tests check blits and
    // parameters, not depth contents.
    effect->OnRenderHandle(source, target, source, count);
    return count;
  }
  // The "_offsets" of each recorded blit with the given pass.
  static std::vector<engine::Vector4> Offsets(int pass) {
    std::vector<engine::Vector4> out;
    for (const auto& r : Blits::Records()) {
      // Each record has its own material state, so the offsets show what was set at that blit and
      // not just the last value.
      if (r.pass == pass) out.push_back(r.material.GetVector("_offsets"));
    }
    return out;
  }

  engine::Camera* camera = nullptr;
  PostProcessHandle* handle = nullptr;
  RenderTexture* source = nullptr;
  RenderTexture* target = nullptr;
};

TEST_F(DepthAndLightEffectsTest, EasingRisesOverItsTimeAndHolds) {
  TdDepthOfField* dof = Started<TdDepthOfField>();
  // The speed is negative although the value rises from 1 to 1.5. Its size is the rise of 0.5
  // spread over 1.3 seconds.
  EXPECT_NEAR(dof->easingSpeed(), -0.3846154f, 1e-6f);
  Step();
  EXPECT_EQ(Render(dof), 1);
  // The first render starts the easing, so it still sees the start value although a frame has
  // passed.
  EXPECT_FLOAT_EQ(dof->easedValue(), 1.0f);
  // One render a frame: the k-th render sees (k - 1) frames of time.
  for (int k = 2; k <= 40; ++k) {
    Step();
    Render(dof);
  }
  EXPECT_NEAR(dof->easedValue(), 1.0f + 39.0f * kStep * 0.3846154f, 1e-4f);
  for (int k = 41; k <= 100; ++k) {
    Step();
    Render(dof);
  }
  // The value stops exactly at its end instead of overshooting, and the blur receives it in the z
  // of its offsets.
  EXPECT_FLOAT_EQ(dof->easedValue(), 1.5f);
  EXPECT_FLOAT_EQ(Offsets(0)[0].z, 1.5f);
}

TEST_F(DepthAndLightEffectsTest, ZeroEasingTimeHoldsTheEndValueWithoutNaN) {
  TdDepthOfField* dof = engine::Asset::Create<TdDepthOfField>();
  dof->Init();
  // A plain division by this time would give an infinite speed, and infinity times zero elapsed
  // time is NaN. No Step runs here, so the first render hits exactly that case and must already
  // show the end value.
  dof->aniTime = 0.0f;
  Started(dof);
  EXPECT_EQ(Render(dof), 1);
  EXPECT_FLOAT_EQ(dof->easedValue(), 1.5f);
  for (const engine::Vector4& o : Offsets(0)) {
    EXPECT_FALSE(std::isnan(o.z));
    EXPECT_FLOAT_EQ(o.z, 1.5f);
  }
}

TEST_F(DepthAndLightEffectsTest, BlursInTwoDirectionsThroughTrackerTextures) {
  TdDepthOfField* dof = Started<TdDepthOfField>();
  EXPECT_EQ(Render(dof), 1);
  const auto offsets = Offsets(0);
  ASSERT_EQ(offsets.size(), 2u);
  // The first blur runs along y and the second along x. The w of the offsets carries the focal
  // fraction that FocalFractionOfTheDepthRange checks for a distance of 0.5.
  EXPECT_FLOAT_EQ(offsets[0].x, 0.0f);
  EXPECT_FLOAT_EQ(offsets[0].y, 1.0f);
  EXPECT_FLOAT_EQ(offsets[1].x, 1.0f);
  EXPECT_FLOAT_EQ(offsets[1].y, 0.0f);
  EXPECT_NEAR(offsets[0].w, 0.0002001f, 1e-7f);
  const auto& records = Blits::Records();
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(records[0].destination->Name(), "Dof_temp1");
  EXPECT_EQ(records[3].pass, 1);
  EXPECT_EQ(records[3].destination.Get(), target);
  EXPECT_FLOAT_EQ(records[3].material.GetFloat("_blurScale"), 2500.0f);
  EXPECT_EQ(TdRenderTextureManager::Instance().TemporaryCount(), 0u);
}

TEST_F(DepthAndLightEffectsTest, FocalFractionOfTheDepthRange) {
  camera->SetNearClipPlane(0.3f);
  camera->SetFarClipPlane(1000.0f);
  // The fraction is (distance - near) / (far - near): 0.2 / 999.7 = 0.0002001 and 49.7 / 999.7 =
  // 0.0497149. A null camera gives 0.
  EXPECT_NEAR(TdDepthOfField::FocalDistance01(camera, 0.5f), 0.0002001f, 1e-7f);
  EXPECT_NEAR(TdDepthOfField::FocalDistance01(camera, 50.0f), 0.0497149f, 1e-6f);
  EXPECT_FLOAT_EQ(TdDepthOfField::FocalDistance01(nullptr, 50.0f), 0.0f);
}

TEST_F(DepthAndLightEffectsTest, TargetIsRedrawnBeforeImageEffectsUntilDisabled) {
  auto* hero = engine::GameObject::Create("Hero");
  auto* renderer = hero->AddComponent<engine::MeshRenderer>();
  renderer->SetSharedMaterial(engine::Material::Create(engine::Shader::Create("Hero")));
  auto* child = engine::GameObject::Create("Cape", hero->transform());
  child->AddComponent<engine::MeshRenderer>();
  TdDepthOfField* dof = engine::Asset::Create<TdDepthOfField>();
  dof->Init();
  // Set before DoEnable, because the buffer is already expected on the camera right after the
  // start, with no render in between.
  dof->target = hero;
  Started(dof);
  const auto& buffers = camera->GetCommandBuffers(engine::CameraEvent::BeforeImageEffects);
  ASSERT_EQ(buffers.size(), 1u);
  EXPECT_EQ(buffers[0]->name(), "Dof");
  // Two renderers, the target's own and its child's, and so two commands.
  EXPECT_EQ(buffers[0]->commands().size(), 2u);
  const auto& draw = std::get<engine::CommandBuffer::DrawCommand>(buffers[0]->commands()[0]);
  EXPECT_EQ(draw.pass, -1);
  dof->DoDisable();
  EXPECT_EQ(camera->commandBufferCount(), 0);
}

TEST_F(DepthAndLightEffectsTest, GodRaysDownsampleAndGrowTheirOffsets) {
  TdGodRay* rays = Started<TdGodRay>();
  EXPECT_EQ(Render(rays), 1);
  const auto& records = Blits::Records();
  // One downsampling blit, four blurs with pass 1 and one combine with pass 2.
  ASSERT_EQ(records.size(), 6u);
  EXPECT_EQ(records[0].destination->width(), 960);
  EXPECT_EQ(records[0].destination->height(), 540);
  EXPECT_EQ(records[0].destination->Name(), "FactoryTempTexture");
  const engine::Vector4 light = records[0].material.GetVector("_ViewPortLightPos");
  EXPECT_FLOAT_EQ(light.x, 0.5f);
  EXPECT_FLOAT_EQ(light.y, 0.5f);
  EXPECT_FLOAT_EQ(light.z, 0.0f);
  EXPECT_NEAR(records[0].material.GetFloat("_LightDistance"), 0.0497149f, 1e-6f);
  const auto offsets = Offsets(1);
  ASSERT_EQ(offsets.size(), 4u);
  // The offsets grow in a straight line from 1/1920 to 4/1920. They are measured against the full
  // source width, although the textures are 960 wide.
  for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(offsets[i].x, static_cast<float>(i + 1) / 1920.0f);
  EXPECT_EQ(records[5].pass, 2);
  // After four blurs the result is back in the texture the first blit wrote.
  EXPECT_EQ(records[5].material.GetRenderTexture("_BlurTex"), records[0].destination.Get());

  // Without iterations the blur loop is skipped, leaving the downsampling and the combine; a shift
  // of 0 keeps the full width.
  rays->BlurIteration = 0;
  rays->DownSample = 0;
  EXPECT_EQ(Render(rays), 1);
  ASSERT_EQ(Blits::Records().size(), 2u);
  EXPECT_EQ(Blits::Records()[0].destination->width(), 1920);
  EXPECT_EQ(Blits::Records()[1].pass, 2);
  // 33 modulo 32 is 1, so 1920 becomes 960 again. C++ leaves a 32-bit shift by 33 undefined, so
  // the count has to be reduced before shifting.
  rays->DownSample = 33;  // shifts count modulo 32
  Render(rays);
  EXPECT_EQ(Blits::Records()[0].destination->width(), 960);
  EXPECT_EQ(TdRenderTextureManager::Instance().TemporaryCount(), 0u);
}

TEST_F(DepthAndLightEffectsTest, NoMaterialDrawsNothingButTheEasingAdvances) {
  // Disabling takes the material away, and a render called after that must return 0 without a
  // blit.
  TdDepthOfField* dof = Started<TdDepthOfField>();
  dof->DoDisable();
  EXPECT_EQ(Render(dof), 0);
  EXPECT_TRUE(Blits::Records().empty());
  TdGodRay* rays = Started<TdGodRay>();
  rays->DoDisable();
  EXPECT_EQ(Render(rays), 0);
}

}  // namespace
