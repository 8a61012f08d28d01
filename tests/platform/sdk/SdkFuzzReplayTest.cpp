// Replays the SDK fuzzers' corpora as plain tests.
#define LLVMFuzzerTestOneInput QbErrorFuzzOneInput
// Both fuzzers define the same two entry points, so each is renamed while its source is included;
// otherwise they would clash in this one file.
#define LLVMFuzzerInitialize QbErrorFuzzInitialize
#include "fuzz/QbErrorFuzz.cpp"
#undef LLVMFuzzerInitialize
#undef LLVMFuzzerTestOneInput

#define LLVMFuzzerTestOneInput SdkCallbackFuzzOneInput
#define LLVMFuzzerInitialize SdkCallbackFuzzInitialize
#include "fuzz/SdkCallbackFuzz.cpp"
#undef LLVMFuzzerInitialize
#undef LLVMFuzzerTestOneInput

#include <gtest/gtest.h>

#include "assets/FuzzReplay.h"
#include "common/ProcessReset.h"

TEST(QbErrorFuzzReplay, CorpusRunsClean) {
  // Kept because the fuzzer's set-up may change the log filter, which later tests share.
  const engine::LogType filter = engine::Logger::Filter();
  QbErrorFuzzInitialize(nullptr, nullptr);
  EXPECT_GE(fuzz_replay::Replay("QbError", &QbErrorFuzzOneInput), 10u);
  engine::Logger::SetFilter(filter);
  testing_support::ResetClientProcess();
}

TEST(SdkCallbackFuzzReplay, CorpusRunsClean) {
  const engine::LogType filter = engine::Logger::Filter();
  SdkCallbackFuzzInitialize(nullptr, nullptr);
  // The lower bound makes a missing or emptied corpus fail instead of passing with nothing
  // replayed.
  EXPECT_GE(fuzz_replay::Replay("SdkCallback", &SdkCallbackFuzzOneInput), 11u);
  engine::Logger::SetFilter(filter);
  testing_support::ResetClientProcess();
}
