// libFuzzer target: arbitrary bytes through the audio converter's WAV image reader.
#include <cstdio>
#include <cstdlib>

#include "tests/net/TransportFuzzChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string problem = com::tdnn::testing::CheckWavImage(data, size);
  if (!problem.empty()) {
    std::fprintf(stderr, "%s\n", problem.c_str());
    std::abort();
  }
  return 0;
}
