// Replays the KBND header fuzzer's corpus as a plain test.
#define LLVMFuzzerTestOneInput KbndHeaderFuzzOneInput
#define LLVMFuzzerInitialize KbndHeaderFuzzInitialize
#include "fuzz/KbndHeaderFuzz.cpp"
#undef LLVMFuzzerTestOneInput
#undef LLVMFuzzerInitialize

#include <gtest/gtest.h>

#include "assets/FuzzReplay.h"
#include "common/ProcessReset.h"

TEST(KbndHeaderFuzzReplay, CorpusRunsClean) {
  KbndHeaderFuzzInitialize(nullptr, nullptr);
  const size_t inputs = fuzz_replay::Replay("KbndHeader", &KbndHeaderFuzzOneInput);
  testing_support::ResetClientProcess();
  engine::Logger::SetStderrEnabled(true);
  EXPECT_GE(inputs, 3u);
}
