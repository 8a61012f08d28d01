// Replays the sproto decode / unpack fuzzer's corpus as a plain test.
#define LLVMFuzzerTestOneInput SprotoFuzzOneInput
#include "fuzz/SprotoFuzz.cpp"
#undef LLVMFuzzerTestOneInput

#include <gtest/gtest.h>

#include "assets/FuzzReplay.h"

namespace {

TEST(SprotoFuzzReplay, CorpusRunsClean) {
  const size_t inputs = fuzz_replay::Replay("Sproto", &SprotoFuzzOneInput);
  EXPECT_GE(inputs, 10u);
}

}  // namespace
