// The job system: a transform job's writes land at Complete or at the
// frame's sync point, never earlier; destroyed transforms are skipped; the
// inline mode and the worker pool give the same result.
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "common/EngineFixture.h"
#include "engine/GameObject.h"
#include "engine/JobSystem.h"
#include "engine/Transform.h"

namespace {

using engine::JobSystem;
using engine::Transform;
using engine::TransformAccess;
using engine::TransformAccessArray;
using engine::Vector3;

class JobSystemTest : public testing_support::EngineTest {
 protected:
  void TearDown() override {
    JobSystem::SetInline(false);
    EngineTest::TearDown();
  }
  std::vector<Transform*> MakeTransforms(int n, TransformAccessArray& array) {
    std::vector<Transform*> out;
    for (int i = 0; i < n; ++i) {
      out.push_back(engine::GameObject::Create("T")->transform());
      array.Add(out.back());
    }
    return out;
  }
  static void Shift(int index, TransformAccess& t) {
    t.SetLocalPosition(t.localPosition + Vector3(static_cast<float>(index), 1.0f, 0.0f));
  }
};

TEST_F(JobSystemTest, WritesLandAtCompleteOnTheWorkersAndInline) {
  for (bool runInline : {false, true}) {
    JobSystem::SetInline(runInline);
    TransformAccessArray array(3);
    auto transforms = MakeTransforms(200, array);
    transforms[7]->SetLocalPosition({0, 10, 0});
    engine::JobHandle handle = JobSystem::Schedule(array, &Shift, 16);
    EXPECT_EQ(transforms[3]->LocalPosition(), Vector3::Zero()) << runInline;
    handle.Complete();
    EXPECT_TRUE(handle.IsCompleted());
    for (int i = 0; i < 200; ++i) {
      const float y = i == 7 ? 11.0f : 1.0f;
      ASSERT_EQ(transforms[static_cast<size_t>(i)]->LocalPosition(), Vector3(static_cast<float>(i), y, 0)) << i;
    }
    handle.Complete();  // a second time changes nothing
    EXPECT_EQ(transforms[0]->LocalPosition(), Vector3(0, 1, 0));
    EXPECT_EQ(JobSystem::PendingCount(), 0u);
  }
}

TEST_F(JobSystemTest, TheSyncPointCompletesWhatNobodyCompletedBeforeLateUpdate) {
  TransformAccessArray array;
  auto transforms = MakeTransforms(64, array);
  JobSystem::Schedule(array, &Shift, 8);
  EXPECT_EQ(JobSystem::PendingCount(), 1u);
  Step();
  EXPECT_EQ(JobSystem::PendingCount(), 0u);
  EXPECT_EQ(transforms[63]->LocalPosition(), Vector3(63, 1, 0));
}

TEST_F(JobSystemTest, ATransformDestroyedWhileTheJobRunsIsSkippedAndSwapBackRemovalMovesTheLast) {
  TransformAccessArray array;
  auto transforms = MakeTransforms(4, array);
  array.RemoveAtSwapBack(1);
  EXPECT_EQ(array.length(), 3);
  EXPECT_EQ(array[1], transforms[3]);
  engine::JobHandle handle = JobSystem::Schedule(array, &Shift);
  engine::Object::DestroyImmediate(transforms[3]->gameObject());
  handle.Complete();
  EXPECT_EQ(transforms[2]->LocalPosition(), Vector3(2, 1, 0));
  EXPECT_EQ(transforms[1]->LocalPosition(), Vector3::Zero());
}

TEST_F(JobSystemTest, ManyJobsFromTheMainThreadRunOnTheWorkersWithoutSharing) {
  JobSystem::SetWorkerCount(4);
  std::atomic<int> calls{0};
  TransformAccessArray array;
  auto transforms = MakeTransforms(500, array);
  std::vector<engine::JobHandle> handles;
  for (int j = 0; j < 6; ++j) {
    handles.push_back(JobSystem::Schedule(array, [&calls](int i, TransformAccess& t) {
      calls.fetch_add(1, std::memory_order_relaxed);
      t.SetLocalScale({static_cast<float>(i), 1, 1});
    }, 32));
  }
  for (auto& h : handles) h.Complete();
  EXPECT_EQ(calls.load(), 3000);
  EXPECT_EQ(transforms[499]->LocalScale(), Vector3(499, 1, 1));
}

}  // namespace
