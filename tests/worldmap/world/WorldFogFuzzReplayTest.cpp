// Replays the world fog fuzzer's corpus as a plain test.
#include <gtest/gtest.h>

#include "assets/FuzzReplay.h"
#include "common/ProcessReset.h"
#include "worldmap/world/WorldFogFuzzCheck.h"

namespace {

TEST(WorldFogFuzzReplay, CorpusRunsClean) {
  testing_support::ResetClientProcess();
  world_fog_fuzz::Quiet();
  EXPECT_GE(fuzz_replay::Replay("WorldFog", &world_fog_fuzz::Check), 4u);
  testing_support::ResetClientProcess();
  engine::Logger::SetStderrEnabled(true);
}

}  // namespace
