// Replays the manifest parser fuzzer's corpus as a plain test.
#define LLVMFuzzerTestOneInput VersionManifestFuzzOneInput
#include "fuzz/VersionManifestFuzz.cpp"
#undef LLVMFuzzerTestOneInput

#include <gtest/gtest.h>

#include "assets/FuzzReplay.h"

TEST(VersionManifestFuzzReplay, CorpusRunsClean) {
  const size_t inputs = fuzz_replay::Replay("VersionManifest", &VersionManifestFuzzOneInput);
  EXPECT_GE(inputs, 5u);
}
