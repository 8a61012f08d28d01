// Multi-material instance batches: sharing by mesh and material list, the
// 1023 limit, removal moving slots and their cached values, zero-filled
// properties, the draws, and animators writing into batch slots.
#include "fx/gpuanim/InstanceBatch.h"

#include <gtest/gtest.h>

#include "engine/Graphics.h"
#include "fx/gpuanim/GPUAnimTestSupport.h"
#include "fx/gpuanim/MultiMatInstanceMgr.h"

namespace {

using namespace gpuanim_test;
using engine::Matrix4x4;
using engine::Vector3;
using engine::Vector4;

class InstanceBatchTest : public GPUAnimTest {
 protected:
  MultiMatInstanceRegister* Register(std::vector<engine::Ref<engine::Material>> materials,
                                     engine::Mesh* with = nullptr, const char* name = "Crowd") {
    auto* go = engine::GameObject::Create(name);
    go->SetActive(false);
    go->AddComponent<engine::MeshFilter>()->SetSharedMesh(with ? with : mesh);
    go->AddComponent<engine::MeshRenderer>();
    auto* reg = go->AddComponent<MultiMatInstanceRegister>();
    reg->mat_queue = std::move(materials);
    go->SetActive(true);
    return reg;
  }
  static std::vector<std::shared_ptr<InstanceBatch>>& Batches() { return MultiMatInstanceMgr::batchQueue(); }
};

TEST_F(InstanceBatchTest, ABatchHoldsAtMost1023Instances) {
  for (int i = 0; i < 1024; ++i) Register({vert, rig});
  ASSERT_EQ(Batches().size(), 2u);
  EXPECT_EQ(Batches()[0]->count, 1023);
  EXPECT_EQ(Batches()[1]->count, 1);
  Step();
  const auto& draws = engine::Graphics::InstancedDraws();
  ASSERT_EQ(draws.size(), 4u) << "one draw per material and batch";
  EXPECT_EQ(draws[0].count, 1023);
  EXPECT_EQ(draws[0].material.source.Get(), vert);
  EXPECT_EQ(draws[1].material.source.Get(), rig);
  EXPECT_EQ(draws[3].count, 1);
}

TEST_F(InstanceBatchTest, OnlyTheSameMeshAndAnEqualMaterialListShare) {
  auto* other = new engine::Mesh("other");
  auto* a = Register({vert, rig});
  auto* b = Register({rig, vert});
  auto* c = Register({vert});
  auto* d = Register({vert, rig}, other);
  auto* e = Register({vert, rig});
  EXPECT_EQ(Batches().size(), 4u);
  EXPECT_EQ(a->batch(), e->batch());
  for (auto* reg : {b, c, d}) EXPECT_NE(reg->batch(), a->batch());
  EXPECT_TRUE(MultiMatInstanceMgr::CompArr(std::vector<int>{}, std::vector<int>{}));
  EXPECT_FALSE(a->Renderer()->enabled()) << "the batch draws it";
  engine::Object::DestroyImmediate(a->gameObject());
  EXPECT_EQ(e->batch()->count, 1);
}

TEST_F(InstanceBatchTest, ABatchLeavesWithItsLastInstance) {
  auto* a = Register({vert});
  auto* renderer = a->Renderer();
  std::shared_ptr<InstanceBatch> first = a->batch();
  engine::Object::DestroyImmediate(a->gameObject());
  EXPECT_TRUE(Batches().empty());
  auto* b = Register({vert});
  EXPECT_NE(b->batch(), first);
  EXPECT_EQ(Batches().size(), 1u);
  (void)renderer;
}

TEST_F(InstanceBatchTest, RemovingSlotZeroMovesTheOthersWithTheirValues) {
  MultiMatInstanceRegister* regs[3];
  for (int i = 0; i < 3; ++i) {
    regs[i] = Register({vert}, nullptr, i == 0 ? "zero" : i == 1 ? "one" : "two");
    regs[i]->SetFloat(Id("_AnimY"), 10.0f + i);
    regs[i]->SetVector(Id("_PosRange"), Vector4(i, 0, 0, 0));
    regs[i]->SetMatrix(Id("_RootLocalToWorld"), Matrix4x4::Translate({float(i), 0, 0}));
  }
  std::shared_ptr<InstanceBatch> batch = regs[1]->batch();
  batch->Remove(regs[0]->Trans());
  EXPECT_EQ(batch->count, 2);
  EXPECT_EQ(batch->IndexOf(regs[1]->Trans()), 0);
  EXPECT_EQ(batch->IndexOf(regs[2]->Trans()), 1);
  EXPECT_EQ(batch->IndexOf(regs[0]->Trans()), -1);
  EXPECT_EQ(batch->transforms()[0].Get(), regs[1]->Trans());
  const auto& floats = *batch->FloatArray(Id("_AnimY"));
  EXPECT_EQ(floats[0], 11.0f);
  EXPECT_EQ(floats[1], 12.0f);
  EXPECT_EQ(floats[2], 0.0f) << "the freed slot is cleared";
  EXPECT_EQ((*batch->VectorArray(Id("_PosRange")))[1], Vector4(2, 0, 0, 0));
  EXPECT_EQ((*batch->MatrixArray(Id("_RootLocalToWorld")))[0], Matrix4x4::Translate({1, 0, 0}));
  EXPECT_THROW(batch->Remove(regs[0]->Trans()), std::out_of_range);
  EXPECT_THROW(batch->SetFloat(regs[0]->Trans(), Id("_AnimY"), 1), std::out_of_range);
}

TEST_F(InstanceBatchTest, DrawsCarryTheArraysMatricesAndRendererSettings) {
  auto* a = Register({vert, rig});
  a->gameObject()->SetLayer(9);
  // The settings come from the first renderer, at the batch's creation.
  engine::Object::DestroyImmediate(a->gameObject());
  auto* go = engine::GameObject::Create("First");
  go->SetActive(false);
  go->SetLayer(9);
  go->transform()->SetPosition(Vector3(1, 2, 3));
  go->AddComponent<engine::MeshFilter>()->SetSharedMesh(mesh);
  auto* renderer = go->AddComponent<engine::MeshRenderer>();
  renderer->SetShadowCastingMode(engine::ShadowCastingMode::Off);
  renderer->SetReceiveShadows(false);
  renderer->SetLightProbeUsage(engine::LightProbeUsage::Off);
  auto* first = go->AddComponent<MultiMatInstanceRegister>();
  first->mat_queue = {vert, rig};
  go->SetActive(true);
  auto* second = Register({vert, rig});
  second->SetInt(Id("_TexArrayIdx"), 3);
  Step();
  const auto& draws = engine::Graphics::InstancedDraws();
  ASSERT_EQ(draws.size(), 2u);
  for (const auto& draw : draws) {
    EXPECT_EQ(draw.count, 2);
    EXPECT_EQ(draw.layer, 9) << "the first renderer's object layer";
    EXPECT_EQ(draw.castShadows, engine::ShadowCastingMode::Off);
    EXPECT_FALSE(draw.receiveShadows);
    EXPECT_EQ(draw.lightProbeUsage, engine::LightProbeUsage::Off);
    EXPECT_EQ(draw.matrices[0], Matrix4x4::Translate({1, 2, 3}));
    const auto& indices = draw.properties.GetFloatArray("_TexArrayIdx");
    ASSERT_EQ(indices.size(), 1023u);
    EXPECT_EQ(indices[0], 0.0f) << "an instance that never set it draws 0";
    EXPECT_EQ(indices[1], 3.0f);
  }
}

TEST_F(InstanceBatchTest, InstancesLostWithoutTheManagerAreDroppedAtTheNextDraw) {
  auto* a = Register({vert});
  auto* b = Register({vert});
  std::shared_ptr<InstanceBatch> batch = b->batch();
  engine::Object::DestroyImmediate(GPUAnimatorMgr::instance()->gameObject());
  EXPECT_FALSE(GPUAnimatorMgr::manualInstance());
  engine::Object::DestroyImmediate(a->gameObject());
  EXPECT_EQ(batch->count, 2) << "no manager to leave through";
  EXPECT_EQ(Batches().size(), 1u) << "the list outlives the manager";
  Register({vert});  // a new manager
  EXPECT_EQ(batch->count, 3);
  Step();
  EXPECT_EQ(batch->count, 2);
  ASSERT_EQ(engine::Graphics::InstancedDraws().size(), 1u);
  EXPECT_EQ(engine::Graphics::InstancedDraws()[0].count, 2);
}

TEST_F(InstanceBatchTest, AnAnimatorWritesIntoItsRenderersSlot) {
  Model a = Make("A", true);
  Model b = Make("B", true);
  b.animator->Play("run", 0, FadeTimeType::Time);
  Step(1, 0.5f);
  std::shared_ptr<InstanceBatch> batch = MultiMatInstanceMgr::batchQueue().at(0);
  EXPECT_EQ(batch->count, 2);
  EXPECT_FALSE(a.body->enabled());
  EXPECT_TRUE(a.body->propertyBlock().isEmpty()) << "the values went to the batch";
  const auto& offsets = *batch->FloatArray(Id("_OffsetX"));
  EXPECT_EQ(offsets[0], 0.25f);
  EXPECT_EQ(offsets[1], 0.5f);
  EXPECT_EQ((*batch->FloatArray(Id("_TexArrayIdx")))[1], 2.0f) << "ints as floats";
  EXPECT_EQ((*batch->VectorArray(Id("_PosRange")))[0], Vector4(-1, 2, 0, 0));
  EXPECT_FLOAT_EQ((*batch->FloatArray(Id("_AnimY")))[1], 0.625f);
  const auto& draws = engine::Graphics::InstancedDraws();
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_FLOAT_EQ(draws[1].properties.GetFloatArray("_AnimY")[1], 0.625f);
}

}  // namespace
