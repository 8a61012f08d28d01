// Per-pixel helpers on native pixel arrays that must not allocate: clearing
// 24- and 32-bit arrays and writing channel masks. Color24 is the 3-byte pixel.
#pragma once

#include <cstdint>
#include <span>

#include "engine/Color.h"

namespace Lumora::GameFramework {

struct Color24 {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;

  static constexpr Color24 zero() { return {}; }
  friend constexpr bool operator==(const Color24&, const Color24&) = default;
};
static_assert(sizeof(Color24) == 3, "Color24 is packed as three bytes");
static_assert(sizeof(engine::Color32) == 4, "Color32 is packed as four bytes");

class ColorExtension {
 public:
  // Zero-fills the whole block at once.
  static void ResetValue(std::span<Color24> data);
  static void ResetValue(std::span<engine::Color32> data);
  // For the first min(data, vals) elements: each channel is 0 when its bit of the
  // value is set (red bit 0, green bit 1, blue bit 2, alpha bit 3), else 255. The
  // elements past vals are left alone.
  static void FillChannelByType(std::span<engine::Color32> data, std::span<const uint8_t> vals);
};

}  // namespace Lumora::GameFramework
