// The headless effect pieces: particle systems (emission, bursts, the cap,
// children), trails, effect graphs and legacy animations.
#include <gtest/gtest.h>

#include "common/EngineFixture.h"
#include "engine/Animation.h"
#include "engine/GameObject.h"
#include "engine/ObjectTree.h"
#include "engine/ParticleSystem.h"
#include "engine/TrailRenderer.h"
#include "engine/Transform.h"
#include "engine/WallClockTicks.h"

namespace {

using engine::GameObject;
using engine::ParticleSystem;

class EffectComponentsTest : public testing_support::EngineTest {
 protected:
  ParticleSystem* System(const char* name, engine::Transform* parent = nullptr) {
    GameObject* go = parent ? GameObject::Create(name, parent) : GameObject::Create(name);
    return go->AddComponent<ParticleSystem>();
  }
};

TEST_F(EffectComponentsTest, ABurstAndARateFillUpToTheCapAndParticlesLiveTheirLifetime) {
  ParticleSystem* ps = System("Sparks");
  ps->emission().SetBursts({{0.0f, 30}});
  ps->emission().SetRateOverTime(60.0f);
  ps->main().SetStartLifetime(0.5f);
  ps->main().SetMaxParticles(1000);
  EXPECT_TRUE(ps->isPlaying());  // played on awake

  Step();  // the burst and one frame of rate
  EXPECT_NEAR(ps->particleCount(), 31, 1);
  Step(14);  // 0.25 s: 30 + 15
  EXPECT_NEAR(ps->particleCount(), 45, 1);
  Step(30);  // the burst's particles are gone after 0.5 s; the rate keeps 30 alive
  EXPECT_NEAR(ps->particleCount(), 30, 1);

  ps->main().SetMaxParticles(10);
  EXPECT_EQ(ps->particleCount(), 10);
  ps->Emit(5);
  EXPECT_EQ(ps->particleCount(), 10);
  for (int i = 0; i < 20; ++i) {
    Step();
    EXPECT_LE(ps->particleCount(), 10);
  }
}

TEST_F(EffectComponentsTest, ANonLoopingCycleEndsAndSimulationSpeedScalesTime) {
  ParticleSystem* ps = System("Once");
  ps->main().SetLoop(false);
  ps->main().SetDuration(1.0f);
  ps->main().SetStartLifetime(0.5f);
  ps->main().SetSimulationSpeed(2.0f);
  ps->emission().SetRateOverTime(10.0f);
  Step(31);  // past 0.5 s at double speed: the cycle is over
  EXPECT_FALSE(ps->isEmitting());
  Step(30);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isPlaying());
}

TEST_F(EffectComponentsTest, PlayStopClearAndSimulateActOnChildrenOnlyWhenAsked) {
  ParticleSystem* root = System("Root");
  ParticleSystem* child = System("Child", root->transform());
  root->Emit(3);
  child->Emit(4);
  root->ClearCalls();
  child->ClearCalls();

  root->Clear(false);
  EXPECT_EQ(root->particleCount(), 0);
  EXPECT_EQ(child->particleCount(), 4);
  root->Stop(true);
  EXPECT_FALSE(root->isPlaying());
  EXPECT_FALSE(child->isEmitting());
  EXPECT_TRUE(child->isPlaying());  // its particles live on
  root->Clear(true);
  EXPECT_FALSE(child->isPlaying());

  root->emission().SetBursts({{0.0f, 7}});
  root->emission().SetRateOverTime(0.0f);
  root->Simulate(0.5f, false, true);
  EXPECT_EQ(root->particleCount(), 7);
  EXPECT_TRUE(root->isPaused());
  Step(5);
  EXPECT_FLOAT_EQ(root->time(), 0.5f);
  root->Play(false);
  Step();
  EXPECT_GT(root->time(), 0.5f);
  EXPECT_EQ(root->calls(), (std::vector<std::string>{"Clear", "Stop", "Clear", "Simulate", "Play"}));
  EXPECT_EQ(child->calls(), (std::vector<std::string>{"Stop", "Clear"}));
}

TEST_F(EffectComponentsTest, ASystemReadFromATemplateKeepsItsModules) {
  const engine::Json node = engine::Json::parse(R"({"name": "Fx", "components": [
      {"type": "ParticleSystem", "maxParticles": 40, "rateOverTime": 0, "bursts": [[0, 50]]},
      {"type": "ParticleSystemRenderer"}]})");
  GameObject* go = engine::InstantiateTree(node, nullptr);
  auto* ps = go->GetComponent<ParticleSystem>();
  ASSERT_NE(ps, nullptr);
  EXPECT_NE(go->GetComponent<engine::ParticleSystemRenderer>(), nullptr);
  EXPECT_EQ(ps->main().maxParticles(), 40);
  ASSERT_EQ(ps->emission().burstCount(), 1);
  Step();
  EXPECT_EQ(ps->particleCount(), 40);
}

TEST_F(EffectComponentsTest, TrailsRecordWhereTheyMovedUntilCleared) {
  GameObject* go = GameObject::Create("Trail");
  auto* trail = go->AddComponent<engine::TrailRenderer>();
  Step();
  go->transform()->SetPosition({1, 0, 0});
  Step();
  Step();  // no move, no point
  EXPECT_EQ(trail->positionCount(), 2);
  trail->Clear();
  EXPECT_EQ(trail->positionCount(), 0);
  EXPECT_EQ(trail->clearCount(), 1);
}

TEST_F(EffectComponentsTest, ALegacyAnimationAdvancesItsPlayingStateByFrameTimeOverLength) {
  auto* animation = GameObject::Create("Anim")->AddComponent<engine::Animation>();
  animation->SetPlayAutomatically(false);
  animation->AddClip(engine::AnimationClip("open", 2.0f), "open");
  animation->AddClip(engine::AnimationClip("close", 1.0f), "close");
  EXPECT_FALSE(animation->Play("missing"));
  ASSERT_TRUE(animation->Play("open"));
  animation->GetState("open")->SetSpeed(2.0f);
  Step(30);  // 0.5 s at double speed over 2 s
  EXPECT_NEAR(animation->GetState("open")->normalizedTime(), 0.5f, 1e-4f);
  animation->Play("close");
  EXPECT_FALSE(animation->IsPlaying("open"));
  Step(90);
  EXPECT_FLOAT_EQ(animation->GetState("close")->normalizedTime(), 1.0f);
  EXPECT_FALSE(animation->isPlaying());
}

TEST(WallClockTicksTest, AnInstalledSourceWinsUntilReset) {
  engine::WallClockTicks::SetSource([] { return int64_t{42}; });
  EXPECT_EQ(engine::WallClockTicks::Now(), 42);
  engine::WallClockTicks::ResetSource();
  const int64_t a = engine::WallClockTicks::Now();
  EXPECT_GT(a, int64_t{9466848000000000});  // after 2000, in 100 ns ticks since 1970
}

}  // namespace
