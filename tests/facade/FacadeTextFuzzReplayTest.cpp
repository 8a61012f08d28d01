// Replays the facade text fuzzer's corpus as a plain test.
#define LLVMFuzzerTestOneInput FacadeTextFuzzOneInput
#include "fuzz/FacadeTextFuzz.cpp"
#undef LLVMFuzzerTestOneInput

#include <gtest/gtest.h>

#include "assets/FuzzReplay.h"

namespace {

TEST(FacadeTextFuzzReplay, CorpusRunsClean) {
  const size_t inputs = fuzz_replay::Replay("FacadeText", &FacadeTextFuzzOneInput);
  EXPECT_GE(inputs, 12u);
}

}  // namespace
