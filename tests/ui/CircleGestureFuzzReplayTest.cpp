// Replays the circle judgement fuzzer's corpus as a plain test.
#define LLVMFuzzerTestOneInput CircleGestureFuzzOneInput
#include "fuzz/CircleGestureFuzz.cpp"
#undef LLVMFuzzerTestOneInput

#include <gtest/gtest.h>

#include "assets/FuzzReplay.h"

namespace {

TEST(CircleGestureFuzzReplay, CorpusRunsClean) {
  const size_t inputs = fuzz_replay::Replay("CircleGesture", &CircleGestureFuzzOneInput);
  EXPECT_GE(inputs, 10u);
}

}  // namespace
