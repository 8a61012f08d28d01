// Replays the map-file fuzzers' corpora as plain tests.
#include <gtest/gtest.h>

#include "assets/FuzzReplay.h"
#include "common/ProcessReset.h"
#include "worldmap/MapFuzzChecks.h"

namespace {

// A broken invariant traps inside a check and ends the process, so the expectations here only test
// that Replay returns at least 3.
TEST(MapFuzzReplay, CorporaRunClean) {
  testing_support::ResetClientProcess();
  map_fuzz::Quiet();
  EXPECT_GE(fuzz_replay::Replay("MapSetting", &map_fuzz::CheckSetting), 3u);
  EXPECT_GE(fuzz_replay::Replay("MapMask", &map_fuzz::CheckMask), 3u);
  EXPECT_GE(fuzz_replay::Replay("MapItem", &map_fuzz::CheckItem), 3u);
  EXPECT_GE(fuzz_replay::Replay("MapTerrainChunk", &map_fuzz::CheckTerrainChunk), 3u);
  testing_support::ResetClientProcess();
  // Undoes Quiet's stderr switch for tests that run later in this process.
  engine::Logger::SetStderrEnabled(true);
}

}  // namespace
