// libFuzzer target: arbitrary bytes through the map setting reader (tests/worldmap/MapFuzzChecks.h).
#include "tests/worldmap/MapFuzzChecks.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  map_fuzz::Quiet();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return map_fuzz::CheckSetting(data, size); }
