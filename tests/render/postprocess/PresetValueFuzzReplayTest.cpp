// Replays the preset value fuzzer's corpus as a plain test.
#define LLVMFuzzerTestOneInput PresetValueFuzzOneInput
// Renaming both entry points before the source is included lets this test call them as ordinary
// functions.
#define LLVMFuzzerInitialize PresetValueFuzzInitialize
#include "fuzz/PresetValueFuzz.cpp"
#undef LLVMFuzzerInitialize
#undef LLVMFuzzerTestOneInput

#include "assets/FuzzReplay.h"
#include "core/CoreFixture.h"

namespace {

class PresetValueFuzzReplay : public testing_support::CoreTest {};

TEST_F(PresetValueFuzzReplay, CorpusRunsClean) {
  PresetValueFuzzInitialize(nullptr, nullptr);
  const size_t inputs = fuzz_replay::Replay("PresetValue", &PresetValueFuzzOneInput);
  // The floor makes a nearly empty corpus fail instead of passing with little replayed.
  EXPECT_GE(inputs, 10u);
}

}  // namespace
