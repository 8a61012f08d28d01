// Every effect of this set switched on and off frame after frame leaves no
// borrowed texture and no command buffer behind.
#include "core/CoreFixture.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Shader.h"
#include "engine/render/RenderTexture.h"
#include "render/postprocess/PostProcessManager.h"
#include "render/postprocess/TdRenderTextureManager.h"
#include "render/postprocess/effects/TdColorGrading.h"
#include "render/postprocess/effects/TdDepthOfField.h"
#include "render/postprocess/effects/TdDistortion.h"
#include "render/postprocess/effects/TdGodRay.h"
#include "render/postprocess/effects/TdGrabTexture.h"
#include "render/postprocess/effects/TdRadialBlur.h"
#include "render/postprocess/effects/TdSSSS.h"
#include "render/postprocess/effects/TdSeparableSubsurfaceScatter.h"
#include "render/postprocess/effects/TdTiltShiftBlur.h"
#include "render/postprocess/effects/TdToneMapping.h"

namespace {

// Runs the effects through a real PostProcessManager on a camera and compares resource counts
// before and after the switching.
class SwitchedEffectsLeakTest : public testing_support::CoreTest {};

TEST_F(SwitchedEffectsLeakTest, HundredFramesOfSwitchingLeaveNothingBehind) {
  // The shaders have to exist before the manager enables effects that look them up by name.
  for (const char* name : {TdToneMapping::kShaderName, TdColorGrading::kShaderName, TdDepthOfField::kShaderName,
                           TdGodRay::kShaderName, TdTiltShiftBlur::kShaderName, TdRadialBlur::kShaderName,
                           TdSSSS::kShaderName, TdSeparableSubsurfaceScatter::kShaderName}) {
    engine::Shader::Create(name);
  }
  auto* object = engine::GameObject::Create("Main Camera");
  auto* camera = object->AddComponent<engine::Camera>();
  auto* manager = object->AddComponent<PostProcessManager>();
  manager->SetPostResolution({320, 180});
  manager->AddEffect<TdGrabTexture>(false);
  manager->AddEffect<TdSeparableSubsurfaceScatter>(false);
  // One step lets the manager set itself up, so that its standing buffers are part of the baseline
  // and do not count as leaks.
  Step();
  const int baseBuffers = camera->commandBufferCount();
  const int baseLeaks = engine::RenderTexture::TemporaryLeakCount();
  for (int frame = 0; frame < 100; ++frame) {
    // Even frames switch on and odd ones off. Frame 99 is odd, so the loop ends with the switched
    // effects off after 50 rounds.
    const bool on = frame % 2 == 0;
    manager->ForEachEffect([on](IPostProcess* p) {
      // These three effects keep the state they had when the baseline was taken.
      if (p->Title != "FXAA" && p->Title != "Bloom" && p->Title != "Final") p->Enable = on;
    });
    Step();
  }
  // A further step gives the last switch-off a frame to release what it held.
  Step();
  EXPECT_EQ(camera->commandBufferCount(), baseBuffers);
  EXPECT_EQ(engine::RenderTexture::TemporaryLeakCount(), baseLeaks);
  // This count is held to zero, whereas the two above are compared with their baseline.
  EXPECT_EQ(TdRenderTextureManager::Instance().TemporaryCount(), 0u);
}

}  // namespace
