// One placed item of a chunk.
#pragma once

#include <cstdint>

namespace Lumora::GameFramework {

struct MapItemData {
  uint8_t key = 0;  // 1-based index into the map's template codes
  uint8_t x = 0;    // the cell inside the chunk
  uint8_t z = 0;
  // Trees: hundredths of a cell; water: the tile extent; others: the
  // whole-cell offset from the item's origin.
  int8_t dx = 0;
  int8_t dz = 0;
  float scale = 1.0f;
  // The item scale at and above which the item is hidden; the largest float for never.
  float hideScale = 3.4028235e38f;

  MapItemData() = default;
  MapItemData(uint8_t key_, uint8_t x_, uint8_t z_, int8_t dx_, int8_t dz_, float scale_, float hideScale_)
      : key(key_), x(x_), z(z_), dx(dx_), dz(dz_), scale(scale_), hideScale(hideScale_) {}
};

}  // namespace Lumora::GameFramework
