// libFuzzer target: arbitrary JSON through the baked vertex-animation
// configuration reader and its index (tests/fx/gpuanim/BakedAnimConfigFuzzCheck.h).
#include "tests/fuzz/FuzzEngine.h"
#include "tests/fx/gpuanim/BakedAnimConfigFuzzCheck.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  gpuanim_fuzz::Quiet();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return gpuanim_fuzz::CheckBakedAnimConfig(data, size);
}
