// Replays the pb decode fuzzer's corpus as a plain test.
#define LLVMFuzzerTestOneInput PbFuzzOneInput
#include "fuzz/PbFuzz.cpp"
#undef LLVMFuzzerTestOneInput

#include <gtest/gtest.h>

#include "assets/FuzzReplay.h"

namespace {

TEST(PbFuzzReplay, CorpusRunsClean) {
  const size_t inputs = fuzz_replay::Replay("Pb", &PbFuzzOneInput);
  EXPECT_GE(inputs, 10u);
}

}  // namespace
