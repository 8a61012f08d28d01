// Replays the garden readers' fuzz corpora as plain tests.
#include <gtest/gtest.h>

#include "assets/FuzzReplay.h"
#include "core/CoreFixture.h"
#include "engine/Log.h"
#include "garden/GardenFuzzChecks.h"

namespace {

class GardenFuzzReplay : public testing_support::CoreTest {};

TEST_F(GardenFuzzReplay, CorporaRunClean) {
  garden_fuzz::Quiet();
  // The lower bounds make a missing or shrunken corpus fail here, where a replay of no inputs
  // would otherwise pass.
  EXPECT_GE(fuzz_replay::Replay("GardenItem", &garden_fuzz::CheckItem), 5u);
  EXPECT_GE(fuzz_replay::Replay("GardenChunk", &garden_fuzz::CheckChunk), 4u);
  // Quiet switched this off for the whole process.
  engine::Logger::SetStderrEnabled(true);
}

}  // namespace
