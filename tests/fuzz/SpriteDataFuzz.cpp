// libFuzzer target: arbitrary JSON through the sprite-animation data readers
// and a sprite playing what they read (tests/fx/sprite/SpriteDataFuzzCheck.h).
#include "tests/fuzz/FuzzEngine.h"
#include "tests/fx/sprite/SpriteDataFuzzCheck.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  sprite_fuzz::Quiet();
  fuzz_support::EnsureEngine("cobalt-fuzz-spritedata");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return sprite_fuzz::CheckSpriteData(data, size);
}
