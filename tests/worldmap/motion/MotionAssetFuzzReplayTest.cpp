// Replays the curve and rounded-path asset fuzzer's corpus as a plain test.
#include <gtest/gtest.h>

#include "assets/FuzzReplay.h"
#include "core/CoreFixture.h"
#include "engine/Log.h"
#include "worldmap/motion/MotionAssetFuzzCheck.h"

namespace {

class MotionAssetFuzzReplay : public testing_support::CoreTest {};

TEST_F(MotionAssetFuzzReplay, CorpusRunsClean) {
  motion_fuzz::Quiet();
  EXPECT_GE(fuzz_replay::Replay("MotionAsset", &motion_fuzz::CheckMotionAssets), 4u);
  engine::Logger::SetStderrEnabled(true);
}

}  // namespace
