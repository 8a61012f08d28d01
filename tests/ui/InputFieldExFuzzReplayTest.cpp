// Replays the extended input field fuzzer's corpus as a plain test.
#define LLVMFuzzerTestOneInput InputFieldExFuzzOneInput
#include "fuzz/InputFieldExFuzz.cpp"
#undef LLVMFuzzerTestOneInput

#include <gtest/gtest.h>

#include "assets/FuzzReplay.h"
#include "core/CoreFixture.h"

namespace {

class InputFieldExFuzzReplay : public testing_support::CoreTest {};

TEST_F(InputFieldExFuzzReplay, CorpusRunsClean) {
  const size_t inputs = fuzz_replay::Replay("InputFieldEx", &InputFieldExFuzzOneInput);
  EXPECT_GE(inputs, 10u);
}

}  // namespace
