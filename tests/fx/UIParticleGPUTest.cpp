// The UI particle graphic: the pre-render subscription, the tree and its
// scale, the captured-mesh update (depth, render modes, movement
// compensation, gamma colours) and a large particle count.
#include <gtest/gtest.h>

#include <vector>

#include "core/Color32Extensions.h"
#include "core/CoreFixture.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "engine/QualitySettings.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/UiTestUtil.h"
#include "fx/gpuanim/UIParticleGPU.h"

namespace {

using engine::GameObject;
using engine::ParticleSystem;
using engine::Vector3;
using namespace Lumora::GameFramework;

class UIParticleGPUTest : public testing_support::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    canvas = ui_test::NewCanvas("Canvas");
    camera = GameObject::Create("Camera")->AddComponent<engine::Camera>();
    canvas.canvas->SetWorldCamera(camera);
  }
  void TearDown() override {
    engine::QualitySettings::SetActiveColorSpace(engine::ColorSpace::Gamma);
    CoreTest::TearDown();
  }
  // A UI particle with a world-space system under the given parent.
  UIParticleGPU* Particle(const char* name, engine::Transform* parent) {
    GameObject* go = GameObject::Create(name, parent);
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->main().SetPlayOnAwake(false);
    ps->main().SetSimulationSpace(engine::ParticleSystemSimulationSpace::World);
    ps->emission().SetRateOverTime(0);
    go->AddComponent<engine::ParticleSystemRenderer>();
    return go->AddComponent<UIParticleGPU>();
  }
  ui_test::CanvasParts canvas;
  engine::Camera* camera = nullptr;
};

TEST_F(UIParticleGPUTest, TheFirstEnabledGraphicSubscribesAndTheLastDisabledUnsubscribes) {
  UIParticleGPU* a = Particle("A", canvas.rect);
  EXPECT_NE(UIParticleGPU::subscription(), 0);
  UIParticleGPU* b = Particle("B", canvas.rect);
  EXPECT_EQ(UIParticleGPU::ActiveParticles().size(), 2u);
  EXPECT_FALSE(a->raycastTarget());
  a->SetEnabled(false);
  EXPECT_NE(UIParticleGPU::subscription(), 0);
  b->SetEnabled(false);
  EXPECT_EQ(UIParticleGPU::subscription(), 0);
  EXPECT_TRUE(UIParticleGPU::ActiveParticles().empty());
}

TEST_F(UIParticleGPUTest, ChildrenReadTheRootsScaleAndDisablingHandsThemToTheParent) {
  UIParticleGPU* root = Particle("Root", canvas.rect);
  UIParticleGPU* middle = Particle("Middle", root->transform());
  UIParticleGPU* leaf = Particle("Leaf", middle->transform());
  root->SetScale(3.0f);
  EXPECT_EQ(leaf->parent(), middle);
  EXPECT_EQ(middle->parent(), root);
  EXPECT_FLOAT_EQ(leaf->scale(), 3.0f);
  leaf->SetIgnoreParent(true);
  EXPECT_TRUE(leaf->isRoot());
  EXPECT_FLOAT_EQ(leaf->scale(), 1.0f);
  leaf->SetIgnoreParent(false);
  EXPECT_EQ(leaf->parent(), middle);
  middle->SetEnabled(false);
  EXPECT_EQ(leaf->parent(), root);
  EXPECT_TRUE(middle->children().empty());
  ASSERT_EQ(root->children().size(), 1u);
  EXPECT_EQ(root->children()[0].Get(), leaf);
}

TEST_F(UIParticleGPUTest, TheUpdateKeepsTheGraphicOffTheCanvasPlaneAndSkipsRenderModesWithoutMeshes) {
  UIParticleGPU* p = Particle("P", canvas.rect);
  for (float z : {0.005f, -0.005f}) {
    p->transform()->SetLocalPosition(Vector3(1, 2, z));
    UIParticleGPU::UpdateMeshes();
    EXPECT_EQ(p->transform()->LocalPosition(), Vector3(1, 2, 0.01f));
  }
  auto* renderer = p->GetComponent<engine::ParticleSystemRenderer>();
  EXPECT_FALSE(renderer->enabled());
  p->m_ParticleSystem->Emit(2);
  auto* cr = p->GetComponent<engine::CanvasRenderer>();
  const int updates = cr->meshUpdateCount();
  renderer->SetRenderMode(engine::ParticleSystemRenderMode::None);
  UIParticleGPU::UpdateMeshes();
  renderer->SetRenderMode(engine::ParticleSystemRenderMode::Mesh);
  UIParticleGPU::UpdateMeshes();
  EXPECT_EQ(cr->meshUpdateCount(), updates);
  renderer->SetRenderMode(engine::ParticleSystemRenderMode::Billboard);
  UIParticleGPU::UpdateMeshes();
  EXPECT_EQ(cr->meshUpdateCount(), updates + 1);
  EXPECT_EQ(cr->vertexCount(), 8);
}

TEST_F(UIParticleGPUTest, AMovedWorldSpaceEffectCarriesItsParticlesByTheScaleFactor) {
  UIParticleGPU* p = Particle("P", canvas.rect);
  ParticleSystem* ps = p->m_ParticleSystem.Get();
  ps->Emit(3);
  p->SetScale(2.0f);
  UIParticleGPU::UpdateMeshes();
  const Vector3 before = ps->particles()[0].position;
  p->transform()->SetPosition(p->transform()->Position() + Vector3(10, 0, 0));
  UIParticleGPU::UpdateMeshes();
  EXPECT_NEAR(Vector3::Distance(ps->particles()[0].position, before + Vector3(5, 0, 0)), 0.0f, 1e-4f);

  p->SetScale(0.0f);
  const Vector3 held = ps->particles()[0].position;
  p->transform()->SetPosition(p->transform()->Position() + Vector3(4, 0, 0));
  UIParticleGPU::UpdateMeshes();
  EXPECT_EQ(ps->particles()[0].position, held);
  EXPECT_EQ(p->_oldPos, p->transform()->Position());
}

TEST_F(UIParticleGPUTest, VertexColoursGoThroughTheGammaTableInLinearSpace) {
  engine::QualitySettings::SetActiveColorSpace(engine::ColorSpace::Linear);
  UIParticleGPU* p = Particle("P", canvas.rect);
  ParticleSystem* ps = p->m_ParticleSystem.Get();
  for (uint8_t v : {uint8_t{0}, uint8_t{128}, uint8_t{255}}) {
    ps->main().SetStartColor(engine::Color(engine::Color32(v, v, v, 77)));
    ps->Clear(false);
    ps->Emit(1);
    UIParticleGPU::UpdateMeshes();
    const engine::Color32 c = p->GetLastBakedMesh()->colors()[0];
    EXPECT_EQ(c.r, Color32Extensions::LinearToGamma(v)) << int(v);
    EXPECT_EQ(c.a, 77);
  }
}

TEST_F(UIParticleGPUTest, EveryPassRebuildsTheWholeMeshAsTheParticleCountChanges) {
  engine::QualitySettings::SetActiveColorSpace(engine::ColorSpace::Linear);
  UIParticleGPU* p = Particle("P", canvas.rect);
  ParticleSystem* ps = p->m_ParticleSystem.Get();
  engine::CanvasRenderer* cr = p->gameObject()->GetComponent<engine::CanvasRenderer>();
  ASSERT_NE(cr, nullptr);
  // Counts up and down: the arrays kept from earlier passes must not show.
  for (int count : {3, 5, 2, 5, 0, 4}) {
    std::vector<ParticleSystem::Particle> particles(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
      auto& q = particles[static_cast<size_t>(i)];
      q.position = Vector3(static_cast<float>(i), static_cast<float>(count), 0);
      const auto v = static_cast<uint8_t>(40 * i + count);
      q.startColor = engine::Color32(v, static_cast<uint8_t>(255 - v), 9, 200);
      q.remainingLifetime = 5.0f;
    }
    ps->Clear(false);
    ps->SetParticles(particles.data(), count);
    UIParticleGPU::UpdateMeshes();
    const engine::Mesh* mesh = p->GetLastBakedMesh();
    ASSERT_EQ(mesh->vertexCount(), 4 * count) << count;
    ASSERT_EQ(mesh->colors().size(), static_cast<size_t>(4 * count));
    ASSERT_EQ(mesh->GetTriangles(0).size(), static_cast<size_t>(6 * count));
    ASSERT_EQ(cr->vertexCount(), 4 * count);
    ASSERT_EQ(cr->indices().size(), static_cast<size_t>(6 * count));
    for (int i = 0; i < count; ++i) {
      const engine::Color32 in = particles[static_cast<size_t>(i)].startColor;
      for (int corner = 0; corner < 4; ++corner) {
        const size_t at = static_cast<size_t>(4 * i + corner);
        const engine::Color32 c = mesh->colors()[at];
        EXPECT_EQ(c, engine::Color32(Color32Extensions::LinearToGamma(in.r), Color32Extensions::LinearToGamma(in.g),
                                     Color32Extensions::LinearToGamma(in.b), in.a))
            << count << " " << i;
        EXPECT_EQ(cr->vertices()[at].color, c);
        EXPECT_EQ(cr->vertices()[at].position, mesh->vertices()[at]);
      }
      EXPECT_EQ(cr->indices()[static_cast<size_t>(6 * i + 5)], 4 * i + 3);
    }
    if (count > 1) {
      EXPECT_GT(mesh->vertices()[4].x, mesh->vertices()[0].x) << "the second particle sits right of the first";
    }
  }
}

TEST_F(UIParticleGPUTest, ThreeThousandLiveParticlesAllMove) {
  UIParticleGPU* p = Particle("P", canvas.rect);
  ParticleSystem* ps = p->m_ParticleSystem.Get();
  ps->main().SetMaxParticles(5000);
  ps->Emit(3000);
  p->SetScale(2.0f);
  UIParticleGPU::UpdateMeshes();
  p->transform()->SetPosition(p->transform()->Position() + Vector3(2, 0, 0));
  UIParticleGPU::UpdateMeshes();
  ASSERT_EQ(ps->particleCount(), 3000);
  EXPECT_NEAR(ps->particles()[2999].position.x, 1.0f, 1e-4f);
  EXPECT_EQ(p->GetLastBakedMesh()->vertexCount(), 12000);
}

TEST_F(UIParticleGPUTest, AnEnabledTrailsModuleGetsATrailChild) {
  GameObject* go = GameObject::Create("T", canvas.rect);
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->trails().SetEnabled(true);
  go->AddComponent<engine::ParticleSystemRenderer>();
  auto* p = go->AddComponent<UIParticleGPU>();
  UIParticleGPU* trail = p->m_TrailParticle.Get();
  ASSERT_NE(trail, nullptr);
  EXPECT_EQ(trail->gameObject()->Name(), "[UIParticleGPU] Trail");
  EXPECT_TRUE(trail->m_IsTrail);
  EXPECT_EQ(trail->parent(), p);
  ps->trails().SetEnabled(false);
  UIParticleGPU::UpdateMeshes();
  EXPECT_FALSE(trail->enabled());
}

TEST_F(UIParticleGPUTest, TheTrailChildDrawsTheTrailsOfMovingParticles) {
  engine::QualitySettings::SetActiveColorSpace(engine::ColorSpace::Linear);
  UIParticleGPU* p = Particle("P", canvas.rect);
  ParticleSystem* ps = p->m_ParticleSystem.Get();
  ps->trails().SetEnabled(true);
  ps->trails().SetMinVertexDistance(0.01f);
  UIParticleGPU::UpdateMeshes();
  UIParticleGPU* trail = p->m_TrailParticle.Get();
  ASSERT_NE(trail, nullptr);
  std::vector<ParticleSystem::Particle> particles(2);
  for (size_t i = 0; i < particles.size(); ++i) {
    particles[i].position = Vector3(static_cast<float>(i), 0, 0);
    particles[i].velocity = Vector3(0, 3, 0);
    particles[i].startColor = engine::Color32(128, 64, 255, 200);
    particles[i].startLifetime = particles[i].remainingLifetime = 5.0f;
  }
  ps->SetParticles(particles.data(), 2);
  ps->Play(false);
  Step(3);
  UIParticleGPU::UpdateMeshes();
  // Three laid points, the newest where the particle is: two vertices each.
  const engine::Mesh* mesh = trail->GetLastBakedMesh();
  ASSERT_EQ(mesh->vertexCount(), 12);
  EXPECT_EQ(mesh->GetTriangles(0).size(), 24u);
  EXPECT_EQ(static_cast<engine::Color32>(mesh->colors()[0]),
            engine::Color32(Color32Extensions::LinearToGamma(128), Color32Extensions::LinearToGamma(64), 255, 200));
  // The strip is brought into the trail graphic's space as quads are into their graphic's.
  const engine::Vector3 head = ps->particles()[1].position;
  const engine::Vector3 local = trail->transform()->InverseTransformPoint(head);
  EXPECT_NEAR(Vector3::Distance((mesh->vertices()[10] + mesh->vertices()[11]) * 0.5f, local), 0.0f, 1e-3f);
  auto* cr = trail->GetComponent<engine::CanvasRenderer>();
  EXPECT_EQ(cr->vertexCount(), 12);
  EXPECT_EQ(p->GetLastBakedMesh()->vertexCount(), 8) << "the graphic itself still draws the quads";
}

}  // namespace
