// One entry of the garden's item table: the kind and the template's name.
#pragma once

#include <string>

#include "worldmap/core/MapTypes.h"

namespace Lumora::GameFramework {

struct GardenItemConfig {
  MapItemType itemType = MapItemType::None;
  std::string model;  // the template's file name, without folder or extension
};

}  // namespace Lumora::GameFramework
