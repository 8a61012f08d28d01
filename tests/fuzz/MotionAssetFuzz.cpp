// libFuzzer target: arbitrary JSON through the curve and rounded-path asset
// readers (tests/worldmap/motion/MotionAssetFuzzCheck.h).
#include "tests/fuzz/FuzzEngine.h"
#include "tests/worldmap/motion/MotionAssetFuzzCheck.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  motion_fuzz::Quiet();
  fuzz_support::EnsureEngine("cobalt-fuzz-motionasset");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return motion_fuzz::CheckMotionAssets(data, size);
}
