// libFuzzer target: the chat queries' answer decoders fed any MessagePack map.
#include <cstdio>
#include <cstdlib>

#include "tests/net/ChatFuzzChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string problem = com::tdnn::testing::CheckAnswerDecoders(data, size);
  if (!problem.empty()) {
    std::fprintf(stderr, "%s\n", problem.c_str());
    std::abort();
  }
  return 0;
}
