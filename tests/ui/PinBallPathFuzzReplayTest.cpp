// Replays the pinball path fuzzer's corpus as a plain test.
#define LLVMFuzzerTestOneInput PinBallPathFuzzOneInput
#include "fuzz/PinBallPathFuzz.cpp"
#undef LLVMFuzzerTestOneInput

#include <gtest/gtest.h>

#include "assets/FuzzReplay.h"

namespace {

TEST(PinBallPathFuzzReplay, CorpusRunsClean) {
  const size_t inputs = fuzz_replay::Replay("PinBallPath", &PinBallPathFuzzOneInput);
  EXPECT_GE(inputs, 10u);
}

}  // namespace
