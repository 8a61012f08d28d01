// libFuzzer target: arbitrary bytes in chunks through the TCP transport's packet reader,
// checked against the WebSocket reader on the same bytes.
#include <cstdio>
#include <cstdlib>

#include "tests/net/TransportFuzzChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string problem = com::tdnn::testing::CheckTcpReceiver(data, size);
  if (!problem.empty()) {
    std::fprintf(stderr, "%s\n", problem.c_str());
    std::abort();
  }
  return 0;
}
