// IEEE 754 half precision: exact widening to float, round-to-nearest-even
// narrowing (overflow to infinity, NaN kept), and a texel of four halves as
// an RGBA-half texture stores it.
#pragma once

#include <cstdint>
#include <cstring>

namespace engine {

float HalfToFloat(uint16_t half);
uint16_t FloatToHalf(float value);

// Four halves: r, g, b, a (x, y, z, w).
struct Half4 {
  uint16_t x = 0;
  uint16_t y = 0;
  uint16_t z = 0;
  uint16_t w = 0;
};

// Texel index of raw RGBA-half bytes, read in place (no alignment assumed).
inline Half4 ReadHalf4(const uint8_t* raw, size_t index) {
  Half4 texel;
  std::memcpy(&texel, raw + index * sizeof(Half4), sizeof(Half4));
  return texel;
}

}  // namespace engine
