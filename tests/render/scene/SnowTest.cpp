// The screen snow effect and the particle texture setters: the shared
// controls, the running time and its wrap, the image step, footprints and
// their timeline, and tiling overrides through property blocks.
#include <gtest/gtest.h>

#include <cmath>

#include "core/CoreFixture.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/ParticleSystem.h"
#include "engine/Shader.h"
#include "engine/SystemInfo.h"
#include "engine/Transform.h"
#include "engine/render/CameraRendering.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderTexture.h"
#include "render/scene/ParticleTextureController.h"
#include "render/scene/RingbufferFootSteps.h"
#include "render/scene/Snow.h"
#include "render/scene/TilingPropertySetter.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using engine::Vector4;

// Each snow gets a camera object of its own, since it draws in that camera's image step. Its
// controls exist twice: as fields of each instance and as static values shared by all, and much of
// what is tested here is which side wins at what moment.
class SnowTest : public testing_support::CoreTest {
 protected:
  // The shader is assigned after AddComponent but before any frame. Passing false leaves it unset
  // for the pass-through test.
  Snow* NewSnow(bool withShader = true) {
    GameObject* go = GameObject::Create("Main Camera");
    go->AddComponent<engine::Camera>();
    auto* snow = go->AddComponent<Snow>();
    if (withShader) snow->SCShader = engine::Shader::Create("Hidden/Snow");
    return snow;
  }
};

TEST_F(SnowTest, TimeXRunsAtSpeedAndWrapsJustAbove0) {
  Snow* snow = NewSnow();
  // Has to be set before the first frame. The snow shares its own values when it starts and
  // afterwards takes the shared ones each frame, so a later change to the field alone would be
  // overwritten.
  snow->Speed = 10.0f;
  Step();  // its first frame shares Speed 10
  float before = snow->TimeX;
  float seconds = 0.0f;
  // Ends on the first frame in which TimeX falls. The limit of 20 seconds stops the loop if it
  // never wraps, and the check on the time then fails.
  while (snow->TimeX >= before && seconds < 20.0f) {
    before = snow->TimeX;
    Step();
    seconds += kStep;
  }
  // From about 1 + 10/60 after the first frame: 99 units at 10 a second.
  EXPECT_NEAR(seconds, 9.9f, 0.05f);
  EXPECT_GT(snow->TimeX, 0.0f);
  // The wrap goes to 0 and not back to the starting 1, and the same frame may add at most one
  // advance: 10 / 60, about 0.167.
  EXPECT_LT(snow->TimeX, 10.0f * kStep + 1e-3f);
}

TEST_F(SnowTest, SharedValuesReachEveryPlayingSnowInTheNextFrame) {
  Snow* first = NewSnow();
  Snow* second = NewSnow();
  // Only the second differs from the default size of 90. Both start in the same frame, the second
  // last, so its 70 becomes the shared value and reaches the first as well.
  second->Size = 70.0f;
  Step();
  // The last to start decides the shared values.
  EXPECT_EQ(Snow::ChangeSize, 70.0f);
  EXPECT_EQ(first->Size, 70.0f);
  Snow::ChangeSize = 50.0f;
  Snow::ChangeThreshold = 0.5f;
  // Writing the static value changes no instance yet; each takes it over in its next frame.
  EXPECT_EQ(first->Size, 70.0f);
  Step();
  EXPECT_EQ(first->Size, 50.0f);
  EXPECT_EQ(second->Size, 50.0f);
  EXPECT_EQ(first->Threshold, 0.5f);
  first->Gradient = 0.2f;
  // The opposite direction: OnValidate copies the instance's fields to the shared values. Without
  // it, the next frame would put the old shared Gradient back.
  first->OnValidate();
  EXPECT_EQ(Snow::ChangeGradient, 0.2f);
}

TEST_F(SnowTest, TheImageStepBlitsWithTheControlsAndCountsInTheFrameRecord) {
  Snow* snow = NewSnow();
  // A target of known size, so that _ScreenResolution can be checked as 320 by 200.
  auto* target = engine::RenderTexture::New(320, 200, 0);
  snow->GetComponent<engine::Camera>()->SetTargetRenderTexture(target);
  Step();
  EXPECT_EQ(engine::CameraRendering::LastFrame().imageSteps, 1);
  const auto& blits = engine::Blits::Records();
  // An assertion, because the next line reads the first record.
  ASSERT_EQ(blits.size(), 1u);
  EXPECT_EQ(blits[0].material.shaderName, "Hidden/Snow");
  const engine::Material* material = snow->SCMaterial.Get();
  ASSERT_NE(material, nullptr);
  EXPECT_EQ(material->hideFlags(), engine::HideFlags::HideAndDontSave);
  // Nothing sets size or threshold here, so 90 and 0.94 are the component's defaults.
  EXPECT_FLOAT_EQ(material->GetFloat("_Size"), 90.0f);
  EXPECT_FLOAT_EQ(material->GetFloat("_Threshold"), 0.94f);
  EXPECT_FLOAT_EQ(material->GetFloat("_TimeX"), snow->TimeX);
  EXPECT_EQ(material->GetVector("_ScreenResolution"), Vector4(320, 200, 0, 0));
  // Disabling destroys the material at once; the next rendered frame makes it again.
  const engine::Ref<engine::Material> old(snow->SCMaterial.Get());
  snow->SetEnabled(false);
  // The extra reference turns false only if the material was really destroyed; checking SCMaterial
  // alone would also pass if the field had merely been cleared.
  EXPECT_FALSE(old);
  EXPECT_FALSE(snow->SCMaterial);
  snow->SetEnabled(true);
  Step();
  EXPECT_TRUE(snow->SCMaterial);
  engine::Object::DestroyImmediate(target);
}

TEST_F(SnowTest, WithoutAShaderTheImagePassesThrough) {
  Snow* snow = NewSnow(false);
  Step();
  const auto& blits = engine::Blits::Records();
  // There is still exactly one blit, without a material, so the camera's picture reaches its
  // target unchanged. TimeX doesn't run meanwhile and keeps its starting value of 1.
  ASSERT_EQ(blits.size(), 1u);
  EXPECT_TRUE(blits[0].material.shaderName.empty());
  EXPECT_FALSE(snow->SCMaterial);
  EXPECT_EQ(snow->TimeX, 1.0f);
}

TEST_F(SnowTest, WithoutImageEffectSupportItTurnsItselfOff) {
  engine::SystemInfoValues values = engine::SystemInfo::Current();
  values.supportsImageEffects = false;
  // Replaces the values for the whole process, with one flag changed in a copy of the current
  // ones. It must come before the snow's first frame, which does the check.
  engine::SystemInfo::Set(values);
  Snow* snow = NewSnow();
  Step();
  EXPECT_FALSE(snow->enabled());
  EXPECT_EQ(engine::CameraRendering::LastFrame().imageSteps, 0);
  EXPECT_EQ(Snow::ChangeSize, 90.0f);  // it shared its values first
  // The checks above are all EXPECTs, so this line is reached even if one fails, and later tests
  // get the real values back.
  engine::SystemInfo::Reset();
}

// The walker carries the footstep component, while the particle system sits on another object and
// is assigned by hand.
class FootStepsTest : public testing_support::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    walker = GameObject::Create("walker");
    ps = GameObject::Create("prints")->AddComponent<engine::ParticleSystem>();
    ps->emission().SetRateOverTime(0.0f);  // only the footprints emit
    steps = walker->AddComponent<RingbufferFootSteps>();
    steps->system = ps;
  }
  // Moves along +z by dz each frame for the frames.
  void Walk(int frames, float dz) {
    // Moves first and then runs the frame, so each frame sees the new position.
    for (int i = 0; i < frames; ++i) {
      Vector3 p = walker->transform()->Position();
      walker->transform()->SetPosition({p.x, p.y, p.z + dz});
      Step();
    }
  }
  GameObject* walker = nullptr;
  engine::ParticleSystem* ps = nullptr;
  RingbufferFootSteps* steps = nullptr;
};

TEST_F(FootStepsTest, PrintsAlternateRightAndLeftAfterEachUnit) {
  Step();  // the first frame takes the start position
  // Four moves make exactly 1 unit, which isn't enough; the fifth makes 1.25 and prints, and
  // counting starts again from there. 25 moves give 5 prints. 0.25 is exact in binary, so rounding
  // can't tip the comparison at the limit.
  Walk(25, 0.25f);
  const auto& emits = ps->emits();
  // Past 1 unit: every fifth frame (1.25 units), five prints.
  ASSERT_EQ(emits.size(), 5u);
  for (size_t i = 0; i < emits.size(); ++i) {
    const auto& p = emits[i].params;
    EXPECT_TRUE(p.applyPosition);
    EXPECT_FLOAT_EQ(p.position.x, i % 2 == 0 ? 0.5f : -0.5f) << i;  // right first
    EXPECT_FLOAT_EQ(p.position.z, 1.25f * static_cast<float>(i + 1)) << i;
    // No custom colours are set, so the particle system's own start colour applies.
    EXPECT_FALSE(p.applyStartColor);
  }
  EXPECT_EQ(ps->particleCount(), 5);
}

TEST_F(FootStepsTest, TheYawIsTheRotation) {
  walker->transform()->SetEulerAngles({0, -90, 0});
  Step();
  walker->transform()->SetPosition({2, 0, 0});
  // Called directly and without a frame after the move. A frame would see 2 units walked, past the
  // limit of 1, and could add a second print.
  steps->FootPrint();
  ASSERT_EQ(ps->emits().size(), 1u);
  // The angle is read back in the range 0 to 360, so -90 arrives as 270.
  EXPECT_NEAR(ps->emits()[0].params.rotation, 270.0f, 1e-3f);
}

TEST_F(FootStepsTest, AFalseSwitchPausesUntilATrueOne) {
  steps->timelineEvent = {0, 1, 2};
  // Matched with timelineEvent by index, and deliberately one entry shorter, so that the switch at
  // second 2 has no status.
  steps->timelineStatus = {false, true};
  steps->customColors = {engine::Color32(255, 0, 0, 255), engine::Color32(0, 255, 0, 255),
                         engine::Color32(0, 0, 255, 255)};
  Step();  // switch 0 (off) at second 0
  // A pause works through the distance needed between prints: switching off sets it to
  // kPausedDelta, switching on puts it back to 1.
  EXPECT_EQ(steps->logic_delta, RingbufferFootSteps::kPausedDelta);
  // The index already points to the next switch to wait for.
  EXPECT_EQ(steps->frameIndex, 1);
  // 51 frames in all, about 0.85 s. The walker covers 5 units, which would have left prints at the
  // normal distance.
  Walk(50, 0.1f);  // under a second: still paused
  EXPECT_TRUE(ps->emits().empty());
  // 66 frames, 1.1 s, so the switch at second 1 has fired and the walker has had distance enough
  // for a print.
  Walk(15, 0.1f);  // past second 1: on again, one switch a frame
  EXPECT_EQ(steps->logic_delta, 1.0f);
  // An assertion, because back() on an empty list is undefined.
  ASSERT_FALSE(ps->emits().empty());
  // The colour of the next switch index (2): blue.
  EXPECT_EQ(engine::Color32(ps->emits().back().params.startColor), engine::Color32(0, 0, 255, 255));
  // 146 frames, over 2.4 s and well past second 2, so the index had every chance to move on.
  Walk(80, 0.1f);
  // No status for the switch at second 2: the timeline stops there.
  EXPECT_EQ(steps->frameIndex, 2);
}

class TilingTest : public testing_support::CoreTest {
 protected:
  // In the vector, x and y are the tiling and z and w the offset, as the setters' results below
  // show.
  engine::Material* NewMaterial(const Vector4& st) {
    auto* material = engine::Material::Create(engine::Shader::Create("Particles/Additive"));
    material->SetVector("_MainTex_ST", st);
    return material;
  }
};

TEST_F(TilingTest, SettersWriteOnlyTheirVectorIntoTheBlock) {
  GameObject* go = GameObject::Create("quad");
  auto* renderer = go->AddComponent<engine::MeshRenderer>();
  renderer->SetSharedMaterial(NewMaterial({2, 3, 0.5f, 0}));
  engine::MaterialPropertyBlock other;
  other.SetFloat("_Glow", 1.0f);
  // Put on the renderer beforehand to show that the setter replaces the whole block and doesn't
  // merge: _Glow reads 0 afterwards.
  renderer->SetPropertyBlock(other);
  auto* setter = go->AddComponent<TilingPropertySetter>();
  // The first call also finds the renderer and reads the material's vector. It then changes only w
  // and keeps the other three values.
  setter->SetOffsetY(0.25f);
  EXPECT_EQ(setter->render.Get(), renderer);
  EXPECT_EQ(setter->GetDefaultST(), Vector4(2, 3, 0.5f, 0));
  EXPECT_EQ(renderer->propertyBlock().GetVector("_MainTex_ST"), Vector4(2, 3, 0.5f, 0.25f));
  EXPECT_EQ(renderer->propertyBlock().GetFloat("_Glow"), 0.0f);  // replaced
  setter->SetTilingX(4);
  EXPECT_EQ(setter->GetTilingX(), 4.0f);
  // Drops both changes, tiling x of 4 and offset y of 0.25, and goes back to the vector read from
  // the material.
  setter->ResetProperties();
  EXPECT_EQ(renderer->propertyBlock().GetVector("_MainTex_ST"), Vector4(2, 3, 0.5f, 0));
  // Read once: a later change of the material is not seen.
  renderer->sharedMaterial()->SetVector("_MainTex_ST", {9, 9, 9, 9});
  EXPECT_EQ(setter->GetDefaultST(), Vector4(2, 3, 0.5f, 0));
}

TEST_F(TilingTest, EnabledValuesApplyWhenAskedAndCollectReadsTheMaterial) {
  GameObject* go = GameObject::Create("quad");
  // Kept inactive while the fields are set, since they are applied on enable and only with
  // isEnableSet.
  go->SetActive(false);
  auto* renderer = go->AddComponent<engine::MeshRenderer>();
  renderer->SetSharedMaterial(NewMaterial({1, 1, 0, 0}));
  auto* setter = go->AddComponent<TilingPropertySetter>();
  setter->isEnableSet = true;
  setter->enabledTilingX = 5;
  setter->enabledOffsetY = 0.5f;
  go->SetActive(true);
  EXPECT_EQ(renderer->propertyBlock().GetVector("_MainTex_ST"), Vector4(5, 1, 0, 0.5f));
  // Reads the material, not the block: the block still holds 5 and 0.5, but the fields return to
  // the material's 1 and 0.
  setter->CollectProperties();
  EXPECT_EQ(setter->enabledTilingX, 1.0f);
  EXPECT_EQ(setter->enabledOffsetY, 0.0f);

  // An object without a renderer: collecting logs a message and returns instead of failing.
  auto* lonely = GameObject::Create("none")->AddComponent<TilingPropertySetter>();
  lonely->CollectProperties();
  EXPECT_TRUE(m_log.Contains("render is null"));
}

TEST_F(TilingTest, ParticleTilingScalesTheBaseReadOnce) {
  GameObject* go = GameObject::Create("wall smoke");
  go->AddComponent<engine::ParticleSystem>();
  auto* renderer = go->AddComponent<engine::ParticleSystemRenderer>();
  renderer->SetSharedMaterial(NewMaterial({3, 1, 0, 0}));
  auto* controller = go->AddComponent<ParticleTextureController>();
  // The scale multiplies the material's own tiling, 3 x 2 = 6. The repeated call must give 6 again
  // and not 12, so the base can't be the value written last.
  controller->SetTilingScaleX(2);
  EXPECT_EQ(renderer->propertyBlock().GetVector("_MainTex_ST").x, 6.0f);
  controller->SetTilingScaleX(2);
  EXPECT_EQ(renderer->propertyBlock().GetVector("_MainTex_ST").x, 6.0f);
  // Scaling y leaves the earlier x scale in place: (3 x 2, 1 x 0.5).
  controller->SetTilingScaleY(0.5f);
  EXPECT_EQ(renderer->propertyBlock().GetVector("_MainTex_ST"), Vector4(6, 0.5f, 0, 0));
  // The test never adds this setter, so the controller did; it writes through it, aimed at the
  // particle renderer.
  ASSERT_NE(go->GetComponent<TilingPropertySetter>(), nullptr);
  EXPECT_EQ(go->GetComponent<TilingPropertySetter>()->render.Get(), renderer);
}

}  // namespace
