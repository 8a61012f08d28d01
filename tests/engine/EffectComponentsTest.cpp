// The headless effect pieces: particle systems (emission, bursts, the cap,
// children, their baked quads and trails), trails, effect graphs and legacy
// animations.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "common/EngineFixture.h"
#include "engine/Animation.h"
#include "engine/Camera.h"
#include "engine/MathTestUtil.h"
#include "engine/Mesh.h"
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

// Particles of different sizes, colours and places, moving along x.
std::vector<ParticleSystem::Particle> Particles() {
  std::vector<ParticleSystem::Particle> out(3);
  for (size_t i = 0; i < out.size(); ++i) {
    const float f = static_cast<float>(i);
    out[i].position = engine::Vector3(f, 2.0f * f - 1.0f, 5.0f);
    out[i].velocity = engine::Vector3(6.0f, 0.0f, 0.0f);
    out[i].startSize = 0.5f + f;
    out[i].startColor = engine::Color32(static_cast<uint8_t>(40 * i), 200, static_cast<uint8_t>(255 - i), 90);
    out[i].startLifetime = out[i].remainingLifetime = 1.0f;
  }
  out[2].startColor = out[1].startColor;  // a shared colour converts like the others
  return out;
}

TEST_F(EffectComponentsTest, ABakeWithAnOutputMatrixAndTableEqualsAPlainBakeAndTwoPasses) {
  engine::Camera* camera = GameObject::Create("Camera")->AddComponent<engine::Camera>();
  for (auto space : {engine::ParticleSystemSimulationSpace::Local, engine::ParticleSystemSimulationSpace::World}) {
    ParticleSystem* ps = System("Fx");
    ps->main().SetPlayOnAwake(false);
    ps->main().SetSimulationSpace(space);
    ps->transform()->SetPosition({1, 2, 3});
    ps->transform()->SetLocalScale({2, 2, 2});
    auto* renderer = ps->gameObject()->AddComponent<engine::ParticleSystemRenderer>();
    const auto particles = Particles();
    ps->SetParticles(particles.data(), static_cast<int>(particles.size()));
    std::array<std::uint8_t, 256> table{};
    for (int i = 0; i < 256; ++i) table[static_cast<size_t>(i)] = static_cast<std::uint8_t>(255 - i);
    const engine::Matrix4x4 matrix = engine::Matrix4x4::TRS({3, -1, 0.5f}, engine::Quaternion::Euler(10, 20, 30),
                                                            {0.5f, 1.5f, 1});
    engine::Mesh plain, fused;
    renderer->BakeMesh(&plain, camera, true);
    renderer->BakeMesh(&fused, camera, true, {&matrix, &table});
    ASSERT_EQ(plain.vertexCount(), 12);
    ASSERT_EQ(fused.vertexCount(), 12);
    std::vector<engine::Vector3> expected;
    for (int v = 0; v < 12; ++v) {
      const auto at = static_cast<size_t>(v);
      const engine::Vector3 p = matrix.MultiplyPoint3x4(plain.vertices()[at]);
      expected.push_back(p);
      EXPECT_TRUE(engine::testing::Near(fused.vertices()[at], p, 1e-4f)) << v;
      engine::Color32 c = plain.colors()[at];
      c = engine::Color32(table[c.r], table[c.g], table[c.b], c.a);
      EXPECT_EQ(fused.colors()[at], engine::Color(c)) << v;
      EXPECT_EQ(fused.uv()[at], plain.uv()[at]);
    }
    EXPECT_EQ(fused.GetTriangles(0), plain.GetTriangles(0));
    EXPECT_EQ(plain.GetTriangles(0)[11], 7);
    engine::Mesh reference;
    reference.SetVertices(expected);
    reference.RecalculateBounds();
    EXPECT_TRUE(engine::testing::Near(fused.bounds().center, reference.bounds().center, 1e-4f));
    EXPECT_TRUE(engine::testing::Near(fused.bounds().extents, reference.bounds().extents, 1e-4f));
    // The plain bake: quads around the particles, through the object only in local space.
    const engine::Vector3 corner = plain.vertices()[1];
    const engine::Vector3 local = particles[0].position + engine::Vector3(-0.25f, 0.25f, 0);
    EXPECT_TRUE(engine::testing::Near(
        corner, space == engine::ParticleSystemSimulationSpace::Local ? ps->transform()->TransformPoint(local) : local,
        1e-4f));
  }
}

TEST_F(EffectComponentsTest, ParticleTrailsLayPointsAsTheyMoveAndBakeOneStripEach) {
  engine::Camera* camera = GameObject::Create("Camera")->AddComponent<engine::Camera>();
  ParticleSystem* ps = System("Comets");
  ps->main().SetPlayOnAwake(false);
  ps->main().SetSimulationSpace(engine::ParticleSystemSimulationSpace::World);
  auto* renderer = ps->gameObject()->AddComponent<engine::ParticleSystemRenderer>();
  ps->trails().SetEnabled(true);
  ps->trails().SetMinVertexDistance(0.15f);
  ps->emission().SetRateOverTime(0);
  ps->trails().SetWidthOverTrail(0.5f);
  auto particles = Particles();
  particles[2].velocity = engine::Vector3::Zero();  // stays put: one point, no strip
  ps->SetParticles(particles.data(), 3);
  ps->Play(false);
  EXPECT_TRUE(ps->trailPoints(0).empty()) << "particles set from outside start without points";
  Step();  // moved 0.1: a first point where each is now
  ASSERT_EQ(ps->trailPoints(0).size(), 1u);
  Step(2);  // 0.2 from the first point: a second
  EXPECT_EQ(ps->trailPoints(0).size(), 2u);
  Step();  // 0.1 on: too close
  EXPECT_EQ(ps->trailPoints(0).size(), 2u);
  EXPECT_EQ(ps->trailPoints(2).size(), 1u);
  EXPECT_TRUE(ps->trailPoints(3).empty());

  engine::Mesh mesh;
  renderer->BakeTrailsMesh(&mesh, camera, true);
  // Two laid points and the particle beyond them: three points, two segments each.
  ASSERT_EQ(mesh.vertexCount(), 2 * 6);
  ASSERT_EQ(mesh.GetTriangles(0).size(), 2u * 12u);
  const engine::Vector3 first = ps->trailPoints(0)[0].position;
  // Seen from the camera at the origin the strip runs along x and its width lies across it.
  const float width = particles[0].startSize * 0.5f;
  EXPECT_NEAR(engine::Vector3::Distance(mesh.vertices()[0], mesh.vertices()[1]), width, 1e-4f);
  EXPECT_TRUE(engine::testing::Near((mesh.vertices()[0] + mesh.vertices()[1]) * 0.5f, first, 1e-4f));
  EXPECT_TRUE(engine::testing::Near((mesh.vertices()[4] + mesh.vertices()[5]) * 0.5f, ps->particles()[0].position, 1e-4f));
  EXPECT_EQ(mesh.uv()[4], engine::Vector2(1, 0));
  EXPECT_EQ(mesh.uv()[3], engine::Vector2(0.5f, 1));
  EXPECT_EQ(static_cast<engine::Color32>(mesh.colors()[6]), particles[1].startColor);
  EXPECT_EQ(mesh.GetTriangles(0)[12], 6) << "the second strip starts after the first's vertices";
  EXPECT_GT(mesh.bounds().Size().x, 0.3f);

  // Points go once they are older than the trail's share of the lifetime.
  ps->trails().SetLifetime(0.02f);
  Step();
  EXPECT_EQ(ps->trailPoints(0).size(), 1u);
  // The dead go with their trails; switching trails off drops every point.
  std::vector<ParticleSystem::Particle> one(particles.begin() + 1, particles.begin() + 2);
  ps->SetParticles(one.data(), 1);
  EXPECT_EQ(ps->trailPoints(0).size(), 1u);
  EXPECT_TRUE(ps->trailPoints(1).empty());
  ps->trails().SetEnabled(false);
  EXPECT_TRUE(ps->trailPoints(0).empty());
  renderer->BakeTrailsMesh(&mesh, camera, true);
  EXPECT_EQ(mesh.vertexCount(), 0);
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
