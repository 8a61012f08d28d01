// Replays the device-list reader fuzzer's corpus as a plain test.
#define LLVMFuzzerTestOneInput DeviceListFuzzOneInput
// Both entry points get their own names before the source is pulled in.
#define LLVMFuzzerInitialize DeviceListFuzzInitialize
#include "fuzz/DeviceListFuzz.cpp"
#undef LLVMFuzzerInitialize
#undef LLVMFuzzerTestOneInput

#include <gtest/gtest.h>

#include "assets/FuzzReplay.h"
#include "common/ProcessReset.h"

TEST(DeviceListFuzzReplay, CorpusRunsClean) {
  DeviceListFuzzInitialize(nullptr, nullptr);
  const size_t inputs = fuzz_replay::Replay("DeviceList", &DeviceListFuzzOneInput);
  // A sparse corpus must not pass.
  EXPECT_GE(inputs, 10u);
  // This test has no fixture to clean up after it, so it resets the client state itself.
  testing_support::ResetClientProcess();
}
