// Replays the version-reply parser fuzzer's corpus as a plain test.
#define LLVMFuzzerTestOneInput HotFixConfigFuzzOneInput
// Both entry points are renamed just for the include, so the test can call them under names of
// their own.
#define LLVMFuzzerInitialize HotFixConfigFuzzInitialize
#include "fuzz/HotFixConfigFuzz.cpp"
#undef LLVMFuzzerInitialize
#undef LLVMFuzzerTestOneInput

#include <gtest/gtest.h>

#include "assets/FuzzReplay.h"
#include "common/ProcessReset.h"

TEST(HotFixConfigFuzzReplay, CorpusRunsClean) {
  HotFixConfigFuzzInitialize(nullptr, nullptr);
  const size_t inputs = fuzz_replay::Replay("HotFixConfig", &HotFixConfigFuzzOneInput);
  // A missing or emptied corpus must fail here instead of passing with nothing replayed.
  EXPECT_GE(inputs, 8u);
  testing_support::ResetClientProcess();
}
