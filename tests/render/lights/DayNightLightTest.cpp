// The day/night light: the jump rules, the one- and two-leg tweens, the
// percent kept for a light enabled later, and the frozen items and
// restored lights while the light is disabled.
#include <gtest/gtest.h>

#include "core/CoreFixture.h"
#include "engine/Animation.h"
#include "engine/GameObject.h"
#include "engine/Light.h"
#include "engine/TweenPackage.h"
#include "render/lights/DayNightLight.h"

namespace {

using Lumora::GameFramework::DayNightLight;
using Lumora::GameFramework::DayNightLightItem;

// Each test drives one light whose clip position is known. Make sets the clip state's time and the
// static Percent to the same start before the object is activated, so the light wakes with the two
// in agreement. The tests then call SetPercent with false and advance the frames with Step. They
// compare CurrentPercent with m_tweenId, which is 0 whenever no tween is running.
class DayNightLightTest : public testing_support::CoreTest {
 protected:
  static engine::Animation* Clip(engine::GameObject* go) {
    auto* a = go->AddComponent<engine::Animation>();
    a->AddClip(engine::AnimationClip("day", 24.0f), "day");
    a->SetClipName("day");
    a->SetPlayAutomatically(false);
    return a;
  }
  // The object stays inactive until the animation is listed and Percent is written, because
  // activation is the moment the light reads both. Percent is static, so a value left by an
  // earlier light would otherwise decide the start.
  DayNightLight* Make(float start) {
    auto* go = engine::GameObject::Create("daynight");
    go->SetActive(false);
    anim = Clip(go);
    anim->GetState("day")->SetNormalizedTime(start);
    auto* light = go->AddComponent<DayNightLight>();
    light->Anims.emplace_back(anim);
    DayNightLight::Percent = start;
    go->SetActive(true);
    return light;
  }
  engine::Animation* anim = nullptr;
};

TEST_F(DayNightLightTest, SmallBackwardStepsAndNearlyWholeDaysJump) {
  struct Case {
    float from, to;
  };
  // The first case goes back by only 0.05, the second forward by 0.93 of a day. Both must land at
  // once, without a tween and without a Step.
  for (const Case& c : {Case{0.50f, 0.45f}, Case{0.05f, 0.98f}}) {
    DayNightLight* light = Make(c.from);
    light->SetPercent(c.to, false);
    EXPECT_EQ(light->m_tweenId, 0) << c.from << " -> " << c.to;
    EXPECT_NEAR(light->CurrentPercent(), c.to, 1e-5f);
  }
}

TEST_F(DayNightLightTest, AForwardMoveIsOneTweenOfTheTweenTime) {
  DayNightLight* light = Make(0.30f);
  light->SetPercent(0.50f, false);
  EXPECT_NE(light->m_tweenId, 0);
  // Half of the 0.5 s tween has passed, so the light is half way: 0.30 + 0.5 * 0.20 = 0.40.
  Step(15, 1.0f / 60.0f);  // 0.25 s
  EXPECT_NEAR(light->CurrentPercent(), 0.40f, 0.01f);
  // 31 frames make about 0.517 s, just past the end, so the tween has finished and cleared its id.
  Step(16, 1.0f / 60.0f);
  EXPECT_NEAR(light->CurrentPercent(), 0.50f, 1e-4f);
  EXPECT_EQ(light->m_tweenId, 0);
}

TEST_F(DayNightLightTest, AcrossTheEndOfTheDayTwoLegsShareTheTime) {
  DayNightLight* light = Make(0.95f);
  // The way forward is 0.05 up to 1 and 0.05 from 0, so the 0.5 s splits evenly into two legs of
  // 0.25 s.
  light->SetPercent(0.05f, false);
  Step(15, 1.0f / 60.0f);  // the first leg (0.25 s) ends at 1
  EXPECT_NEAR(light->CurrentPercent(), 1.0f, 1e-3f);
  // 23 frames are about 0.383 s, roughly half way through the second leg, so the value lies
  // strictly between 0 and 0.05.
  Step(8, 1.0f / 60.0f);
  EXPECT_GT(light->CurrentPercent(), 0.0f);
  EXPECT_LT(light->CurrentPercent(), 0.05f);
  Step(10, 1.0f / 60.0f);
  EXPECT_NEAR(light->CurrentPercent(), 0.05f, 1e-4f);
  EXPECT_EQ(light->m_tweenId, 0);
}

TEST_F(DayNightLightTest, ALongerStepBackRunsForwardWithAShortFirstLeg) {
  DayNightLight* light = Make(0.50f);
  light->SetPercent(0.20f, false);
  // Forward from 0.50 to 0.20 is 0.5 to the end of the day plus 0.2 after it, 0.7 in all. The
  // first leg gets its share of the 0.5 s by distance.
  const float t1 = 0.5f * 0.5f / 0.7f;  // 0.357 s
  Step(21, 1.0f / 60.0f);               // 0.35 s: still on the first leg
  EXPECT_GT(light->CurrentPercent(), 0.95f);
  // 23 frames are about 0.383 s, past the 0.357 s of the first leg. A value below 0.2 shows that
  // the light has wrapped instead of running backwards from 0.50.
  Step(2, 1.0f / 60.0f);
  EXPECT_LT(light->CurrentPercent(), 0.2f);
  (void)t1;
}

TEST_F(DayNightLightTest, APercentSetBeforeAnyLightIsWhereTheFirstLightJumps) {
  // No light exists yet, so the percent can only be kept in static state until one is enabled.
  DayNightLight::SetDayNightPercent(0.7f, false);
  auto* go = engine::GameObject::Create("late");
  go->SetActive(false);
  anim = Clip(go);
  go->AddComponent<DayNightLight>()->Anims.emplace_back(anim);
  go->SetActive(true);
  EXPECT_NEAR(anim->GetState("day")->normalizedTime(), 0.7f, 1e-5f);
}

TEST_F(DayNightLightTest, DisablingFreezesItemsAtMiddayAndRestoresTheLights) {
  DayNightLight* dayNight = Make(0.2f);
  auto* itemGo = engine::GameObject::Create("item");
  engine::Animation* itemAnim = Clip(itemGo);
  itemGo->AddComponent<DayNightLightItem>();
  DayNightLight::SetDayNightSpeed(2.0f);
  EXPECT_FLOAT_EQ(itemAnim->GetState("day")->speed(), 2.0f);

  // A light animated by the day/night clip, recorded when first enabled.
  auto* lampGo = engine::GameObject::Create("lamp");
  lampGo->SetActive(false);
  auto* lamp = lampGo->AddComponent<engine::Light>();
  lamp->SetIntensity(3.0f);
  engine::Animation* lampAnim = Clip(lampGo);
  lampGo->SetActive(true);
  // The light records intensities when it is enabled. The lamp joins the list late, so the record
  // is dropped and the light enabled again, which stores the lamp's 3.0.
  dayNight->gameObject()->SetActive(false);
  dayNight->Anims.emplace_back(lampAnim);
  dayNight->m_lightInfos.reset();
  dayNight->gameObject()->SetActive(true);
  // This must come after the recording, or 0.2 would be the value restored below.
  lamp->SetIntensity(0.2f);  // the clip's doing
  dayNight->SetEnabled(false);
  EXPECT_FLOAT_EQ(itemAnim->GetState("day")->normalizedTime(), 0.5f);
  EXPECT_FLOAT_EQ(itemAnim->GetState("day")->speed(), 0.0f);
  EXPECT_FLOAT_EQ(lamp->intensity(), 3.0f);
  EXPECT_FALSE(lampAnim->enabled());
}

}  // namespace
