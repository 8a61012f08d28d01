// The trail and particle reset registries and the scripts' reset list.
#include <gtest/gtest.h>

#include "core/CoreFixture.h"
#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "engine/TrailRenderer.h"
#include "fx/vfx/TrailResets.h"

namespace {

using engine::GameObject;
using engine::ParticleSystem;
using engine::TrailRenderer;
using namespace Lumora::GameFramework;

class TrailResetsTest : public testing_support::CoreTest {
 protected:
  // A trail with a clearing component, started (registered) after one frame.
  ClearTrailRenderer* Trail(const char* name, bool autoRegister) {
    GameObject* go = GameObject::Create(name);
    go->AddComponent<TrailRenderer>()->AddPosition({1, 2, 3});
    auto* clear = go->AddComponent<ClearTrailRenderer>();
    clear->autoRegister = autoRegister;
    return clear;
  }
  ReplayParticleSystem* Particles(const char* name, bool autoRegister) {
    GameObject* go = GameObject::Create(name);
    go->AddComponent<ParticleSystem>();
    auto* replay = go->AddComponent<ReplayParticleSystem>();
    replay->autoRegister = autoRegister;
    return replay;
  }
};

TEST_F(TrailResetsTest, OnlyRegisteredComponentsAreResetByTheStaticCallsAndAListResetsTheOthers) {
  ClearTrailRenderer* registered = Trail("Registered", true);
  ClearTrailRenderer* unregistered = Trail("Unregistered", false);
  ReplayParticleSystem* replayed = Particles("Replayed", true);
  ReplayParticleSystem* listed = Particles("Listed", false);
  Step();
  EXPECT_EQ(registered->target.Get(), registered->GetComponent<TrailRenderer>());
  EXPECT_EQ(ClearTrailRenderer::RegisteredCount(), 1u);

  ReplayParticleSystem::Replay();
  ClearTrailRenderer::Clear();
  EXPECT_EQ(registered->target->clearCount(), 1);
  EXPECT_EQ(registered->target->positionCount(), 0);
  EXPECT_EQ(unregistered->target->clearCount(), 0);
  EXPECT_EQ(replayed->target->calls(), (std::vector<std::string>{"Stop", "Clear", "Play"}));
  EXPECT_TRUE(listed->target->calls().empty());

  auto* controller = GameObject::Create("Controller")->AddComponent<TrailsController>();
  controller->ResetTrails();  // empty lists: nothing
  EXPECT_EQ(unregistered->target->clearCount(), 0);
  controller->Trails = {unregistered, nullptr};
  controller->Particles = {listed};
  controller->ResetTrails();
  EXPECT_EQ(unregistered->target->clearCount(), 1);
  EXPECT_EQ(listed->target->calls(), (std::vector<std::string>{"Stop", "Clear", "Play"}));
  EXPECT_EQ(registered->target->clearCount(), 1);

  engine::Object::Destroy(registered->gameObject());
  Step();
  EXPECT_EQ(ClearTrailRenderer::RegisteredCount(), 0u);
  ClearTrailRenderer::Clear();
}

TEST_F(TrailResetsTest, AManifestIsResetOnlyWhileEnabledAndRestartsFromZeroWhenEnabledAgain) {
  GameObject* effect = GameObject::Create("Effect");
  auto* trail = GameObject::Create("Trail", effect->transform())->AddComponent<TrailRenderer>();
  auto* system = GameObject::Create("System", effect->transform())->AddComponent<ParticleSystem>();
  system->emission().SetRateOverTime(20.0f);
  auto* manifest = effect->AddComponent<VFXStripTrailManifest>();
  manifest->Trails = {trail};
  manifest->Particles = {system};
  // Lists filled after the first enable: cycle once so that the manifest sees them.
  effect->SetActive(false);
  effect->SetActive(true);
  Step(30);
  ASSERT_GT(system->particleCount(), 0);
  trail->AddPosition({1, 0, 0});

  effect->SetActive(false);
  EXPECT_EQ(trail->positionCount(), 0);
  const int clearsAtDisable = trail->clearCount();
  EXPECT_EQ(VFXStripTrailManifest::ActiveCount(), 0u);
  system->ClearCalls();
  VFXStripTrailManifest::ResetAllActive();
  EXPECT_TRUE(system->calls().empty());
  EXPECT_EQ(trail->clearCount(), clearsAtDisable);

  effect->SetActive(true);
  EXPECT_EQ(system->calls(), (std::vector<std::string>{"Simulate", "Play"}));
  EXPECT_FLOAT_EQ(system->time(), 0.0f);
  EXPECT_EQ(system->particleCount(), 0);
  EXPECT_TRUE(system->isPlaying());

  system->ClearCalls();
  VFXStripTrailManifest::ResetAllActive();
  EXPECT_EQ(system->calls(), (std::vector<std::string>{"Stop", "Clear", "Play"}));
  EXPECT_EQ(trail->clearCount(), clearsAtDisable + 1);

  // Empty lists do nothing.
  auto* empty = GameObject::Create("Empty")->AddComponent<VFXStripTrailManifest>();
  empty->ResetAll();
}

TEST_F(TrailResetsTest, TimeControllerStartsUnpausedAtScaleOne) {
  EXPECT_FALSE(TimeController::isGlobalPause);
  EXPECT_FLOAT_EQ(TimeController::globalTimeScale, 1.0f);
}

}  // namespace
