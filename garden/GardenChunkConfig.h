// The records of one garden chunk, read once from the "terrain" file.
#pragma once

#include <vector>

#include "garden/GardenItemData.h"
#include "worldmap/core/MapItemData.h"

namespace Lumora::GameFramework {

struct GardenChunkConfig {
  std::vector<GardenItemData> Items;
  std::vector<GardenItemData> Trees;
  std::vector<MapItemData> Waters;  // scale and hideScale 0
};

}  // namespace Lumora::GameFramework
