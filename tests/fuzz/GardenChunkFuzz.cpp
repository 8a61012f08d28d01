// libFuzzer target: arbitrary bytes through the garden chunk reader (tests/garden/GardenFuzzChecks.h).
#include "tests/garden/GardenFuzzChecks.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  garden_fuzz::Quiet();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return garden_fuzz::CheckChunk(data, size); }
