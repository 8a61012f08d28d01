// Replays the territory block fuzzer's corpus as a plain test.
#include <gtest/gtest.h>

#include "assets/FuzzReplay.h"
#include "common/EngineFixture.h"
#include "worldmap/territory/TerritoryBlockFuzzCheck.h"

namespace {

class TerritoryBlockFuzzReplay : public testing_support::EngineTest {};

TEST_F(TerritoryBlockFuzzReplay, CorpusRunsClean) {
  territory_block_fuzz::Quiet();
  EXPECT_GE(fuzz_replay::Replay("TerritoryBlock", &territory_block_fuzz::Check), 4u);
  engine::Logger::SetStderrEnabled(true);
}

}  // namespace
