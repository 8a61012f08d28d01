// libFuzzer target: arbitrary bytes through the MessagePack reader.
#include <cstdio>
#include <cstdlib>

#include "tests/net/FuzzChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string problem = com::tdnn::testing::CheckMsgUnpacker(data, size);
  if (!problem.empty()) {
    std::fprintf(stderr, "%s\n", problem.c_str());
    std::abort();
  }
  return 0;
}
