// Subsurface scattering: the kernels of 5 and 25 taps, the parameters the
// 5-tap effect writes once per enable, and the buffers both leave on the
// camera only while they run.
#include <cmath>
#include <vector>

#include "core/CoreFixture.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/Shader.h"
#include "engine/render/CommandBuffer.h"
#include "render/postprocess/PostProcessHandle.h"
#include "render/postprocess/effects/TdSSSS.h"
#include "render/postprocess/effects/TdSeparableSubsurfaceScatter.h"

namespace {

using engine::CameraEvent;
using engine::Vector3;
using engine::Vector4;

// Puts a camera and a PostProcessHandle on one object and starts one effect per test by hand. The
// effects hang their command buffers on that camera and write their parameters to their own
// material, so the tests read results from those two places.
class ScatteringEffectsTest : public testing_support::CoreTest {
 protected:
  void SetUp() override {
    // Both shaders are registered before an effect is started, because enabling builds a material
    // that the tests expect to be non-null.
    CoreTest::SetUp();
    engine::Shader::Create(TdSSSS::kShaderName);
    engine::Shader::Create(TdSeparableSubsurfaceScatter::kShaderName);
    auto* object = engine::GameObject::Create("Main Camera");
    camera = object->AddComponent<engine::Camera>();
    handle = object->AddComponent<PostProcessHandle>();
    handle->SetPostResolution({64, 32});
    handle->DoEnable();
  }
  // Follows the order Init, Enable, DoEnable. No manager drives the effect here, so a test has to
  // call Update and DoDisable itself.
  template <typename T>
  T* Started() {
    T* effect = engine::Asset::Create<T>();
    effect->Init();
    effect->Enable = true;
    effect->DoEnable(handle);
    return effect;
  }
  // The tolerance is relative with a small absolute floor: for 0.467224 it is about 2.4e-6, and
  // for an expected 0 it is 1e-7.
  static void ExpectSignificant(float actual, float expected) {
    EXPECT_NEAR(actual, expected, std::fabs(expected) * 5e-6f + 1e-7f) << "expected " << expected;
  }

  engine::Camera* camera = nullptr;
  PostProcessHandle* handle = nullptr;
};

TEST_F(ScatteringEffectsTest, FiveTapKernelOfTheDefaults) {
  const std::vector<Vector4> k =
      TdSSSS::CalculateKernel(5, Vector3(1.0f, 0.0f, 0.0f), Vector3(1.0f, 0.0f, 0.0f));
  // The first three components are weights and w is the tap's offset, centre tap first and the
  // rest from negative to positive. The x weights add up to one: 0.467224 + 2 * 0.24824 + 2 *
  // 0.0181482. With y and z zero in both arguments, those channels keep weight 1 at the centre and
  // 0 elsewhere.
  const Vector4 expected[] = {{0.467224f, 1.0f, 1.0f, 0.0f},
                              {0.0181482f, 0.0f, 0.0f, -2.0f},
                              {0.24824f, 0.0f, 0.0f, -0.5f},
                              {0.24824f, 0.0f, 0.0f, 0.5f},
                              {0.0181482f, 0.0f, 0.0f, 2.0f}};
  ASSERT_EQ(k.size(), 5u);
  for (size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    ExpectSignificant(k[i].x, expected[i].x);
    ExpectSignificant(k[i].y, expected[i].y);
    ExpectSignificant(k[i].z, expected[i].z);
    ExpectSignificant(k[i].w, expected[i].w);
  }
}

TEST_F(ScatteringEffectsTest, TwentyFiveTapsSpanThreeEachWayCentreFirst) {
  const std::vector<Vector4> k =
      TdSSSS::CalculateKernel(25, Vector3(0.6f, 0.8f, 0.0f), TdSSSS::NormalizedColor({1.0f, 0.3f, 0.2f, 1.0f}));
  ASSERT_EQ(k.size(), 25u);
  EXPECT_FLOAT_EQ(k[0].w, 0.0f);
  EXPECT_FLOAT_EQ(k[1].w, -3.0f);
  EXPECT_FLOAT_EQ(k[24].w, 3.0f);
  float sumX = 0.0f;
  for (const Vector4& e : k) {
    EXPECT_TRUE(std::isfinite(e.x) && std::isfinite(e.y));
    sumX += e.x;
  }
  // Weights that sum to one keep the overall brightness of the blurred channel.
  EXPECT_NEAR(sumX, 1.0f, 1e-5f);
  // No strength: the centre keeps everything.
  EXPECT_FLOAT_EQ(k[0].z, 1.0f);
  EXPECT_FLOAT_EQ(k[3].z, 0.0f);
  // A colour this close to black comes back as zero instead of being scaled up to unit length.
  EXPECT_EQ(TdSSSS::NormalizedColor({0.000001f, 0.0f, 0.0f, 1.0f}).x, 0.0f);
}

TEST_F(ScatteringEffectsTest, FiveTapEffectWritesOncePerEnableBeforeTransparent) {
  TdSSSS* sss = Started<TdSSSS>();
  engine::Material* material = sss->material();
  ASSERT_NE(material, nullptr);
  EXPECT_EQ(material->GetVectorArray("_Kernel").size(), 5u);
  EXPECT_EQ(material->GetInt("_Stencil"), 128);
  EXPECT_FLOAT_EQ(material->GetFloat("_SSSScale"), 1.0f);
  const auto& buffers = camera->GetCommandBuffers(CameraEvent::BeforeForwardAlpha);
  ASSERT_EQ(buffers.size(), 1u);
  EXPECT_EQ(buffers[0]->name(), "Separable Subsurface Scatter");
  const auto& commands = buffers[0]->commands();
  ASSERT_EQ(commands.size(), 6u);
  // std::get throws when the command is of another kind, so these reads also check the type at
  // positions 0, 2 and 5.
  EXPECT_EQ(std::get<engine::CommandBuffer::SetGlobalTextureCommand>(commands[0]).name, "_StencilTex");
  const auto& draw = std::get<engine::CommandBuffer::DrawCommand>(commands[2]);
  ASSERT_NE(draw.mesh.Get(), nullptr);
  EXPECT_EQ(draw.mesh->GetTopology(0), engine::MeshTopology::Quads);
  EXPECT_EQ(draw.mesh->GetIndices(0), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(std::get<engine::CommandBuffer::DrawCommand>(commands[5]).pass, 1);

  // The new value must not reach the material through Update. It shows up as 7 after the disable
  // and enable below.
  sss->Stencil = 7;
  sss->Update();
  EXPECT_EQ(material->GetInt("_Stencil"), 128);
  sss->DoDisable();
  EXPECT_EQ(camera->commandBufferCount(), 0);
  // Disabling drops the kernel as well as the buffer, so the second enable has to compute the five
  // taps again.
  EXPECT_TRUE(sss->kernel().empty());
  sss->DoEnable(handle);
  EXPECT_EQ(sss->material()->GetInt("_Stencil"), 7);
  EXPECT_EQ(sss->material()->GetVectorArray("_Kernel").size(), 5u);
  sss->DoDisable();
}

TEST_F(ScatteringEffectsTest, VariantRebuildsItsKernelOnAColourChangeAfterOpaque) {
  auto* sss = Started<TdSeparableSubsurfaceScatter>();
  ASSERT_EQ(camera->GetCommandBuffers(CameraEvent::AfterForwardOpaque).size(), 1u);
  sss->Update();
  EXPECT_EQ(sss->material()->GetVectorArray("_Kernel").size(), 0u);  // black colours: nothing changed
  // The scale is written even though the unchanged colour left the kernel unwritten.
  EXPECT_FLOAT_EQ(sss->material()->GetFloat("_SSSScale"), 0.25f);
  // The change from black is what makes the next Update build the 25 taps.
  sss->subsurfaceColor = {1.0f, 0.2f, 0.1f, 1.0f};
  sss->Update();
  EXPECT_EQ(sss->material()->GetVectorArray("_Kernel").size(), 25u);
  sss->DoDisable();
  EXPECT_EQ(camera->commandBufferCount(), 0);
  sss->DoEnable(handle);
  // The colour is the same as before the disable, yet the kernel has to be present again after the
  // effect is re-enabled.
  sss->Update();
  EXPECT_EQ(sss->material()->GetVectorArray("_Kernel").size(), 25u);
  sss->DoDisable();
}

}  // namespace
