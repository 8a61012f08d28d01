// The day/night switch and the lights it drives: the day range and its
// ends, the range from clip events, the quality gate applied at once, the
// seeded delays and blink of building lights, the layer mask, the channel
// properties and the glow sprite.
#include <gtest/gtest.h>

#include <set>

#include "engine/Animation.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/render/MeshFilter.h"
#include "render/lights/BuildingGlowSprite.h"
#include "render/lights/BuildingWithLighting.h"
#include "render/lights/DayNightBuilding.h"
#include "render/lights/DayNightLight.h"
#include "render/lights/DayNightLighting.h"
#include "render/lights/DayNightSwitch.h"
#include "render/quality/QualityFixture.h"

namespace {

using namespace Lumora::GameFramework;

// A test builds a switch and some lights, moves the time of day through the static
// SetDayNightPercent or changes the quality level, and reads the result from the renderers'
// property blocks. SetUp picks HIGH, a level at which the lights are allowed, so a test that needs
// them forbidden lowers the level itself.
class DayNightLightingTest : public testing_support::QualityTest {
 protected:
  void SetUp() override {
    QualityTest::SetUp();
    FiveRows();
    QualityHelper::SetCurrentSettingLevel(QualitySettingLevel::HIGH);
  }
  DayNightSwitch* Switch() { return engine::GameObject::Create("switch")->AddComponent<DayNightSwitch>(); }
  // Layer, target and lights are filled in while the object is inactive, since the building checks
  // its layer and writes its channel properties when it is enabled. The default is a single yellow
  // entry.
  BuildingWithLighting* Building(int layer = 0, std::vector<BuildingWithLighting::LightData> lights = {{{1, 1, 0, 1}, true}}) {
    auto* go = engine::GameObject::Create("building");
    go->SetActive(false);
    go->SetLayer(layer);
    auto* r = go->AddComponent<engine::MeshRenderer>();
    auto* b = go->AddComponent<BuildingWithLighting>();
    b->target = r;
    b->lights = std::move(lights);
    go->SetActive(true);
    return b;
  }
  // Reads what the shader would get, not the component's own flag: 1 is lit and 0 is unlit. The
  // target must hold a renderer, as the cast result is used directly.
  static float Shown(BuildingWithLighting* b) {
    return dynamic_cast<engine::Renderer*>(b->target.Get())->propertyBlock().GetFloat("_EnableLighting");
  }
  static float Blink(BuildingWithLighting* b) {
    return dynamic_cast<engine::Renderer*>(b->target.Get())->propertyBlock().GetFloat("_EnableBlink");
  }
  // The renderer is added first, because this object is active and the component looks for its
  // renderer on it.
  DayNightLightingAlpha* Alpha() {
    auto* go = engine::GameObject::Create("alpha");
    go->AddComponent<engine::MeshRenderer>();
    return go->AddComponent<DayNightLightingAlpha>();
  }
};

TEST_F(DayNightLightingTest, TheEndsOfTheDayRangeAreNight) {
  DayNightSwitch* s = Switch();
  // Both bounds count as night: 0.25 and 0.83 are dark, while 0.26 and 0.82, just inside, are day.
  // The two static flags must follow the switch for each value, as lights enabled later have no
  // other call to learn the state from.
  for (auto [percent, night] : {std::pair{0.25f, true}, {0.83f, true}, {0.26f, false}, {0.82f, false}}) {
    DayNightLight::SetDayNightPercent(percent, true);
    EXPECT_EQ(s->m_isOn, night) << percent;
    EXPECT_EQ(BuildingWithLighting::ms_isLightOn, night);
    EXPECT_EQ(DayNightLighting::ms_isLightOn, night);
  }
}

TEST_F(DayNightLightingTest, ClipEventsSetTheDayRangeAndOneDecisionIsMadeOnTheFirstFrame) {
  auto* go = engine::GameObject::Create("switch");
  go->SetActive(false);
  auto* a = go->AddComponent<engine::Animation>();
  engine::AnimationClip clip("cycle", 24.0f);
  // The event's integer tells which end it sets: 0 gives the start, 6 / 24 = 0.25, and 1 gives the
  // end, 20 / 24 = 0.8333.
  clip.AddEvent({6.0f, "OnLightEvent", "", 0});
  clip.AddEvent({20.0f, "OnLightEvent", "", 1});
  a->AddClip(clip, "cycle");
  a->SetClipName("cycle");
  a->SetPlayAutomatically(false);
  // 0.9 lies beyond the end at 0.8333, so the first decision has to be night.
  a->GetState("cycle")->SetNormalizedTime(0.9f);
  auto* s = go->AddComponent<DayNightSwitch>();
  go->SetActive(true);
  Step();
  EXPECT_FLOAT_EQ(s->DayRange.x, 0.25f);
  EXPECT_NEAR(s->DayRange.y, 0.8333f, 1e-4f);
  EXPECT_TRUE(s->m_isOn);
}

TEST_F(DayNightLightingTest, AlwaysShowsLightingTwo) {
  DayNightLightingAlpha* a = Alpha();
  // Always outranks the argument: even a request for off writes 2, whereas a normally lit renderer
  // shows 1.
  a->Always = true;
  a->ShowLighting(false);
  EXPECT_FLOAT_EQ(dynamic_cast<engine::Renderer*>(a->m_renderer.Get())->propertyBlock().GetFloat("_ShowLighting"),
                  2.0f);
}

TEST_F(DayNightLightingTest, TheQualityGateTurnsEverythingOffAndBackOnAtOnce) {
  Switch();
  DayNightLightingAlpha* a = Alpha();
  BuildingWithLighting* b = Building();
  DayNightLight::SetDayNightPercent(0.9f, true);
  EXPECT_TRUE(a->IsRealLightOn());
  EXPECT_FLOAT_EQ(Shown(b), 1.0f);
  // No Step follows, so the lights must react inside the level change itself and not on a later
  // frame.
  QualityHelper::SetCurrentSettingLevel(QualitySettingLevel::LOW);
  EXPECT_FALSE(a->IsRealLightOn());
  EXPECT_FLOAT_EQ(Shown(b), 0.0f);
  QualityHelper::SetCurrentSettingLevel(QualitySettingLevel::HIGH);
  EXPECT_TRUE(a->IsRealLightOn());
  EXPECT_FLOAT_EQ(Shown(b), 1.0f);
  // Coming back through the gate skips the nightfall effect: no blink is shown and no tween is
  // left running.
  EXPECT_FLOAT_EQ(Blink(b), 0.0f);
  EXPECT_EQ(b->TweenId(), 0);
}

TEST_F(DayNightLightingTest, ABuildingGroupTurnsOffAtOnceAndOnWithDelayAndBlink) {
  Switch();
  DayNightLightingAlpha* a = Alpha();
  auto* group = engine::GameObject::Create("group")->AddComponent<DayNightBuilding>();
  group->Lights.emplace_back(a);
  DayNightLight::SetDayNightPercent(0.9f, true);
  ASSERT_TRUE(a->IsRealLightOn());
  // With true as second argument the change is immediate, so no tween id may remain. The false
  // used further down asks for the delay and the blink.
  group->SetEnableLightOn(false, true);
  EXPECT_FALSE(a->IsRealLightOn());
  EXPECT_EQ(a->TweenId(), 0);
  group->SetEnableLightOn(true, false);
  // The logical state flips at once, although the renderer is still waiting for its delay. Code
  // that needs the visible state has to look at the property block.
  EXPECT_TRUE(a->IsRealLightOn());
  EXPECT_NE(a->TweenId(), 0);  // waiting, then blinking
  // Two seconds cover both the wait and the blink, after which the property rests at 1.
  Step(120, 1.0f / 60.0f);
  EXPECT_EQ(a->TweenId(), 0);
  EXPECT_FLOAT_EQ(
      dynamic_cast<engine::Renderer*>(a->m_renderer.Get())->propertyBlock().GetFloat("_ShowLighting"), 1.0f);
}

TEST_F(DayNightLightingTest, AtNightfallBuildingsSwitchAtTheirOwnSeededMomentsAndBlink) {
  Switch();
  // A fixed seed makes the random delays the same on every run, so the spread checked below cannot
  // vary by chance.
  engine::Random::InitState(7);
  std::vector<BuildingWithLighting*> buildings;
  for (int i = 0; i < 100; ++i) buildings.push_back(Building());
  // False requests the delayed change; with true all buildings would light in the same frame and
  // there would be no spread to measure.
  DayNightLight::SetDayNightPercent(0.9f, false);
  // -1 marks a building that has not lit yet, and the frame number replaces it once.
  std::vector<int> litAt(buildings.size(), -1);
  // 62 frames are about 1.03 s, slightly more than the longest delay.
  for (int frame = 0; frame < 62; ++frame) {
    Step(1, 1.0f / 60.0f);
    for (size_t i = 0; i < buildings.size(); ++i) {
      // Only the first lit frame of a building is recorded, and the blink has to be on in that
      // same frame.
      if (litAt[i] < 0 && Shown(buildings[i]) == 1.0f) {
        litAt[i] = frame;
        EXPECT_FLOAT_EQ(Blink(buildings[i]), 1.0f);
      }
    }
  }
  std::set<int> moments(litAt.begin(), litAt.end());
  EXPECT_EQ(moments.count(-1), 0u);  // all within LightDelayTime
  // With 62 possible frames for 100 buildings many must share one, so the test asks for more than
  // 30 different frames and not for 100.
  EXPECT_GT(moments.size(), 30u);    // spread, not together
  // The last building may have lit on the final frame of the loop, so these 46 frames, about 0.77
  // s, have to hold one entire blink.
  Step(46, 1.0f / 60.0f);            // + LightBlinkTime
  for (BuildingWithLighting* b : buildings) EXPECT_FLOAT_EQ(Blink(b), 0.0f);
}

TEST_F(DayNightLightingTest, ABuildingOutsideTheMaskStaysUnlitUnlessLuaAddsIt) {
  Switch();
  // The mask has one bit per layer. Layer 3 is bit value 8, which shares nothing with 1, so the
  // building stays out of the set. The mask is set before the building is enabled, when membership
  // is decided.
  BuildingWithLighting::DefaultLayer = 1u << 0;
  BuildingWithLighting* b = Building(3);
  DayNightLight::SetDayNightPercent(0.9f, true);
  EXPECT_FALSE(BuildingWithLighting::InLightSet(b));
  EXPECT_FLOAT_EQ(Shown(b), 0.0f);
  // An explicit call bypasses the mask: it adds the building to the set and, with true, lights it
  // without a Step.
  b->SetEnableLightOn(true, true);
  EXPECT_TRUE(BuildingWithLighting::InLightSet(b));
  EXPECT_FLOAT_EQ(Shown(b), 1.0f);
}

TEST_F(DayNightLightingTest, ChannelsWithoutEntriesGetTheFillerAndExtraEntriesAreIgnored) {
  BuildingWithLighting* one = Building(0, {{{1, 0, 0, 1}, false}});
  const auto& block = dynamic_cast<engine::Renderer*>(one->target.Get())->propertyBlock();
  EXPECT_EQ(block.GetVector("_Lighting1Color"), engine::Vector4(1, 0, 0, 1));
  EXPECT_EQ(block.GetVector("_Lighting1Extra"), engine::Vector4(1, 0, 0, 0));
  EXPECT_FLOAT_EQ(block.GetFloat("_ShowLighting"), 2.0f);
  // One entry fills channel 1 only. The other three still get a fixed vector, so no channel is
  // left without a value.
  for (const char* id : {"_Lighting2Color", "_Lighting3Color", "_Lighting4Color"}) {
    EXPECT_EQ(block.GetVector(id), engine::Vector4(0, 1, 0, 0)) << id;
  }
  std::vector<BuildingWithLighting::LightData> five(5, {{0, 0, 1, 1}, true});
  // The fifth entry has a colour of its own, so it would show up if it replaced channel 4 or the
  // shared _LightingColor. Both must stay blue.
  five[4].color = engine::Color(9, 9, 9, 1);
  BuildingWithLighting* many = Building(0, five);
  const auto& manyBlock = dynamic_cast<engine::Renderer*>(many->target.Get())->propertyBlock();
  EXPECT_EQ(manyBlock.GetVector("_Lighting4Color"), engine::Vector4(0, 0, 1, 1));
  EXPECT_EQ(manyBlock.GetVector("_LightingColor"), engine::Vector4(0, 0, 1, 1));
}

TEST_F(DayNightLightingTest, AGlowSpriteEnabledWhileLightsAreForbiddenStaysUntilTheNextLevelChange) {
  QualityHelper::SetCurrentSettingLevel(QualitySettingLevel::LOW);
  auto* go = engine::GameObject::Create("glow");
  auto* r = go->AddComponent<engine::MeshRenderer>();
  auto* glow = go->AddComponent<BuildingGlowSprite>();
  // The index is the position of the component that is 1, here the third, which gives 2.
  glow->Channel = engine::Vector4(0, 0, 1, 0);
  glow->Refresh();
  EXPECT_EQ(glow->ChannelIndex(), 2);
  EXPECT_EQ(r->propertyBlock().GetVector("_Channel"), engine::Vector4(0, 0, 1, 0));
  EXPECT_TRUE(r->enabled());
  // This level forbids the lights just as LOW does, yet it is a change of level, and the change is
  // what makes the sprite check the gate. Enabling or refreshing it under LOW left the renderer
  // on.
  QualityHelper::SetCurrentSettingLevel(QualitySettingLevel::VERY_LOW);
  EXPECT_FALSE(r->enabled());
  QualityHelper::SetCurrentSettingLevel(QualitySettingLevel::HIGH);
  EXPECT_TRUE(r->enabled());
}

}  // namespace
