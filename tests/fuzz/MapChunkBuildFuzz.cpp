// libFuzzer target: arbitrary blocks through a map item chunk's build (tests/worldmap/MapChunkFuzzCheck.h).
#include "tests/fuzz/FuzzEngine.h"
#include "tests/worldmap/MapChunkFuzzCheck.h"
#include "tests/worldmap/MapFuzzChecks.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  map_fuzz::Quiet();
  fuzz_support::EnsureEngine("cobalt-fuzz-mapchunkbuild");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return map_fuzz::CheckChunkBuild(data, size); }
