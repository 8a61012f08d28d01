// One placed item or tree of a garden chunk, as the "terrain" file holds it
// (6 bytes).
#pragma once

#include <cstdint>

namespace Lumora::GameFramework {

struct GardenItemData {
  uint8_t key = 0;  // into GardenConfig::ItemDatas, from 1
  uint8_t x = 0;    // the cell inside the chunk
  uint8_t z = 0;
  // Items: whole cells added to the cell; trees: hundredths of a cell.
  int8_t dx = 0;
  int8_t dz = 0;
  uint8_t level = 0;  // trees only
};

}  // namespace Lumora::GameFramework
