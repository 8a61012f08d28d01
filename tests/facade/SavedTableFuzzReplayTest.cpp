// Replays the saved-table fuzzer's corpus as a plain test.
#define LLVMFuzzerTestOneInput SavedTableFuzzOneInput
#include "fuzz/SavedTableFuzz.cpp"
#undef LLVMFuzzerTestOneInput

#include <gtest/gtest.h>

#include "assets/FuzzReplay.h"

namespace {

TEST(SavedTableFuzzReplay, CorpusRunsClean) {
  const size_t inputs = fuzz_replay::Replay("SavedTable", &SavedTableFuzzOneInput);
  EXPECT_GE(inputs, 6u);
}

}  // namespace
