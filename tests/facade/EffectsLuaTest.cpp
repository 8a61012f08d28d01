// The effect types as scripts use them: a particle system's modules, the
// trail reset list, the global effect clock, and an effect's legacy
// animation walked by a script the way the facade's speed walk does.
#include <gtest/gtest.h>

#include "engine/Animation.h"
#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "engine/TrailRenderer.h"
#include "fx/vfx/TrailResets.h"
#include "lua/LuaHostFixture.h"
#include "luabind/ClassBuilder.h"

namespace {

using namespace lua_testing;
using Lumora::GameFramework::ClearTrailRenderer;
using Lumora::GameFramework::TimeController;
using Lumora::GameFramework::TrailsController;

class EffectsLuaTest : public LuaScriptTest {};

// The modules are reached through ps.main and ps.emission, so the test checks that a write to such
// a script value lands in the native system and not in a detached copy.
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
  // Emit(20) is cut to the limit of 12 set just before. The emission rate is 0, so no other
  // particles can blur the count, and it is read before Clear.
  EXPECT_EQ(Global<int>("count"), 12);
  EXPECT_EQ(Global<int>("cap"), 12);
  EXPECT_FLOAT_EQ(ps->main().simulationSpeed(), 0.5f);
  EXPECT_FALSE(Global<bool>("playing"));
  // The record holds the two calls in the order the script made them; Emit does not appear in it.
  EXPECT_EQ(ps->calls(), (std::vector<std::string>{"Stop", "Clear"}));
}

TEST_F(EffectsLuaTest, ScriptsSetTheEffectClockAndResetTheirTrailList) {
  engine::GameObject* go = engine::GameObject::Create("Trail");
  auto* trail = go->AddComponent<engine::TrailRenderer>();
  auto* clear = go->AddComponent<ClearTrailRenderer>();
  // Turned off because the test fills the controller's list by hand; the trail should be reached
  // by that one route.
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
  // One entry in the list and one ResetTrails call clear the trail once.
  EXPECT_EQ(trail->clearCount(), 1);
}

TEST_F(EffectsLuaTest, ScriptsWalkAnEffectsAnimationStatesAndParticleSpeeds) {
  // Loaded before the component reaches the script, which then reads as the legacy animation.
  Run(R"(require("engine.Animation"); require("engine.AnimationState"); require("engine.AnimationClip"))");
  engine::GameObject* go = engine::GameObject::Create("Effect");
  auto* anim = go->AddComponent<engine::Animation>();
  // Gives the script a known false to read before it writes true, and keeps the animation from
  // starting by itself.
  anim->SetPlayAutomatically(false);
  anim->AddClip(engine::AnimationClip("burst", 2.0f), "burst");
  anim->AddClip(engine::AnimationClip("fade", 0.5f), "fade");
  auto* ps = go->AddComponent<engine::ParticleSystem>();
  // Two bursts, at 0 s and 0.5 s, which the script counts through burstCount.
  ps->emission().SetBursts({{0.0f, 5}, {0.5f, 3}});
  SetGlobal("anim", anim);
  SetGlobal("ps", ps);
  // The walk goes over States in the order the clips were added and notes each name and length, so
  // the string shows both order and content. Unknown state names give nil.
  Run(R"(
    states = anim.States
    names = ""
    for _, state in ipairs(states) do
      state.speed = 0.25
      names = names .. state.name .. ":" .. string.format("%.1f", state.clip.length) .. " "
    end
    ps.main.simulationSpeed = 0.25
    auto = anim.playAutomatically
    anim.playAutomatically = true
    anim:GetState("fade").normalizedTime = 0.5
    unknown = anim:GetState("nope") == nil
    clip = anim:GetClip("burst")
    clip.loop = true
    played = anim:Play("fade")
    playing = anim:IsPlaying("fade")
    count = anim:GetClipCount()
    ps.startColor = {r = 1, g = 0, b = 0, a = 1}
    bursts = ps.emission.burstCount
  )");
  EXPECT_EQ(Global<std::string>("names"), "burst:2.0 fade:0.5 ");
  // Read through the native states, to show that the script wrote to the states themselves.
  for (const engine::AnimationState* s : anim->States()) EXPECT_FLOAT_EQ(s->speed(), 0.25f) << s->name();
  EXPECT_FLOAT_EQ(ps->main().simulationSpeed(), 0.25f);
  EXPECT_FALSE(Global<bool>("auto"));
  EXPECT_TRUE(anim->playAutomatically());
  // The script set this before it called Play("fade"), so starting a state must not rewind it: 0.5
  // of a 0.5 s clip is 0.25 s.
  EXPECT_FLOAT_EQ(anim->GetState("fade")->normalizedTime(), 0.5f);
  EXPECT_TRUE(Global<bool>("unknown"));
  // The loop flag was set on the clip the script got from GetClip; a second lookup has to see it.
  EXPECT_TRUE(anim->GetClip("burst")->loop());
  EXPECT_TRUE(Global<bool>("played"));
  EXPECT_TRUE(Global<bool>("playing"));
  EXPECT_EQ(Global<int>("count"), 2);
  EXPECT_EQ(ps->main().startColor(), engine::Color(1, 0, 0, 1));
  EXPECT_EQ(Global<int>("bursts"), 2);

  // The default clip plays without a name.
  anim->Stop();
  // Stopped just before, so a playing animation can only come from this call.
  Run("anim:Play()");
  EXPECT_TRUE(anim->isPlaying());
}

}  // namespace
