// The baked particle playback: the dummy mesh pool, the frame step of the
// playback clock and the scene component.
#include <gtest/gtest.h>

#include "core/CoreFixture.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/ParticleSystem.h"
#include "engine/Shader.h"
#include "engine/Texture2D.h"
#include "engine/render/MeshFilter.h"
#include "fx/gpuanim/ParticleGPU.h"
#include "fx/gpuanim/ParticleMeshPool.h"

namespace {

using engine::GameObject;
using engine::Texture2D;
using engine::Vector4;
using namespace Lumora::GameFramework;

class ParticleGPUTest : public testing_support::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    data = Texture2D::Create(4, 4);
    warmup = Texture2D::Create(4, 4);
    info.dataTex = data;
    info.warmupDataTex = warmup;
    info.vertexCount = 8;
    info.uvDataDelta = 0.01f;
    info.uvVertexDelta = 0.1f;
    info.uvFrameDelta = 0.25f;
    info.uvWarmupFrameDelta = 0.25f;
    info.warmupDuration = 1.0f;
    info.totalDuration = 2.0f;
  }
  void TearDown() override {
    ParticleMeshPool::Clear();
    engine::Object::Destroy(data);
    engine::Object::Destroy(warmup);
    CoreTest::TearDown();
  }
  Texture2D* data = nullptr;
  Texture2D* warmup = nullptr;
  GeneratedUIParticleTextureInfo info;
};

void ExpectVec(const Vector4& a, const Vector4& b) {
  EXPECT_NEAR(a.x, b.x, 1e-5f);
  EXPECT_NEAR(a.y, b.y, 1e-5f);
  EXPECT_NEAR(a.z, b.z, 1e-5f);
  EXPECT_NEAR(a.w, b.w, 1e-5f);
}

TEST_F(ParticleGPUTest, OnlyAPositiveMultipleOfFourVerticesGivesAMesh) {
  for (int count : {6, 0, -4}) {
    GeneratedUIParticleTextureInfo bad = info;
    bad.vertexCount = count;
    EXPECT_EQ(ParticleMeshPool::GetGPUDummyMesh(&bad, true), nullptr) << count;
  }
  EXPECT_EQ(ParticleMeshPool::GetGPUDummyMesh(nullptr, true), nullptr);
  GeneratedUIParticleTextureInfo noTexture = info;
  noTexture.dataTex = nullptr;
  EXPECT_EQ(ParticleMeshPool::GetGPUDummyMesh(&noTexture, true), nullptr);
  EXPECT_EQ(ParticleMeshPool::GetDummyMeshRefCount(&noTexture), 0);
  ParticleMeshPool::ReturnGPUDummyMesh(&noTexture);  // nothing
  EXPECT_TRUE(ParticleMeshPool::meshPool.empty());
}

TEST_F(ParticleGPUTest, UsersOfOneDataTextureShareOneMeshUntilTheLastReturnsIt) {
  engine::Mesh* first = ParticleMeshPool::GetGPUDummyMesh(&info, false);
  ASSERT_NE(first, nullptr);
  engine::Mesh* second = ParticleMeshPool::GetGPUDummyMesh(&info, true);
  EXPECT_EQ(first, second);
  EXPECT_FALSE(first->isReadable());  // the first caller decided
  EXPECT_EQ(ParticleMeshPool::GetDummyMeshRefCount(&info), 2);
  engine::Ref<engine::Mesh> watch(first);
  ParticleMeshPool::ReturnGPUDummyMesh(&info);
  EXPECT_EQ(ParticleMeshPool::GetDummyMeshRefCount(&info), 1);
  EXPECT_NE(watch.Get(), nullptr);
  ParticleMeshPool::ReturnGPUDummyMesh(&info);
  EXPECT_EQ(ParticleMeshPool::GetDummyMeshRefCount(&info), 0);
  EXPECT_EQ(watch.Get(), nullptr);
  EXPECT_TRUE(ParticleMeshPool::meshPool.empty());
}

TEST_F(ParticleGPUTest, TheDummyMeshNamesEachVertexBlockAndMakesTwoTrianglesPerQuad) {
  info.bakedMeshBounds = engine::Bounds(engine::Vector3(1, 2, 3), engine::Vector3(4, 4, 4));
  engine::Mesh* mesh = ParticleMeshPool::GetGPUDummyMesh(&info, true);
  ASSERT_NE(mesh, nullptr);
  ASSERT_EQ(mesh->vertexCount(), 8);
  for (int j = 0; j < 8; ++j) {
    EXPECT_EQ(mesh->vertices()[j], engine::Vector3::Zero());
    EXPECT_NEAR(mesh->uv()[j].x, 0.005f + 0.1f * static_cast<float>(j), 1e-6f);
    EXPECT_FLOAT_EQ(mesh->uv()[j].y, 0.0f);
  }
  EXPECT_EQ(mesh->triangles(), (std::vector<int>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}));
  EXPECT_EQ(mesh->bounds().center, engine::Vector3(1, 2, 3));
  EXPECT_TRUE(mesh->isReadable());
  EXPECT_EQ(mesh->uploadCount(), 1);
}

TEST_F(ParticleGPUTest, ALoopingEffectPlaysItsWarmUpRowsThenCarriesTheOverflowIntoTheMainRows) {
  info.isLooping = true;
  ParticleGPU::FrameStep s = ParticleGPU::StepFrame(info, false, 0.4f, 0.1f);
  EXPECT_FALSE(s.warmupFinished);
  EXPECT_TRUE(s.textureChanged);
  EXPECT_EQ(s.texture, warmup);
  EXPECT_NEAR(s.time, 0.5f, 1e-6f);
  // 4 rows at half the warm-up: c = 2 * 3/4 = 1.5.
  ExpectVec(s.frameUV, Vector4(0.375f, 0.375f, 0, 0));

  s = ParticleGPU::StepFrame(info, false, 0.95f, 0.1f);
  EXPECT_TRUE(s.warmupFinished);
  EXPECT_TRUE(s.textureChanged);
  EXPECT_EQ(s.texture, data);
  EXPECT_NEAR(s.time, 0.05f, 1e-5f);

  s = ParticleGPU::StepFrame(info, true, 1.9f, 0.2f);  // wraps at the main length
  EXPECT_FALSE(s.textureChanged);
  EXPECT_NEAR(s.time, 0.1f, 1e-5f);
}

TEST_F(ParticleGPUTest, ANonLoopingEffectStartsInTheMainRowsAndHoldsOnTheLastRow) {
  GameObject* go = GameObject::Create("Baked");
  go->AddComponent<engine::ParticleSystem>();
  auto* psRenderer = go->AddComponent<engine::ParticleSystemRenderer>();
  engine::Material* material = engine::Material::Create(engine::Shader::Find("Particles/Baked"));
  psRenderer->SetSharedMaterial(material);
  psRenderer->SetSortingOrder(7);
  auto* gpu = go->AddComponent<ParticleGPU>();
  info.invScaleRotMatrix = engine::Matrix4x4::Scale(engine::Vector3(2, 2, 2));
  gpu->SetGPUParticleInfo(&info);
  EXPECT_TRUE(gpu->m_UseGPU);
  EXPECT_TRUE(material->enableInstancing());
  Step(1, 0.5f);
  EXPECT_FALSE(psRenderer->enabled());
  auto* renderer = go->GetComponent<engine::MeshRenderer>();
  ASSERT_NE(renderer, nullptr);
  EXPECT_EQ(go->GetComponent<engine::MeshFilter>()->sharedMesh(), gpu->m_GPUDummyMesh.Get());
  EXPECT_EQ(renderer->sortingOrder(), 7);
  EXPECT_EQ(material->GetMatrix("_FrameMatrix"), info.invScaleRotMatrix);
  EXPECT_TRUE(gpu->m_warmupFinished);
  EXPECT_NEAR(gpu->m_CurGPUParticleTime, 0.5f, 1e-6f);
  ExpectVec(renderer->propertyBlock().GetVector("_FrameUV"), Vector4(0.25f, 0.375f, 0, 0));
  EXPECT_EQ(renderer->propertyBlock().GetTexture("_DataTex"), data);

  Step(6, 0.5f);
  EXPECT_FLOAT_EQ(gpu->m_CurGPUParticleTime, 2.0f);
  // c = 4 rows: the row centre stays on the last row (0.875), not past it.
  ExpectVec(renderer->propertyBlock().GetVector("_FrameUV"), Vector4(1.0f, 0.875f, 0, 0));
  EXPECT_EQ(ParticleMeshPool::GetDummyMeshRefCount(&info), 1);
  engine::Object::DestroyImmediate(go);
  EXPECT_EQ(ParticleMeshPool::GetDummyMeshRefCount(&info), 0);
  engine::Object::Destroy(material);
}

}  // namespace
