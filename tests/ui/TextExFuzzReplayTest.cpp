// Replays the text control fuzzer's corpus as a plain test.
#define LLVMFuzzerTestOneInput TextExFuzzOneInput
#include "fuzz/TextExFuzz.cpp"
#undef LLVMFuzzerTestOneInput

#include <gtest/gtest.h>

#include "assets/FuzzReplay.h"
#include "core/CoreFixture.h"

namespace {

class TextExFuzzReplay : public testing_support::CoreTest {};

TEST_F(TextExFuzzReplay, CorpusRunsClean) {
  const size_t inputs = fuzz_replay::Replay("TextEx", &TextExFuzzOneInput);
  EXPECT_GE(inputs, 10u);
  EXPECT_EQ(TextEx::EliminateEmj(std::string("keep")), "keep");
}

}  // namespace
