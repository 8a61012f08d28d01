// The three effects the stack adds switched on: FXAA's luma modes and
// cached parameters, bloom's chain of pooled levels and its parameters, the
// final stage's four ways of presenting and its depth copy, and a long run
// of switching them that leaks no temporary.
#include <algorithm>
#include <string>
#include <vector>

#include "core/CoreFixture.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Shader.h"
#include "engine/SystemInfo.h"
#include "engine/render/CommandBuffer.h"
#include "engine/render/RenderTexture.h"
#include "render/postprocess/PostProcessManager.h"
#include "render/postprocess/TdRenderTextureManager.h"
#include "render/postprocess/effects/FxHdrItem.h"
#include "render/postprocess/effects/TdBloom.h"
#include "render/postprocess/effects/TdFXAA3.h"
#include "render/postprocess/effects/TdFinal.h"

namespace {

using engine::Blits;
using engine::RenderTexture;

// Drives single effects by hand against fixed 1920x1080 textures and reads back what they drew
// from the blit records. The handle stays null until a test calls RunningManager, so tests that
// need a handle or camera must call it first.
class DefaultEffectsTest : public testing_support::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    // The shaders must exist before an effect is enabled, because an effect that cannot find its
    // shader switches itself off and draws nothing.
    engine::Shader::Create(TdFXAA3::kShaderName);
    engine::Shader::Create(TdBloom::kShaderName);
    source = RenderTexture::New(1920, 1080, 0);
    target = RenderTexture::New(1920, 1080, 0);
    depth = RenderTexture::New(1920, 1080, 24, engine::RenderTextureFormat::Depth);
  }
  // The order matters: Init gives the defaults, Enable is set over them, and DoEnable comes last.
  // DoEnable can clear Enable again, so a returned effect is not sure to be on.
  template <typename T>
  T* Started() {
    T* effect = engine::Asset::Create<T>();
    effect->Init();
    effect->Enable = true;
    effect->DoEnable(handle);
    return effect;
  }
  // Runs one render step of the effect on fresh records; returns the count it left.
  int Render(IPostProcess* effect) {
    // The records must start empty here, since the tests index them from zero and compare their
    // exact number.
    Blits::BeginFrame();
    int count = 0;
    effect->OnRenderHandle(source, target, depth, count);
    // The count says that the effect took its turn, not how many blits it made: FXAA with a luma
    // texture makes two and bloom seven, yet both return 1.
    return count;
  }
  // Also fills in camera and handle, which Started and the tests then use. The cast back down is
  // valid because the component was just created as a PostProcessManager.
  PostProcessManager* RunningManager() {
    auto* object = engine::GameObject::Create("Main Camera");
    camera = object->AddComponent<engine::Camera>();
    handle = object->AddComponent<PostProcessManager>();
    return static_cast<PostProcessManager*>(handle);
  }
  // Looks at which properties the snapshot holds instead of their values, so that a property
  // written as zero can be told from one not written at all.
  static bool Wrote(const engine::MaterialSnapshot& s, const std::string& property) {
    return s.floats.contains(property) || s.vectors.contains(property);
  }

  RenderTexture* source = nullptr;
  RenderTexture* target = nullptr;
  RenderTexture* depth = nullptr;
  PostProcessHandle* handle = nullptr;
  engine::Camera* camera = nullptr;
};

TEST_F(DefaultEffectsTest, FxaaModesDrawOnceOrThroughAPooledLumaTexture) {
  struct Case {
    int mode;
    size_t blits;
    bool green;
  };
  // Modes 3 and -1 are expected to act like 0: one blit and no green keyword. Mode 2 comes right
  // after the green mode, so a keyword left enabled by mode 1 would fail there.
  const Case cases[] = {{0, 1, false}, {1, 1, true}, {2, 2, false}, {3, 1, false}, {-1, 1, false}};
  TdFXAA3* fxaa = Started<TdFXAA3>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    fxaa->luminanceSource = static_cast<TdFXAA3::LuminanceMode>(c.mode);
    // This total keeps rising over the cases, so each case compares with its own starting value.
    const long long borrowed = RenderTexture::TemporaryBorrowTotal();
    EXPECT_EQ(Render(fxaa), 1);
    const auto& blits = Blits::Records();
    ASSERT_EQ(blits.size(), c.blits);
    EXPECT_EQ(blits.front().source.Get(), source);
    EXPECT_EQ(blits.back().destination.Get(), target);
    EXPECT_EQ(blits.back().pass, TdFXAA3::fxaaPass);
    const auto& keywords = blits.back().material.keywords;
    EXPECT_EQ(std::count(keywords.begin(), keywords.end(), "LUMINANCE_GREEN") == 1, c.green);
    // The path here is source to luma, then luma to target, with exactly one borrow for the
    // texture in between.
    if (c.mode == 2) {
      EXPECT_EQ(blits[0].pass, TdFXAA3::luminancePass);
      RenderTexture* luma = blits[0].destination.Get();
      EXPECT_EQ(luma->format(), engine::RenderTextureFormat::ARGB32);
      EXPECT_EQ(luma->width(), 1920);
      EXPECT_EQ(luma->depth(), 0);
      EXPECT_EQ(blits[1].source.Get(), luma);
      EXPECT_EQ(RenderTexture::TemporaryBorrowTotal(), borrowed + 1);
    } else {
      EXPECT_EQ(RenderTexture::TemporaryBorrowTotal(), borrowed);
    }
    // Both counters must be back at zero after the render: the engine's leak count and the
    // manager's own list of temporaries.
    EXPECT_EQ(RenderTexture::TemporaryLeakCount(), 0);
    EXPECT_EQ(TdRenderTextureManager::Instance().TemporaryCount(), 0u);
  }
}

TEST_F(DefaultEffectsTest, FxaaWritesParametersOnlyOnChangeAndAllOfThemToANewMaterial) {
  TdFXAA3* fxaa = Started<TdFXAA3>();
  Render(fxaa);
  engine::Material* first = fxaa->material();
  ASSERT_NE(first, nullptr);
  EXPECT_FLOAT_EQ(first->GetFloat("_ContrastThreshold"), 0.0312f);
  EXPECT_FLOAT_EQ(first->GetFloat("_RelativeThreshold"), 0.063f);
  EXPECT_FLOAT_EQ(first->GetFloat("_PointScale"), 1.0f);
  EXPECT_FLOAT_EQ(first->GetFloat("_Sharpness"), 1.3f);
  EXPECT_TRUE(first->IsKeywordEnabled("ISMOBILE"));

  // Values the effect would not choose are put into the material behind its back. An effect that
  // wrote its parameters every frame would restore 1.3 and the keyword at the next render.
  first->SetFloat("_Sharpness", 9.0f);
  first->DisableKeyword("ISMOBILE");
  Render(fxaa);
  EXPECT_FLOAT_EQ(first->GetFloat("_Sharpness"), 9.0f);  // unchanged parameters are not written again
  EXPECT_FALSE(first->IsKeywordEnabled("ISMOBILE"));
  fxaa->sharpness = 2.0f;
  fxaa->isMobile = false;
  Render(fxaa);
  EXPECT_FLOAT_EQ(first->GetFloat("_Sharpness"), 2.0f);

  // Switched back with no render in between, so the new material must get the keyword although the
  // last value sent to the old one was false.
  fxaa->isMobile = true;
  // The reference is taken while the material is alive; after DoDisable it turns false, which a
  // raw pointer could not show.
  engine::Ref<engine::Material> firstRef(first);
  fxaa->DoDisable();
  EXPECT_FALSE(firstRef);
  EXPECT_TRUE(fxaa->Enable);  // the switch stays for the next start
  EXPECT_EQ(fxaa->material(), nullptr);
  EXPECT_EQ(Render(fxaa), 0);  // no material: nothing drawn
  EXPECT_TRUE(Blits::Records().empty());
  fxaa->DoEnable(nullptr);
  Render(fxaa);
  engine::Material* second = fxaa->material();
  ASSERT_NE(second, nullptr);
  EXPECT_FLOAT_EQ(second->GetFloat("_ContrastThreshold"), 0.0312f);
  EXPECT_FLOAT_EQ(second->GetFloat("_RelativeThreshold"), 0.063f);
  EXPECT_FLOAT_EQ(second->GetFloat("_PointScale"), 1.0f);
  // Sharpness has been 2.0 since before the restart. Comparing only with the value last sent would
  // leave it out of the new material, so a restart has to send everything again.
  EXPECT_FLOAT_EQ(second->GetFloat("_Sharpness"), 2.0f);
  EXPECT_TRUE(second->IsKeywordEnabled("ISMOBILE"));
}

TEST_F(DefaultEffectsTest, EffectsWithoutImageEffectsOrTheirShaderSwitchThemselvesOff) {
  auto values = engine::SystemInfo::Current();
  values.supportsImageEffects = false;
  engine::SystemInfo::Set(values);
  EXPECT_FALSE(Started<TdFXAA3>()->Enable);
  EXPECT_FALSE(Started<TdBloom>()->Enable);
  // The system values are restored first, so that the missing shader is the one reason left for
  // bloom to switch off. FXAA, whose shader still exists, is the control below.
  engine::SystemInfo::Reset();
  engine::Object::DestroyImmediate(engine::Shader::Find(TdBloom::kShaderName));
  TdBloom* bloom = Started<TdBloom>();
  EXPECT_FALSE(bloom->Enable);
  // Rendering is called directly although the effect is off; it must cope without drawing.
  EXPECT_EQ(Render(bloom), 0);
  EXPECT_TRUE(Started<TdFXAA3>()->Enable);
  // Switching off is silent: not even a warning is logged.
  EXPECT_EQ(m_log.Entries().size(), 0u);
}

TEST_F(DefaultEffectsTest, BloomChainsPooledLevelsAndCombinesOntoTheTarget) {
  struct Case {
    int sourceWidth;
    std::vector<int> levels;
    float sampleScale;
  };
  // The first texture is half the source width, and each level halves again: 1920 gives 960, then
  // 480, 240, 120. The expected scales equal 0.5 plus the fraction of the base-2 logarithm of that
  // half width: log2(960) = 9.90689 gives 1.40689, and log2(640) = 9.32193 gives 0.82193.
  const Case cases[] = {{1920, {480, 240, 120}, 1.40689f}, {1280, {320, 160, 80}, 0.82193f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sourceWidth);
    source = RenderTexture::New(c.sourceWidth, 720, 0);
    TdBloom* bloom = Started<TdBloom>();
    ASSERT_EQ(Render(bloom), 1);
    EXPECT_EQ(bloom->width, c.sourceWidth / 2);
    EXPECT_EQ(bloom->height, 360);
    EXPECT_EQ(bloom->iterations(), 3);
    EXPECT_NEAR(bloom->material()->GetFloat("_SampleScale"), c.sampleScale, 1e-5f);
    const auto& blits = Blits::Records();
    ASSERT_EQ(blits.size(), 7u);
    std::vector<int> passes;
    std::vector<std::string> names;
    for (const auto& b : blits) {
      passes.push_back(b.pass);
      names.push_back(b.destination.Get()->Name());
    }
    // One prefilter, three reductions, two enlargements and one combine make seven. Three levels
    // need just two enlargements because the smallest is where the way up starts.
    EXPECT_EQ(passes, (std::vector<int>{0, 1, 1, 1, 2, 2, 3}));
    EXPECT_EQ(names[0], "FactoryTempTexture");
    EXPECT_EQ(blits[0].destination.Get()->width(), c.sourceWidth / 2);
    EXPECT_EQ(blits[0].destination.Get()->format(), engine::RenderTextureFormat::RGB111110Float);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(names[1 + i], "m_BlurBuffer1");
      EXPECT_EQ(blits[1 + i].destination.Get()->width(), c.levels[i]);
    }
    // Enlarging: onto the level of the same size, from the smallest up.
    EXPECT_EQ(names[4], "m_BlurBuffer2");
    // For a 1920 source, blits 1 to 3 wrote 480, 240 and 120. Blit 4 enlarges 120 to 240 with blit
    // 2 as its base, and blit 5 goes on to 480 with blit 1 as its base.
    EXPECT_EQ(blits[4].destination.Get()->width(), c.levels[1]);
    EXPECT_EQ(blits[4].material.GetRenderTexture("_BaseTex"), blits[2].destination.Get());
    EXPECT_EQ(blits[5].destination.Get()->width(), c.levels[0]);
    EXPECT_EQ(blits[5].material.GetRenderTexture("_BaseTex"), blits[1].destination.Get());
    EXPECT_EQ(blits[6].source.Get(), blits[5].destination.Get());
    EXPECT_EQ(blits[6].destination.Get(), target);
    EXPECT_EQ(blits[6].material.GetRenderTexture("_BaseTex"), source);
    EXPECT_EQ(TdRenderTextureManager::Instance().TemporaryCount(), 0u);
    EXPECT_EQ(RenderTexture::TemporaryLeakCount(), 0);
  }
}

// The level count is settled at the first render after an enable and then kept. With the default
// radius a 1920 wide source gives 3 levels and an 8192 wide one gives 6, but the second is seen
// only after a restart.
TEST_F(DefaultEffectsTest, BloomLevelCountFollowsTheRadiusNotTheSize) {
  TdBloom* bloom = Started<TdBloom>();
  Render(bloom);
  EXPECT_EQ(bloom->iterations(), 3);
  // The source grows without a restart, so the chain must still make 3 levels and 7 blits.
  source = RenderTexture::New(8192, 1024, 0);
  Render(bloom);
  EXPECT_EQ(bloom->iterations(), 3);  // kept until the next enable
  EXPECT_EQ(Blits::Records().size(), 7u);
  bloom->DoDisable();
  bloom->DoEnable(nullptr);
  Render(bloom);
  EXPECT_EQ(bloom->iterations(), 6);

  // A fresh effect with radius 0 makes no level: the combine reads the prefilter.
  TdBloom* flat = engine::Asset::Create<TdBloom>();
  // Built by hand because the radius has to be set after Init and before DoEnable, and Started
  // leaves no gap between the two.
  flat->Init();
  flat->radius = 0.0f;
  flat->Enable = true;
  flat->DoEnable(nullptr);
  ASSERT_EQ(Render(flat), 1);
  EXPECT_EQ(flat->iterations(), 0);
  const auto& blits = Blits::Records();
  ASSERT_EQ(blits.size(), 2u);
  EXPECT_EQ(blits[1].pass, 3);
  EXPECT_EQ(blits[1].source.Get(), blits[0].destination.Get());
  // With no level to enlarge, the scale is not written at all.
  EXPECT_FALSE(flat->material()->Snapshot().floats.contains("_SampleScale"));

  // A source under two pixels wide has nothing to halve.
  source = RenderTexture::New(1, 64, 0);
  // Integer halving turns a width of 1 into 0, so the effect returns before it draws.
  EXPECT_EQ(Render(bloom), 0);
  EXPECT_TRUE(Blits::Records().empty());
}

TEST_F(DefaultEffectsTest, BloomWritesCurveAndIntensityOnlyWhenTheyDifferFromTheZeroedCopies) {
  TdBloom* bloom = Started<TdBloom>();
  // The effect compares with copies that begin at zero, so fields of zero count as unchanged and
  // nothing reaches the material.
  bloom->intensity = 0.0f;
  bloom->threshold = 0.0f;
  bloom->softKnee = 0.0f;
  bloom->Update();
  engine::MaterialSnapshot s = bloom->material()->Snapshot();
  EXPECT_FALSE(Wrote(s, "_Intensity"));
  EXPECT_FALSE(Wrote(s, "_Curve"));
  bloom->intensity = 1.0f;
  bloom->threshold = 1.5f;
  bloom->softKnee = 0.1f;
  bloom->Update();
  EXPECT_NEAR(bloom->material()->GetFloat("_Intensity"), 1.0f, 1e-6f);
  const engine::Vector4 curve = bloom->material()->GetVector("_Curve");
  // With these numbers knee is 0.15001 and the curve about (1.34999, 0.30002, 1.66656, 1.5). The
  // small addend keeps the divisor in z above zero when threshold or softKnee is zero.
  const float knee = 1.5f * 0.1f + 0.00001f;
  EXPECT_FLOAT_EQ(curve.x, 1.5f - knee);
  EXPECT_FLOAT_EQ(curve.y, 2.0f * knee);
  EXPECT_FLOAT_EQ(curve.z, 0.25f / knee);
  EXPECT_FLOAT_EQ(curve.w, 1.5f);
  // The same trick as with FXAA: the 7 survives because intensity did not change between the two
  // updates.
  bloom->material()->SetFloat("_Intensity", 7.0f);
  bloom->Update();
  EXPECT_FLOAT_EQ(bloom->material()->GetFloat("_Intensity"), 7.0f);
}

TEST_F(DefaultEffectsTest, TheFinalStagePresentsInFourWays) {
  // Must come before Started, which passes the handle on to DoEnable.
  RunningManager();
  TdFinal* final = Started<TdFinal>();
  RenderTexture* uiTarget = RenderTexture::New(1080, 1920, 24);
  engine::Material* compose = engine::Material::Create(engine::Shader::Create("Td/PostProcess/TdFinal"));
  // The provider captures this variable by reference, so each case changes the material it returns
  // without replacing the callback.
  engine::Material* lent = compose;
  handle->GetUITarget = [&](RenderTexture*& t) {
    t = uiTarget;
    return lent;
  };
  struct Case {
    bool provider;
    bool material;
    bool outputColor;
    bool toScreen;
    bool composed;
    RenderTexture* colorTex;
  };
  // A lent material composes into the UI target, and outputColor then decides whether that target
  // is published. A provider without a material writes to the screen and publishes nothing, even
  // with outputColor on. Without a provider, outputColor publishes the source with no blit, and
  // otherwise the picture goes to the screen.
  const Case cases[] = {{true, true, true, false, true, uiTarget},
                        {true, true, false, false, true, nullptr},
                        {true, false, true, true, false, nullptr},
                        {false, false, true, false, false, source},
                        {false, false, false, true, false, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.provider << c.material << c.outputColor);
    // The global texture outlives a render, so without this the target published by the first case
    // would still be there in the second, which expects null.
    engine::Shader::SetGlobalTexture("_ColorTex", nullptr);
    GetUITargetHandle provider = handle->GetUITarget;
    if (!c.provider) handle->GetUITarget = nullptr;
    lent = c.material ? compose : nullptr;
    final->outputColor = c.outputColor;
    const long long screen = Blits::ScreenWriteTotal();
    // Counted as 1 even in the fourth case, where publishing the source needs no blit.
    EXPECT_EQ(Render(final), 1);
    const auto& blits = Blits::Records();
    EXPECT_EQ(blits.size(), c.toScreen || c.composed ? 1u : 0u);
    EXPECT_EQ(Blits::ScreenWriteTotal() - screen, c.toScreen ? 1 : 0);
    if (c.composed) {
      EXPECT_EQ(blits[0].destination.Get(), uiTarget);
      EXPECT_EQ(blits[0].pass, 0);
      EXPECT_EQ(blits[0].material.shaderName, "Td/PostProcess/TdFinal");
    }
    EXPECT_EQ(engine::Shader::GetGlobalTexture("_ColorTex"), c.colorTex);
    handle->GetUITarget = provider;
  }
  // When this callback returns true the stage does nothing: no blit and no count.
  final->OnVideoHandle = [] { return true; };
  EXPECT_EQ(Render(final), 0);
  EXPECT_TRUE(Blits::Records().empty());
}

TEST_F(DefaultEffectsTest, TheDepthCopyIsBuiltAtThePostResolutionAndTornDown) {
  // The copy's size is the post resolution times the scale: 1000 x 500 at 0.5 gives 500 x 250.
  RunningManager()->SetPostResolution({1000, 500, 0});
  PostProcessManager::SetResolutionScale(0.5f);
  // This is the manager's own final stage, so its command buffer comes and goes through ordinary
  // frames instead of direct calls.
  TdFinal* final = handle->GetEffectListPost<TdFinal>();
  ASSERT_NE(final, nullptr);
  Step();
  EXPECT_EQ(final->depthCommand(), nullptr);
  final->outputDepth = true;
  Step();
  const auto cmd = final->depthCommand();
  ASSERT_NE(cmd, nullptr);
  EXPECT_EQ(cmd->name(), "outputDepthCmd");
  const auto& attached = camera->GetCommandBuffers(engine::CameraEvent::AfterForwardOpaque);
  ASSERT_EQ(attached.size(), 1u);
  EXPECT_EQ(attached[0], cmd);
  RenderTexture* copy = final->depthTexture();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Name(), "_DepthTex");
  EXPECT_EQ(copy->width(), 500);
  EXPECT_EQ(copy->height(), 250);
  EXPECT_EQ(copy->format(), engine::RenderTextureFormat::RFloat);
  ASSERT_EQ(cmd->commands().size(), 2u);
  const auto& blit = std::get<engine::CommandBuffer::BlitCommand>(cmd->commands()[0]);
  EXPECT_EQ(blit.source.texture.Get(), handle->DepthTex);
  EXPECT_EQ(blit.destination.texture.Get(), copy);
  Step();
  EXPECT_EQ(engine::Shader::GetGlobalTexture("_DepthTex"), copy);

  // Taken before the switch goes off, to show that the texture is destroyed and not merely let go
  // by the effect.
  engine::Ref<RenderTexture> copyRef(copy);
  final->outputDepth = false;
  Step();
  EXPECT_EQ(final->depthCommand(), nullptr);
  EXPECT_TRUE(camera->GetCommandBuffers(engine::CameraEvent::AfterForwardOpaque).empty());
  EXPECT_FALSE(copyRef);

  // Format support changes while no copy exists, so the next one has to choose again and falls
  // back to R8.
  RenderTexture::SetFormatSupported(engine::RenderTextureFormat::RFloat, false);
  final->outputDepth = true;
  Step();
  EXPECT_EQ(final->depthTexture()->format(), engine::RenderTextureFormat::R8);
}

TEST_F(DefaultEffectsTest, TheStackRunsItsThreeEffectsIntoTheScreenAndLeaksNothingOverAThousandFrames) {
  PostProcessManager* m = RunningManager();
  Step();
  const auto& blits = Blits::Records();
  // FXAA into DesTex, bloom back into ColorTex, the final stage publishes it.
  ASSERT_EQ(blits.size(), 8u);
  EXPECT_EQ(blits[0].source.Get(), m->ColorTex);
  EXPECT_EQ(blits[0].destination.Get(), m->DesTex);
  EXPECT_EQ(blits[7].destination.Get(), m->ColorTex);
  EXPECT_EQ(engine::Shader::GetGlobalTexture("_ColorTex"), m->ColorTex);

  auto* item = m->gameObject()->AddComponent<FxHdrItem>();
  EXPECT_EQ(item->bloom(), m->GetEffectListPost<TdBloom>());
  TdFXAA3* fxaa = m->GetEffectListPost<TdFXAA3>();
  // This mode makes FXAA borrow a temporary too, so both effects put load on the pool.
  fxaa->luminanceSource = TdFXAA3::LuminanceMode::Calculate;
  TdBloom* bloom = m->GetEffectListPost<TdBloom>();
  TdFinal* final = m->GetEffectListPost<TdFinal>();
  // The periods 3, 5, 7 and 11 share no factor, so the switches drift against each other and meet
  // in many combinations. The radius takes 0, 3, 2, 1 in turn (i = 0, 11, 22, 33), including the
  // case without levels, and the scale changes every 250 frames, starting at 0.5.
  for (int i = 0; i < 1000; ++i) {
    if (i % 3 == 0) fxaa->Enable = !fxaa->Enable;
    if (i % 5 == 0) bloom->Enable = !bloom->Enable;
    if (i % 7 == 0) final->outputDepth = !final->outputDepth;
    if (i % 11 == 0) bloom->radius = static_cast<float>(i % 4);
    if (i % 250 == 0) PostProcessManager::SetResolutionScale(i % 500 == 0 ? 0.5f : 1.0f);
    Step();
  }
  item->SetEnabled(false);
  EXPECT_EQ(item->bloom(), nullptr);
  // Shows that the pool was really used; without borrows the two zero checks below would pass for
  // nothing.
  EXPECT_GT(RenderTexture::TemporaryBorrowTotal(), 1000);
  EXPECT_EQ(RenderTexture::TemporaryLeakCount(), 0);
  EXPECT_EQ(TdRenderTextureManager::Instance().TemporaryCount(), 0u);
}

}  // namespace
