// What a quality setting switches at each level, target kind by target kind.
#include <gtest/gtest.h>

#include "engine/Animation.h"
#include "engine/ParticleSystem.h"
#include "engine/TrailRenderer.h"
#include "engine/VisualEffect.h"
#include "engine/ui/CanvasRenderer.h"
#include "fx/VFXTestSupport.h"
#include "fx/vfx/TrailResets.h"

namespace vfx_testing {
namespace {

// Drives one VFXQualitySetting on a fresh root object and reads the results from the engine
// components it controls. The setup pins the global quality to HIGH, then Part adds a child with
// one component and files that component in the setting's items with a level. The tests either
// apply a level directly or change the importance, the decrement or the global quality and let the
// setting react. The base setup has to run first, since it creates the module that settings
// register with.
class VFXQualitySettingTest : public VFXModuleTest {
 protected:
  void SetUp() override {
    VFXModuleTest::SetUp();
    // Must follow the base setup, which selects MEDIUM; the decrement cases count down from High
    // and expect it at decrement 0.
    QualityHelper::SetCurrentSettingLevel(QualitySettingLevel::HIGH);
    root = GameObject::Create("Effect");
    setting = root->AddComponent<VFXQualitySetting>();
  }
  template <typename T>
  T* Part(const char* name, VFXQualityLevel level = VFXQualityLevel::High) {
    GameObject* go = GameObject::Create(name, root->transform());
    T* part = go->AddComponent<T>();
    // The filed level is the lowest at which a switchable target stays on: a High part goes off at
    // Middle and returns at High.
    setting->items.push_back({part, level});
    return part;
  }

  GameObject* root = nullptr;
  VFXQualitySetting* setting = nullptr;
};

TEST_F(VFXQualitySettingTest, EachTargetKindIsSwitchedAsItsCaseSays) {
  auto* system = Part<engine::ParticleSystem>("System");
  // Not filed as an item itself; it is switched through the ParticleSystem on the same object.
  auto* systemRenderer = system->gameObject()->AddComponent<engine::ParticleSystemRenderer>();
  auto* trail = Part<engine::TrailRenderer>("Trail");
  GameObject* capped = GameObject::Create("Capped", root->transform());
  auto* cappedSystem = capped->AddComponent<engine::ParticleSystem>();
  auto* caps = capped->AddComponent<VFXQualityMaxParticles>();
  caps->MaxParticles = {10, 20, 30};
  setting->items.push_back({caps, VFXQualityLevel::Low});
  auto* script = Part<Lumora::GameFramework::ClearTrailRenderer>("Script");
  GameObject* child = GameObject::Create("Child", root->transform());
  // The item is a transform, yet what gets switched is its object's active state.
  setting->items.push_back({child->transform(), VFXQualityLevel::High});
  auto* animation = Part<engine::Animation>("Animation");
  auto* effect = Part<engine::VisualEffect>("Graph");
  auto* other = Part<engine::CanvasRenderer>("Other");

  setting->ApplyQualityLevel(VFXQualityLevel::Middle, false);
  EXPECT_FALSE(systemRenderer->enabled());
  EXPECT_FALSE(system->isEmitting());
  EXPECT_EQ(system->calls().back(), "Stop");
  // Filed at High like the others, but a TrailRenderer, an Animation and a CanvasRenderer are left
  // alone at Middle.
  EXPECT_TRUE(trail->enabled());
  // The level indexes the cap list: Middle takes entry 1, which is 20, and High later takes entry
  // 2, which is 30.
  EXPECT_EQ(cappedSystem->main().maxParticles(), 20);
  EXPECT_FALSE(script->enabled());
  EXPECT_FALSE(child->activeSelf());
  EXPECT_TRUE(animation->enabled());
  EXPECT_FALSE(effect->isPlaying());
  EXPECT_EQ(effect->stopCount(), 1);
  EXPECT_TRUE(other->gameObject()->activeSelf());

  // The same level again changes nothing unless forced.
  system->ClearCalls();
  setting->ApplyQualityLevel(VFXQualityLevel::Middle, false);
  EXPECT_EQ(effect->stopCount(), 1);
  setting->ApplyQualityLevel(VFXQualityLevel::Middle, true);
  EXPECT_EQ(effect->stopCount(), 2);
  EXPECT_TRUE(system->calls().empty());  // already off: not stopped again

  setting->ApplyQualityLevel(VFXQualityLevel::High, false);
  EXPECT_TRUE(systemRenderer->enabled());
  EXPECT_TRUE(system->isEmitting());
  EXPECT_EQ(system->calls().back(), "Play");
  EXPECT_EQ(cappedSystem->main().maxParticles(), 30);
  EXPECT_TRUE(script->enabled());
  EXPECT_TRUE(child->activeSelf());
  EXPECT_TRUE(effect->isPlaying());
  EXPECT_EQ(setting->AppliedLevel(), VFXQualityLevel::High);
}

TEST_F(VFXQualitySettingTest, ACapListTooShortForTheLevelIsReported) {
  GameObject* capped = GameObject::Create("Capped", root->transform());
  auto* system = capped->AddComponent<engine::ParticleSystem>();
  auto* caps = capped->AddComponent<VFXQualityMaxParticles>();
  caps->MaxParticles = {10, 20};
  setting->items.push_back({caps, VFXQualityLevel::Low});
  // 7 is in neither list entry, so finding it afterwards proves that no cap was written.
  system->main().SetMaxParticles(7);

  // High asks for index 2 while the list ends at index 1.
  setting->ApplyQualityLevel(VFXQualityLevel::High, true);
  EXPECT_TRUE(m_log.Contains(" nameof(VFXQualitySetting)Effect VFXQualityMaxParticles index error: [2]"));
  EXPECT_EQ(system->main().maxParticles(), 7);
}

TEST_F(VFXQualitySettingTest, DecrementsLowerTheLevelButNeverBelowLowAndNotForS) {
  setting->SetQualityLevelParticleCounts({10, 20, 30});
  struct Case {
    VFXImportanceLevel importance;
    int decrement;
    VFXQualityLevel level;
    int count;
  };
  const Case cases[] = {
      {VFXImportanceLevel::Level_B, 0, VFXQualityLevel::High, 30},
      {VFXImportanceLevel::Level_B, 1, VFXQualityLevel::Middle, 20},
      {VFXImportanceLevel::Level_B, 2, VFXQualityLevel::Low, 10},
      {VFXImportanceLevel::Level_B, 5, VFXQualityLevel::Low, 10},
      {VFXImportanceLevel::Level_S, 2, VFXQualityLevel::High, 30},
  };
  for (const Case& c : cases) {
    setting->SetImportanceLevel(c.importance);
    setting->SetVFXQualityDecrement(c.decrement);
    EXPECT_EQ(setting->GetCurQualityLevel(), c.level) << c.decrement;
    EXPECT_EQ(setting->GetQualityLevelParticleCount(), c.count) << c.decrement;
    // No level is applied by hand here, so the setters themselves must bring the targets up to
    // date.
    EXPECT_EQ(setting->AppliedLevel(), c.level);
  }
  // The loop ends on Level_S, which ignores decrements, so importance and decrement are reset
  // first.
  setting->SetImportanceLevel(VFXImportanceLevel::Level_B);
  setting->SetVFXQualityDecrement(0);
  short decrement = 0;
  // The numbers fit a count of particles to shed from 30: one step saves 10, too few for 15, and
  // two save 20, while 5 needs a single step.
  EXPECT_TRUE(setting->CalcVFXQualityDecrement(15, decrement));
  EXPECT_EQ(decrement, 2);
  EXPECT_TRUE(setting->CalcVFXQualityDecrement(5, decrement));
  EXPECT_EQ(decrement, 1);
}

TEST_F(VFXQualitySettingTest, EnabledSettingsRegisterAndFollowQualityChanges) {
  auto* effect = Part<engine::VisualEffect>("Graph", VFXQualityLevel::High);
  // Only the difference is compared later, so other registered settings don't matter.
  const int registered = module->RegisteredSettingCount();
  EXPECT_GE(registered, 1);
  QualityHelper::SetCurrentSettingLevel(QualitySettingLevel::LOW);
  EXPECT_FALSE(effect->isPlaying());
  QualityHelper::SetCurrentSettingLevel(QualitySettingLevel::VERY_HIGH);
  EXPECT_TRUE(effect->isPlaying());
  setting->SetEnabled(false);
  EXPECT_EQ(module->RegisteredSettingCount(), registered - 1);
}

}  // namespace
}  // namespace vfx_testing
