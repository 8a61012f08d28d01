/*
 * Tracks which chunks surround a position and reports when that rectangle changes, so a caller can
 * tell when its visible chunks differ.
 */
#include "worldmap/core/MapRefreshArea.h"

#include <cmath>

namespace Lumora::GameFramework {
namespace {

// floor(value) as an int, or false when it has none (NaN, infinite, beyond 32 bits).
bool FloorToInt(float value, int32_t& out) {
  const float f = std::floor(value);
  // The negated test also rejects NaN, which fails both comparisons.
  if (!(f >= -2147483648.0f && f < 2147483648.0f)) return false;
  out = static_cast<int32_t>(f);
  return true;
}

}  // namespace

bool MapRefreshArea::Check(const engine::Vector3& pos, int32_t offset, int32_t width) {
  if (width <= 0) return false;
  const auto o = static_cast<float>(offset);
  const auto w = static_cast<float>(width);
  int32_t left, right, top, bottom;
  // At x 25 with offset 10 and width 10, left is floor(1.5) = 1 and right is floor(3.5) = 3.
  // Locals keep the stored bounds intact on failure.
  if (!FloorToInt((pos.x - o) / w, left) || !FloorToInt((pos.x + o) / w, right) ||
      !FloorToInt((pos.z - o) / w, top) || !FloorToInt((pos.z + o) / w, bottom)) {
    return false;
  }
  return Check(left, right, top, bottom);
}

bool MapRefreshArea::Check(int32_t left, int32_t right, int32_t top, int32_t bottom) {
  if (left == Left && right == Right && top == Top && bottom == Bottom) return false;
  Left = left;
  Right = right;
  Top = top;
  Bottom = bottom;
  return true;
}

}  // namespace Lumora::GameFramework
