// The effect types as scripts use them: a particle system's modules, the
// trail reset list and the global effect clock.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "engine/TrailRenderer.h"
#include "fx/vfx/TrailResets.h"
#include "lua/LuaHostFixture.h"
#include "lua/binding/ClassBuilder.h"

namespace {

using namespace lua_testing;
using Lumora::GameFramework::ClearTrailRenderer;
using Lumora::GameFramework::TimeController;
using Lumora::GameFramework::TrailsController;

class EffectsLuaTest : public LuaScriptTest {};

TEST_F(EffectsLuaTest, AParticleSystemsModulesAndCallsReachTheSystem) {
  auto* ps = engine::GameObject::Create("Sparks")->AddComponent<engine::ParticleSystem>();
  SetGlobal("ps", ps);
  Run(R"(
    ps.main.maxParticles = 12
    ps.main.simulationSpeed = 0.5
    ps.emission.rateOverTime = 0
    ps:Emit(20)
    count = ps.particleCount
    cap = ps.main.maxParticles
    ps:Stop()
    ps:Clear(false)
    playing = ps.isPlaying
  )");
  EXPECT_EQ(Global<int>("count"), 12);
  EXPECT_EQ(Global<int>("cap"), 12);
  EXPECT_FLOAT_EQ(ps->main().simulationSpeed(), 0.5f);
  EXPECT_FALSE(Global<bool>("playing"));
  EXPECT_EQ(ps->calls(), (std::vector<std::string>{"Stop", "Clear"}));
}

TEST_F(EffectsLuaTest, ScriptsSetTheEffectClockAndResetTheirTrailList) {
  engine::GameObject* go = engine::GameObject::Create("Trail");
  auto* trail = go->AddComponent<engine::TrailRenderer>();
  auto* clear = go->AddComponent<ClearTrailRenderer>();
  clear->autoRegister = false;
  clear->target = trail;
  auto* controller = engine::GameObject::Create("Controller")->AddComponent<TrailsController>();
  controller->Trails = {clear};
  SetGlobal("controller", controller);
  Run(R"(
    TimeController.isGlobalPause = true
    TimeController.globalTimeScale = 0.5
    listed = #controller.Trails
    controller:ResetTrails()
  )");
  EXPECT_TRUE(TimeController::isGlobalPause);
  EXPECT_FLOAT_EQ(TimeController::globalTimeScale, 0.5f);
  EXPECT_EQ(Global<int>("listed"), 1);
  EXPECT_EQ(trail->clearCount(), 1);
}

}  // namespace
