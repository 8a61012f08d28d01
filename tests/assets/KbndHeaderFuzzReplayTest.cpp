// Replays the KBND header fuzzer's corpus as a plain test.
#define LLVMFuzzerTestOneInput KbndHeaderFuzzOneInput
#define LLVMFuzzerInitialize KbndHeaderFuzzInitialize
#include "fuzz/KbndHeaderFuzz.cpp"
#undef LLVMFuzzerTestOneInput
#undef LLVMFuzzerInitialize

#include <gtest/gtest.h>

#include "assets/FuzzReplay.h"

TEST(KbndHeaderFuzzReplay, CorpusRunsClean) {
  KbndHeaderFuzzInitialize(nullptr, nullptr);
  const size_t inputs = fuzz_replay::Replay("KbndHeader", &KbndHeaderFuzzOneInput);
  Lumora::GameFramework::Security::KyrSecure::Reset();
  engine::Logger::SetStderrEnabled(true);
  engine::Logger::SetFilter(engine::LogType::Log);
  Lumora::GameFramework::Debuger::LogLevel = Lumora::GameFramework::Debuger::Level::LOG;
  EXPECT_GE(inputs, 3u);
}
