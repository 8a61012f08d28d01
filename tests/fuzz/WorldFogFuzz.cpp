// libFuzzer target: fog-building byte lists and fog tables (tests/worldmap/world/WorldFogFuzzCheck.h).
#include "tests/worldmap/world/WorldFogFuzzCheck.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  world_fog_fuzz::Quiet();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return world_fog_fuzz::Check(data, size); }
