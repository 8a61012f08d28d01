// Replays the configuration-asset reader fuzzer's corpus as a plain test.
#define LLVMFuzzerTestOneInput ConfigAssetFuzzOneInput
#define LLVMFuzzerInitialize ConfigAssetFuzzInitialize
#include "fuzz/ConfigAssetFuzz.cpp"
#undef LLVMFuzzerInitialize
#undef LLVMFuzzerTestOneInput

#include <gtest/gtest.h>

#include "assets/FuzzReplay.h"

TEST(ConfigAssetFuzzReplay, CorpusRunsClean) {
  const size_t inputs = fuzz_replay::Replay("ConfigAsset", &ConfigAssetFuzzOneInput);
  EXPECT_GE(inputs, 8u);
}
