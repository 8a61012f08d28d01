// The frame's camera pass: cameras in depth order, stages in their fixed
// order with command buffers after each stage's callbacks, the frame
// record, and the temporary pool.
#include <memory>
#include <string>
#include <vector>

#include "common/EngineFixture.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Shader.h"
#include "engine/render/CameraRendering.h"
#include "engine/render/CommandBuffer.h"
#include "engine/render/RenderTexture.h"

namespace {

using engine::Camera;
using engine::CameraEvent;
using engine::RenderTexture;

// Builds cameras, hangs callbacks and command buffers on their stages, and steps the engine so
// that the frame's pass runs them. What happened is read afterwards from static records:
// LastFrame, the blit and draw lists, and the temporary pool's counters. Those records describe
// the latest frame, so a test reads them before it steps again. One test renders a disabled camera
// by direct call instead, outside the frame.
class CameraRenderingTest : public testing_support::EngineTest {
 protected:
  Camera* MakeCamera(const std::string& name, float depth) {
    auto* go = engine::GameObject::Create(name);
    auto* c = go->AddComponent<Camera>();
    c->SetDepth(depth);
    return c;
  }
};

TEST_F(CameraRenderingTest, CamerasRenderInDepthOrderThroughEveryStage) {
  // The camera with the higher depth is created first, so creation order and depth order disagree
  // and the test can tell which one the pass follows.
  Camera* late = MakeCamera("late", 5.0f);
  Camera* early = MakeCamera("early", -1.0f);
  std::vector<std::string> heard;
  for (Camera* c : {late, early}) {
    for (int s = 0; s < engine::kCameraEventCount; ++s) {
      // The stage number is captured by value because the loop variable changes and is gone by the
      // time Step runs the callback; the list is shared by reference.
      c->AddStageCallback(static_cast<CameraEvent>(s), [&heard, s](Camera& cam, RenderTexture*, RenderTexture*) {
        heard.push_back(cam.gameObject()->Name() + ":" + std::to_string(s));
      });
    }
  }
  // The flag picks the moment: false runs before a camera's stages, true after them. The handle of
  // the first is kept so it can be removed later.
  const int before = engine::CameraRendering::AddGlobalCallback(
      false, [&](Camera& cam) { heard.push_back(cam.gameObject()->Name() + ":pre"); });
  engine::CameraRendering::AddGlobalCallback(true,
                                             [&](Camera& cam) { heard.push_back(cam.gameObject()->Name() + ":post"); });
  Step();
  // Each camera finishes its whole run before the next starts: early:pre, early:0 and on through
  // the stages, early:post, then the same for late.
  std::vector<std::string> expected;
  for (const char* n : {"early", "late"}) {
    expected.push_back(std::string(n) + ":pre");
    for (int s = 0; s < engine::kCameraEventCount; ++s) expected.push_back(std::string(n) + ":" + std::to_string(s));
    expected.push_back(std::string(n) + ":post");
  }
  EXPECT_EQ(heard, expected);
  const engine::FrameRecord& record = engine::CameraRendering::LastFrame();
  EXPECT_EQ(record.cameras, 2);
  EXPECT_EQ(record.imageSteps, 2);
  EXPECT_EQ(record.stageCallbacks, 2 * engine::kCameraEventCount);
  engine::CameraRendering::RemoveGlobalCallback(before);
  late->SetEnabled(false);
  heard.clear();
  Step();
  // With the pre callback removed and the late camera disabled, the list opens directly at stage 0
  // and holds one entry a stage plus the single post.
  EXPECT_EQ(heard.front(), "early:0");
  EXPECT_EQ(heard.size(), static_cast<size_t>(engine::kCameraEventCount + 1));
}

TEST_F(CameraRenderingTest, CommandBuffersRunAtTheirStageAndRecordTheirWork) {
  Camera* cam = MakeCamera("cam", 0.0f);
  auto* shader = engine::Shader::Create("Test/Blit");
  auto* material = engine::Material::Create(shader);
  material->SetFloat("_Strength", 2.0f);
  RenderTexture* target = RenderTexture::New(32, 16, 0);
  const int tmpId = engine::Shader::PropertyToID("_Tmp");

  auto buffer = std::make_shared<engine::CommandBuffer>("copy");
  // Nothing runs while the buffer is being filled. The temporary is named by property id, and that
  // id stands for a real texture once the commands execute, so the borrow must come before the
  // blits that use it and the release after them.
  buffer->GetTemporaryRT(tmpId, 16, 8);
  buffer->Blit(target, engine::RenderTargetIdentifier::Property(tmpId), material, 1);
  buffer->SetGlobalTexture("_Copied", engine::RenderTargetIdentifier::Property(tmpId));
  buffer->Blit(engine::RenderTargetIdentifier::Property(tmpId), engine::RenderTargetIdentifier::Screen());
  buffer->ReleaseTemporaryRT(tmpId);
  buffer->DrawProcedural(engine::Matrix4x4::Identity(), material, 0, 3);
  cam->AddCommandBuffer(CameraEvent::AfterForwardOpaque, buffer);
  std::vector<std::string> order;
  // Added after the buffer, yet expected to run before it: the blit list is still empty when this
  // callback is reached at the same stage.
  cam->AddStageCallback(CameraEvent::AfterForwardOpaque, [&](Camera&, RenderTexture*, RenderTexture*) {
    order.push_back("callback");
    EXPECT_TRUE(engine::Blits::Records().empty());
  });
  material->SetFloat("_Strength", 3.0f);  // the record keeps the state at the run
  Step();
  const auto& blits = engine::Blits::Records();
  ASSERT_EQ(blits.size(), 2u);
  EXPECT_EQ(blits[0].source.Get(), target);
  // The width of 16 shows that the property id led to the 16 x 8 temporary and not to the 32 x 16
  // source.
  EXPECT_EQ(blits[0].destination->width(), 16);
  EXPECT_EQ(blits[0].pass, 1);
  // The strength was 2 when the blit was put in the buffer and 3 when the frame ran, so the
  // material is read at execution.
  EXPECT_FLOAT_EQ(blits[0].material.GetFloat("_Strength"), 3.0f);
  EXPECT_TRUE(blits[1].toScreen);
  // The global still names the temporary after its release, since returning a texture to the pool
  // does not clear the binding.
  EXPECT_EQ(engine::Shader::GetGlobalTexture("_Copied"), blits[0].destination.Get());
  ASSERT_EQ(engine::CommandBuffer::DrawRecords().size(), 1u);
  const engine::FrameRecord& record = engine::CameraRendering::LastFrame();
  EXPECT_EQ(record.commandBuffers, 1);
  EXPECT_EQ(record.blits, 2);
  EXPECT_EQ(record.draws, 1);
  EXPECT_EQ(record.temporariesBorrowed, 1);
  EXPECT_EQ(record.temporariesReturned, 1);
  EXPECT_EQ(record.screenWrites, 1);
  EXPECT_EQ(RenderTexture::TemporaryLeakCount(), 0);

  // Removal takes the same stage and the same shared buffer as the add. The next frame then starts
  // with an empty blit list, so records do not pile up across frames.
  cam->RemoveCommandBuffer(CameraEvent::AfterForwardOpaque, buffer);
  Step();
  EXPECT_TRUE(engine::Blits::Records().empty());
  EXPECT_EQ(engine::CameraRendering::LastFrame().commandBuffers, 0);
}

// The leak count is the number of textures lent and not yet returned. It goes 1, 0, 1, 2 as a is
// borrowed, returned, borrowed again and joined by b.
TEST_F(CameraRenderingTest, TemporaryPoolReusesReturnedTexturesAndCountsLeaks) {
  RenderTexture* a = RenderTexture::GetTemporary(64, 64, 0, engine::RenderTextureFormat::ARGB32);
  EXPECT_TRUE(a->IsCreated());
  EXPECT_EQ(RenderTexture::TemporaryLeakCount(), 1);
  RenderTexture::ReleaseTemporary(a);
  RenderTexture::ReleaseTemporary(a);  // a second return is ignored
  EXPECT_EQ(RenderTexture::TemporaryLeakCount(), 0);
  // An equal request gets the very same object back, so a pointer kept after its release may later
  // refer to someone else's texture.
  EXPECT_EQ(RenderTexture::GetTemporary(64, 64, 0, engine::RenderTextureFormat::ARGB32), a);
  RenderTexture* b = RenderTexture::GetTemporary(64, 64, 24, engine::RenderTextureFormat::ARGB32);
  // The two must differ: a is lent out again at this point, and b also asks for a depth of 24.
  EXPECT_NE(b, a);
  RenderTexture* own = RenderTexture::New(4, 4, 0);
  RenderTexture::ReleaseTemporary(own);  // not lent by the pool
  EXPECT_EQ(RenderTexture::TemporaryLeakCount(), 2);
  RenderTexture::ReleaseTemporary(a);
  RenderTexture::ReleaseTemporary(b);
  // Three returns count: a twice, once for each loan, and b once. The repeated return of a and the
  // return of own add nothing.
  EXPECT_EQ(RenderTexture::TemporaryReturnTotal(), 3);

  EXPECT_TRUE(RenderTexture::SupportsRenderTextureFormat(engine::RenderTextureFormat::RGB111110Float));
  // Support is a switch for each format, which lets a test take the path of a device without it.
  RenderTexture::SetFormatSupported(engine::RenderTextureFormat::RGB111110Float, false);
  EXPECT_FALSE(RenderTexture::SupportsRenderTextureFormat(engine::RenderTextureFormat::RGB111110Float));
}

TEST_F(CameraRenderingTest, AOneOffRenderWithAReplacementShaderRunsTheStagesNow) {
  Camera* cam = MakeCamera("cam", 0.0f);
  cam->SetEnabled(false);
  auto* replacement = engine::Shader::Create("Hidden/Replace");
  engine::Shader* seen = nullptr;
  cam->AddStageCallback(CameraEvent::BeforeRendering,
                        [&](Camera& c, RenderTexture*, RenderTexture*) { seen = c.replacementShader(); });
  cam->RenderWithShader(replacement, "RenderType");
  // The replacement is visible to callbacks during the render and is gone once the call returns,
  // so it must be read from inside a stage.
  EXPECT_EQ(seen, replacement);
  EXPECT_EQ(cam->replacementShader(), nullptr);
  EXPECT_EQ(cam->renderCount(), 1);
  Step();
  EXPECT_EQ(cam->renderCount(), 1);  // disabled cameras do not render with the frame
}

}  // namespace
