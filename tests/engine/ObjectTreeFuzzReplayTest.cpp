// Replays the template and scene description fuzzer's corpus as a plain test.
#define LLVMFuzzerTestOneInput ObjectTreeFuzzOneInput
#include "fuzz/ObjectTreeFuzz.cpp"
#undef LLVMFuzzerTestOneInput

#include <gtest/gtest.h>

#include "assets/FuzzReplay.h"
#include "common/EngineFixture.h"

namespace {

class ObjectTreeFuzzReplay : public testing_support::EngineTest {};

TEST_F(ObjectTreeFuzzReplay, CorpusRunsClean) {
  const size_t inputs = fuzz_replay::Replay("ObjectTree", &ObjectTreeFuzzOneInput);
  EXPECT_GE(inputs, 5u);
}

}  // namespace
