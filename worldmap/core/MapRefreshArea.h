// The rectangle of visible chunks, in chunk coordinates, bounds inclusive.
// It starts empty and unlike every real one, so the first Check reports a change.
#pragma once

#include <cstdint>

#include "engine/Vector.h"

namespace Lumora::GameFramework {

struct MapRefreshArea {
  int32_t Left = 65535;
  int32_t Right = -65535;
  int32_t Top = 65535;  // the smaller z bound
  int32_t Bottom = -65535;

  // The chunks within offset cells of pos, with chunks width cells wide
  // (floor in float). A width of 0 or less, or bounds beyond 32 bits, report
  // no change and keep the rectangle.
  bool Check(const engine::Vector3& pos, int32_t offset, int32_t width);
  // False when all four equal the stored bounds; otherwise stores them.
  bool Check(int32_t left, int32_t right, int32_t top, int32_t bottom);
  bool Inside(int32_t x, int32_t z) const { return Left <= x && x <= Right && Top <= z && z <= Bottom; }
};

}  // namespace Lumora::GameFramework
