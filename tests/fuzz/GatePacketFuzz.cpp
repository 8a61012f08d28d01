// libFuzzer target: arbitrary bytes cut into arbitrary chunks through the chat gate's packet
// reader (tools/ChatGatePackets.cpp), over the client's WebSocket receiver corpus.
#include <cstdio>
#include <cstdlib>

#include "tests/tools/GateFuzzChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string problem = testing_support::CheckGatePacketReader(data, size);
  if (!problem.empty()) {
    std::fprintf(stderr, "%s\n", problem.c_str());
    std::abort();
  }
  return 0;
}
