// Replays the signature-switch fuzzer's corpus as a plain test.
#define LLVMFuzzerTestOneInput ManifestKeySwitchFuzzOneInput
#include "fuzz/ManifestKeySwitchFuzz.cpp"
#undef LLVMFuzzerTestOneInput

#include <gtest/gtest.h>

#include "assets/FuzzReplay.h"

TEST(ManifestKeySwitchFuzzReplay, CorpusRunsClean) {
  const size_t inputs = fuzz_replay::Replay("ManifestKeySwitch", &ManifestKeySwitchFuzzOneInput);
  EXPECT_GE(inputs, 4u);
}
