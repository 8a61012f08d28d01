// Instancing batches: blocks of 500, the dirty rules of static and dynamic
// batches, removal of a batch empty for longer than the cache time, and the
// job blocks' one-late-frame delay against the plain blocks' matrices.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/CoreFixture.h"
#include "engine/Graphics.h"
#include "engine/JobSystem.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/Shader.h"
#include "render/quality/InstancingBatch.h"
#include "render/quality/InstancingDataJob.h"
#include "render/quality/InstancingManager.h"

namespace {

using namespace Lumora::GameFramework;
using engine::Graphics;
using engine::Matrix4x4;
using engine::Vector3;

// Registers objects with batches from InstancingManager, advances frames with Step and inspects
// the instanced draws that Graphics recorded. The tests share one mesh and material, and they own
// the objects, while batches are handed raw pointers.
class InstancingTest : public testing_support::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    mesh = new engine::Mesh("quad");
    material = engine::Material::Create(engine::Shader::Find("Unlit/Texture"));
  }

  // n objects at x = 0 .. n - 1.
  std::vector<std::unique_ptr<InstancingObject>> MakeObjects(int n) {
    std::vector<std::unique_ptr<InstancingObject>> objects;
    for (int i = 0; i < n; ++i) {
      // Allocating objects one by one keeps their addresses fixed when the vector grows or is
      // moved, which the raw pointers in the batches rely on.
      objects.push_back(std::make_unique<InstancingObject>());
      objects.back()->position = Vector3(static_cast<float>(i), 0, 0);
    }
    return objects;
  }

  // GetBatch returns true when it creates the batch, so the check also catches a key used twice in
  // a test. The batch needs its mesh, material and mode from Init before it can draw.
  template <typename T>
  InstancingBatch<T>* NewBatch(int key, bool isDynamic) {
    IInstancingBatch* batch = nullptr;
    EXPECT_TRUE(InstancingManager::Instance()->GetBatch<InstancingBatch<T>>(key, batch));
    batch->Init(mesh, material, isDynamic);
    batch->SetRenderLayer(3);
    // The cast is valid because GetBatch was asked to create exactly this type under the key.
    return static_cast<InstancingBatch<T>*>(batch);
  }

  // The instance counts of this frame's instanced draws.
  static std::vector<int> DrawCounts() {
    std::vector<int> counts;
    for (const auto& draw : Graphics::InstancedDraws()) counts.push_back(draw.count);
    return counts;
  }

  engine::Mesh* mesh = nullptr;
  engine::Material* material = nullptr;
};

TEST_F(InstancingTest, ObjectsFillBlocksOfFiveHundred) {
  auto* batch = NewBatch<InstancingData>(1, false);
  auto objects = MakeObjects(1001);
  for (auto& o : objects) batch->AddObject(o.get());
  // Adding an object again must not raise the count, or the last block would hold two instances
  // instead of one.
  batch->AddObject(objects[0].get());  // kept once
  EXPECT_EQ(batch->objectCount(), 1001);
  Step();
  EXPECT_EQ(DrawCounts(), std::vector<int>({500, 500, 1}));
  const auto& draw = Graphics::InstancedDraws()[0];
  EXPECT_EQ(draw.layer, 3);
  EXPECT_EQ(draw.castShadows, engine::ShadowCastingMode::Off);
  EXPECT_FALSE(draw.receiveShadows);
  // Instances keep the order in which they were added, so index 7 is the object at x = 7.
  EXPECT_EQ(draw.matrices[7], Matrix4x4::Translate(Vector3(7, 0, 0)));

  // Removing 501 of 1001 objects leaves exactly 500, which must give one full block and no empty
  // second one.
  for (int i = 500; i < 1001; ++i) batch->RemoveObject(objects[static_cast<size_t>(i)].get());
  Step();
  EXPECT_EQ(DrawCounts(), std::vector<int>({500}));
  EXPECT_EQ(batch->blocks().size(), 1u);
}

TEST_F(InstancingTest, AStaticBatchRebuildsOnlyAfterAnAddOrRemove) {
  auto* batch = NewBatch<InstancingData>(1, false);
  auto objects = MakeObjects(3);
  for (auto& o : objects) batch->AddObject(o.get());
  Step();
  // Moving an object does not mark a static batch dirty, so the old matrix is drawn until
  // something else forces a rebuild.
  objects[1]->position = Vector3(50, 0, 0);
  Step(2);
  ASSERT_EQ(DrawCounts(), std::vector<int>({3}));
  EXPECT_EQ(Graphics::InstancedDraws()[0].matrices[1], Matrix4x4::Translate(Vector3(1, 0, 0))) << "not rebuilt";

  InstancingObject stranger;
  batch->RemoveObject(&stranger);  // not registered: still marks the batch dirty
  EXPECT_TRUE(batch->isDirty());
  // The rebuild reads all positions afresh and so picks up the earlier move to x = 50.
  Step();
  EXPECT_EQ(Graphics::InstancedDraws()[0].matrices[1], Matrix4x4::Translate(Vector3(50, 0, 0)));
  EXPECT_FALSE(batch->isDirty());

  auto* dynamic = NewBatch<InstancingData>(2, true);
  dynamic->AddObject(objects[0].get());
  Step();
  EXPECT_TRUE(dynamic->isDirty()) << "a dynamic batch with objects stays dirty";
  objects[0]->position = Vector3(9, 9, 9);
  Step();
  // The dynamic batch is drawn after the static one, so its draw is the last in the list.
  EXPECT_EQ(Graphics::InstancedDraws().back().matrices[0], Matrix4x4::Translate(Vector3(9, 9, 9)));
}

TEST_F(InstancingTest, AnEmptiedBatchIsDisposedOnceTheCacheTimeHasPassed) {
  auto* batch = NewBatch<InstancingData>(5, true);
  auto objects = MakeObjects(2);
  for (auto& o : objects) batch->AddObject(o.get());
  Step();
  for (auto& o : objects) batch->RemoveObject(o.get());
  // An empty batch is no longer rebuilt in later frames, even a dynamic one, so the cache time
  // runs from here.
  Step();  // the rebuild to zero blocks, at this time
  EXPECT_TRUE(Graphics::InstancedDraws().empty());
  EXPECT_TRUE(batch->blocks().empty());
  IInstancingBatch* found = nullptr;
  // The two advances straddle the limit of 10 s: the batch is still found after 9.9 s and gone
  // after a further 0.2 s.
  Clock().Advance(9.9);
  Step();
  EXPECT_TRUE(InstancingManager::Instance()->FindBatch(5, found));
  Clock().Advance(0.2);
  Step();
  EXPECT_FALSE(InstancingManager::Instance()->FindBatch(5, found)) << "more than 10 s after its last rebuild";
  // A failed lookup also clears the pointer, so no reference to the disposed batch is left in it.
  EXPECT_EQ(found, nullptr);
}

TEST_F(InstancingTest, JobBlocksDrawInTheNextLateFrameWhatThePlainBlocksDrewBefore) {
  auto* plain = NewBatch<InstancingData>(1, true);
  auto* job = NewBatch<InstancingDataJob>(2, true);
  auto objects = MakeObjects(700);
  for (auto& o : objects) {
    o->rotation = engine::Quaternion::Euler(0, o->position.x, 0);
    o->scale = Vector3(1, 2, 3);
    // Both batches hold the same objects, so a difference between their matrices can come only
    // from timing or from the calculation.
    plain->AddObject(o.get());
    job->AddObject(o.get());
  }
  Step();
  // The plain batch draws its two blocks; the job batch nothing yet.
  ASSERT_EQ(DrawCounts(), std::vector<int>({500, 200}));
  // This copies the second block, objects 500 to 699, because the next Step replaces the recorded
  // draws.
  const std::vector<Matrix4x4> first = Graphics::InstancedDraws()[1].matrices;
  for (auto& o : objects) o->position += Vector3(0, 1, 0);
  Step();
  // Draws 0 and 1 belong to the plain batch, 2 and 3 to the job batch, which now shows its first
  // results.
  ASSERT_EQ(DrawCounts(), std::vector<int>({500, 200, 500, 200}));
  const auto& draws = Graphics::InstancedDraws();
  // The job batch draws (in PreDraw) the state the plain batch drew a frame before.
  for (int i = 0; i < 200; ++i) EXPECT_EQ(draws[3].matrices[static_cast<size_t>(i)], first[static_cast<size_t>(i)]) << i;
  // The plain one drew the moved objects.
  EXPECT_EQ(draws[1].matrices[0].GetPosition(), Vector3(500, 1, 0));
  // Both matrices belong to object 500. The job block still has y = 0, from before the move, while
  // the plain block has y = 1.
  EXPECT_EQ(draws[3].matrices[0].GetPosition(), Vector3(500, 0, 0));
}

TEST_F(InstancingTest, ManagerClearDisposesJobBlocksWithoutLeavingJobs) {
  auto* job = NewBatch<InstancingDataJob>(2, true);
  auto objects = MakeObjects(100);
  for (auto& o : objects) job->AddObject(o.get());
  Step();
  ASSERT_EQ(job->blocks().size(), 1u);
  // The job scheduled in this frame would be drawn in the next one, so Clear meets a block whose
  // job is still outstanding.
  EXPECT_TRUE(job->blocks()[0]->hasScheduledJob());
  InstancingManager::Instance()->Clear();
  EXPECT_EQ(InstancingManager::Instance()->batchCount(), 0);
  // Clear has to finish or drop that job along with the block; otherwise it would remain pending.
  EXPECT_EQ(engine::JobSystem::PendingCount(), 0u);
  IInstancingBatch* again = nullptr;
  // Key 2 is free again and may take another batch type. The second call finds the existing batch
  // and returns false.
  EXPECT_TRUE(InstancingManager::Instance()->GetBatch<InstancingBatch<InstancingData>>(2, again));
  EXPECT_FALSE(InstancingManager::Instance()->GetBatch<InstancingBatch<InstancingData>>(2, again));
}

}  // namespace
