// libFuzzer target: arbitrary bytes cut into arbitrary chunks through the WebSocket
// connection's packet receiver.
#include <cstdio>
#include <cstdlib>

#include "tests/net/FuzzChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string problem = com::tdnn::testing::CheckWebSocketReceiver(data, size);
  if (!problem.empty()) {
    std::fprintf(stderr, "%s\n", problem.c_str());
    std::abort();
  }
  return 0;
}
