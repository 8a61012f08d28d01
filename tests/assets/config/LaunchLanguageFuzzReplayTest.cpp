// Replays the launch-string reader fuzzer's corpus as a plain test.
#define LLVMFuzzerTestOneInput LaunchLanguageFuzzOneInput
#define LLVMFuzzerInitialize LaunchLanguageFuzzInitialize
#include "fuzz/LaunchLanguageFuzz.cpp"
#undef LLVMFuzzerInitialize
#undef LLVMFuzzerTestOneInput

#include <gtest/gtest.h>

#include "assets/FuzzReplay.h"
#include "common/ProcessReset.h"

TEST(LaunchLanguageFuzzReplay, CorpusRunsClean) {
  const size_t inputs = fuzz_replay::Replay("LaunchLanguage", &LaunchLanguageFuzzOneInput);
  EXPECT_GE(inputs, 2u);
  testing_support::ResetClientProcess();
}
