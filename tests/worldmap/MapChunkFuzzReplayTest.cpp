// Replays the chunk-building fuzzer's corpus, and the terrain reader's, as plain tests.
#include <gtest/gtest.h>

#include "assets/FuzzReplay.h"
#include "core/CoreFixture.h"
#include "engine/Log.h"
#include "worldmap/MapChunkFuzzCheck.h"
#include "worldmap/MapFuzzChecks.h"

namespace {

class MapChunkFuzzReplay : public testing_support::CoreTest {};

TEST_F(MapChunkFuzzReplay, CorporaRunClean) {
  map_fuzz::Quiet();
  EXPECT_GE(fuzz_replay::Replay("MapChunkBuild", &map_fuzz::CheckChunkBuild), 4u);
  EXPECT_GE(fuzz_replay::Replay("MapTerrainChunk", &map_fuzz::CheckChunkBuild), 4u);
  engine::Logger::SetStderrEnabled(true);
}

}  // namespace
