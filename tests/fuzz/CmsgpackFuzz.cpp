// libFuzzer target: arbitrary bytes through the scripts' cmsgpack reader.
#include <cstdio>
#include <cstdlib>

#include "tests/lua/CmsgpackFuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string problem = lua_testing::CheckCmsgpack(data, size);
  if (!problem.empty()) {
    std::fprintf(stderr, "%s\n", problem.c_str());
    std::abort();
  }
  return 0;
}
