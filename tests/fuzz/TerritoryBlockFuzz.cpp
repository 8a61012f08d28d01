// libFuzzer target: territory byte blocks with random field widths (tests/worldmap/territory/TerritoryBlockFuzzCheck.h).
#include "tests/fuzz/FuzzEngine.h"
#include "tests/worldmap/territory/TerritoryBlockFuzzCheck.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  territory_block_fuzz::Quiet();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_support::EnsureEngine("cobalt-territory-fuzz");
  return territory_block_fuzz::Check(data, size);
}
