// Replays the bundle container fuzzer's corpus as a plain test.
#define LLVMFuzzerTestOneInput AssetBundleFuzzOneInput
#include "fuzz/AssetBundleFuzz.cpp"
#undef LLVMFuzzerTestOneInput

#include <gtest/gtest.h>

#include "assets/FuzzReplay.h"

TEST(AssetBundleFuzzReplay, CorpusRunsClean) {
  const size_t inputs = fuzz_replay::Replay("AssetBundle", &AssetBundleFuzzOneInput);
  EXPECT_GE(inputs, 3u);
}
