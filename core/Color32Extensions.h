// Linear-to-gamma conversion of one 8-bit channel through a table built on
// first use, for per-pixel code that must not allocate.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace Lumora::GameFramework {

class Color32Extensions {
 public:
  // The sRGB curve of self / 255, times 255, truncated.
  static uint8_t LinearToGamma(uint8_t self) { return Lut()[self]; }

 private:
  static const std::array<uint8_t, 256>& Lut();
};

}  // namespace Lumora::GameFramework
