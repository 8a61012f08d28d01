// The rig updater and the bone groups: registration, shared groups and their
// slots, the pool, a lost configuration, the global switch, the tick's dt
// and the job's writes by late update.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ExTimer.h"
#include "engine/Object.h"
#include "fx/RigTestSupport.h"

namespace rig_testing {
namespace {

using Lumora::GameFramework::AvatarRigBoneGroup;
using Lumora::GameFramework::ExTimer;
using Lumora::GameFramework::ICoTimer;

class AvatarRigUpdaterTest : public RigTest {
 protected:
  AvatarRigUpdater& Updater() { return AvatarRigUpdater::Instance(); }
};

TEST_F(AvatarRigUpdaterTest, EnablingTwiceAddsOnceAndRemovingAnAbsentTargetChangesNothing) {
  Built built = MakeRig(MakeConfig(MakeTexture()));
  EXPECT_EQ(Updater().TargetCount(), 1);
  Updater().AddTarget(built.rig);
  EXPECT_EQ(Updater().TargetCount(), 1);
  EXPECT_EQ(Updater().FindGroup(built.rig->Config->texture.Get())->SlotCount(), 3);

  Built other = MakeRig(MakeConfig(MakeTexture()));
  other.rig->SetEnabled(false);
  Updater().RemoveTarget(other.rig);
  EXPECT_EQ(Updater().TargetCount(), 1);
  EXPECT_TRUE(Updater().HasTarget(built.rig));
}

TEST_F(AvatarRigUpdaterTest, RigsOfOneTextureShareAGroupAndTheSecondKeepsItsBonesWhenTheFirstLeaves) {
  AvatarRigConfig* config = MakeConfig(MakeTexture());
  Built first = MakeRig(config);
  Built second = MakeRig(config, {"b2", "", "b1", "b0"});
  AvatarRigBoneGroup* group = Updater().FindGroup(config->texture.Get());
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(Updater().GroupCount(), 1);
  EXPECT_EQ(group->Count(), 2);
  // The empty entry takes no slot: 3 + 3 slots, ids 1 to 6.
  EXPECT_EQ(group->SlotCount(), 6);
  EXPECT_EQ(group->LastId(), 6);
  EXPECT_EQ(group->Info(second.rig)->ids, (std::vector<int>{4, 0, 5, 6}));
  EXPECT_EQ(group->Capacity(), 7);  // 3, then 3 * 2 + 1

  first.rig->Play("walk", 0.0f);
  second.rig->Play("walk", 0.5f);
  Tick(0.0f);
  ExpectPose(first.bones[1], PoseAt(1, 0));
  ExpectPose(second.bones[0], PoseAt(2, 2));

  first.rig->SetEnabled(false);
  EXPECT_EQ(group->SlotCount(), 3);
  EXPECT_EQ(group->Count(), 1);
  // The moved slots still hold the second rig's bones, with their ids.
  const AvatarRigBoneGroup::AvatarInfo* info = group->Info(second.rig);
  for (size_t i : {0u, 2u, 3u}) {
    EXPECT_EQ(group->SlotTransform(info->indexes[i]), second.bones[i]) << i;
    EXPECT_EQ(group->Ids()[static_cast<size_t>(info->indexes[i])], info->ids[i]) << i;
  }
  second.rig->SetCurrentRatio(1.0f);  // held at the last frame: row 4
  Tick(0.0f);
  ExpectPose(second.bones[0], PoseAt(2, 4));
  ExpectPose(second.bones[2], PoseAt(1, 4));
  ExpectPose(second.bones[3], PoseAt(0, 4));

  // Ids are never reused.
  first.rig->SetEnabled(true);
  EXPECT_EQ(group->LastId(), 9);
}

TEST_F(AvatarRigUpdaterTest, TheLastRigOfATextureReturnsItsGroupToThePool) {
  AvatarRigConfig* config = MakeConfig(MakeTexture());
  Built built = MakeRig(config);
  const AvatarRigBoneGroup* group = Updater().FindGroup(config->texture.Get());
  built.rig->SetEnabled(false);
  EXPECT_EQ(Updater().GroupCount(), 0);
  EXPECT_EQ(Updater().FindGroup(config->texture.Get()), nullptr);

  Built later = MakeRig(config, {"b0"});
  AvatarRigBoneGroup* fresh = Updater().FindGroup(config->texture.Get());
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh, group);  // the pooled one, initialised again
  EXPECT_EQ(fresh->Count(), 1);
  EXPECT_EQ(fresh->SlotCount(), 1);
  EXPECT_EQ(fresh->LastId(), 4);  // its counter kept counting
}

TEST_F(AvatarRigUpdaterTest, ARigWhoseConfigurationWasDestroyedLeavesItsGroupAndTheOthersKeepTheirBones) {
  Texture2D* texture = MakeTexture();
  AvatarRigConfig* lost = MakeConfig(texture);
  AvatarRigConfig* kept = MakeConfig(texture);
  Built gone = MakeRig(lost);
  Built stays = MakeRig(kept);
  AvatarRigBoneGroup* group = Updater().FindGroup(texture);
  ASSERT_EQ(group->SlotCount(), 6);

  engine::Object::DestroyImmediate(lost);
  gone.rig->SetEnabled(false);
  EXPECT_TRUE(m_log.Contains("GPU骨骼动画配置丢失: Avatar"));
  EXPECT_FALSE(Updater().HasTarget(gone.rig));
  EXPECT_EQ(group->Count(), 1);
  EXPECT_EQ(group->SlotCount(), 3);

  stays.rig->Play("walk", 0.5f);
  gone.bones[0]->SetLocalPosition({5, 5, 5});
  Tick(0.0f);
  for (int b = 0; b < 3; ++b) ExpectPose(stays.bones[static_cast<size_t>(b)], PoseAt(b, 2));
  EXPECT_EQ(gone.bones[0]->LocalPosition(), Vector3(5, 5, 5));
}

TEST_F(AvatarRigUpdaterTest, WithTheGlobalSwitchOffARigWritesItsBonesDirectlyInEveryTick) {
  AvatarRigUpdater::GlobalEnableJobSystem = false;
  AvatarRigConfig* config = MakeConfig(MakeTexture());
  Built built = MakeRig(config);
  AvatarRigUpdater::GlobalEnableJobSystem = true;
  EXPECT_FALSE(built.rig->UseJobSystem());
  EXPECT_EQ(Updater().GroupCount(), 0);
  built.rig->Play("walk", 0.0f);
  built.bones[0]->SetLocalPosition({5, 5, 5});
  Updater().Update(1.0f);  // t = 0.5: row 2, written at once
  ExpectPose(built.bones[0], PoseAt(0, 2));
  // A rig created later takes the switch as it is then.
  Built later = MakeRig(config);
  EXPECT_TRUE(later.rig->UseJobSystem());
}

// A node on the same timer list with a shorter period: passes come every frame.
struct FastTimer : ICoTimer {
  float CoTime() const override { return 1.0f / 60.0f; }
  void OnCoTimer(float) override { ++fired; }
  int fired = 0;
};

TEST_F(AvatarRigUpdaterTest, AShorterPeriodTimerOnTheListLeavesRigsAtRealSpeed) {
  FastTimer fast;
  ExTimer::Add(&fast);
  Built built = MakeRig(MakeConfig(MakeTexture()), {"b0"});
  built.rig->Play("walk", 0.0f);
  Step(60, 1.0f / 60.0f);
  EXPECT_GT(fast.fired, 50);
  // One second of frames is about one second of clip, not half of it.
  EXPECT_NEAR(built.rig->currentTime(), 1.0f, 0.05f);
  ExTimer::Remove(&fast, true);
}

// Reads a bone in late update.
class LateProbe : public engine::Behaviour {
 public:
  engine::Ref<Transform> bone;
  std::vector<Vector3> seen;

 protected:
  void LateUpdate() override {
    if (Transform* t = bone.Get()) seen.push_back(t->LocalPosition());
  }
};

TEST_F(AvatarRigUpdaterTest, AJobNobodyCompletedHasWrittenItsBonesByLateUpdate) {
  engine::JobSystem::SetInline(false);
  Built built = MakeRig(MakeConfig(MakeTexture()), {"b0", "b1"}, "walk");
  built.bones[1]->SetLocalPosition({5, 5, 5});
  auto* probe = GameObject::Create("Probe")->AddComponent<LateProbe>();
  probe->bone = built.bones[1];
  // The first frame's pass ticks the updater (the first tick takes the pass's dt).
  Step(2, 1.0f / 30.0f);
  ASSERT_FALSE(probe->seen.empty());
  EXPECT_NE(probe->seen.back(), Vector3(5, 5, 5));
  EXPECT_EQ(engine::JobSystem::PendingCount(), 0u);
  EXPECT_NEAR(probe->seen.back().x, PoseAt(1, 0).position.x, 0.01f);
}

}  // namespace
}  // namespace rig_testing
