// Replays the baked vertex-animation configuration fuzzer's corpus as a plain test.
#include <gtest/gtest.h>

#include "assets/FuzzReplay.h"
#include "fx/gpuanim/BakedAnimConfigFuzzCheck.h"

namespace {

TEST(BakedAnimConfigFuzzReplay, CorpusRunsClean) {
  EXPECT_GE(fuzz_replay::Replay("BakedAnimConfig", &gpuanim_fuzz::CheckBakedAnimConfig), 4u);
}

}  // namespace
