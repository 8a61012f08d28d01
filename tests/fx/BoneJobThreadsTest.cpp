// The bone job on the worker pool: many rigs of one texture, ticked through
// the updater with real workers, end where the direct path puts them.
#include <gtest/gtest.h>

#include <vector>

#include "fx/RigTestSupport.h"

namespace rig_testing {
namespace {

class BoneJobThreadsTest : public RigTest {
 protected:
  void SetUp() override {
    RigTest::SetUp();
    engine::JobSystem::SetInline(false);
    engine::JobSystem::SetWorkerCount(4);
  }
};

TEST_F(BoneJobThreadsTest, RigsOnTheWorkersMatchRigsWrittenDirectlyTickAfterTick) {
  AvatarRigConfig* config = MakeConfig(MakeTexture());
  std::vector<Built> job, direct;
  for (int i = 0; i < 24; ++i) {
    job.push_back(MakeRig(config, {"b0", "b1", "b2"}, {}, true));
    direct.push_back(MakeRig(config, {"b0", "b1", "b2"}, {}, false));
  }
  for (int i = 0; i < 24; ++i) {
    const float ratio = static_cast<float>(i % 8) / 8.0f;
    job[static_cast<size_t>(i)].rig->Play("loop", ratio);
    direct[static_cast<size_t>(i)].rig->Play("loop", ratio);
  }
  for (int tick = 0; tick < 10; ++tick) {
    AvatarRigUpdater::Instance().Update(0.0333f);
    // Half of the ticks land at the frame's sync point, half by hand.
    if (tick % 2) {
      Step();
    } else {
      AvatarRigUpdater::Instance().CompleteAll();
    }
    for (size_t i = 0; i < job.size(); ++i) {
      for (size_t b = 0; b < 3; ++b) {
        const Transform* a = job[i].bones[b];
        const Transform* d = direct[i].bones[b];
        ASSERT_LT((a->LocalPosition() - d->LocalPosition()).Magnitude(), 1e-4f) << i << " " << b;
        ASSERT_LT(Quaternion::Angle(a->LocalRotation(), d->LocalRotation()), 0.05f) << i << " " << b;
      }
    }
  }
}

}  // namespace
}  // namespace rig_testing
