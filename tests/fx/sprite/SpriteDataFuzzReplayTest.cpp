// Replays the sprite-data fuzzer's corpus as a plain test.
#include <gtest/gtest.h>

#include "assets/FuzzReplay.h"
#include "core/CoreFixture.h"
#include "engine/Log.h"
#include "fx/sprite/SpriteDataFuzzCheck.h"

namespace {

class SpriteDataFuzzReplay : public testing_support::CoreTest {};

TEST_F(SpriteDataFuzzReplay, CorpusRunsClean) {
  sprite_fuzz::Quiet();
  EXPECT_GE(fuzz_replay::Replay("SpriteData", &sprite_fuzz::CheckSpriteData), 4u);
  engine::Logger::SetStderrEnabled(true);
}

}  // namespace
