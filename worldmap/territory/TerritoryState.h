// The state of a territory building or cell, and the colour indices that the
// territory masks store (index × 4 in a byte; 8 to 63 name other alliances).
#pragma once

#include <cstdint>

namespace Lumora::GameFramework {

enum class TerritoryState : int32_t { Invalid = 0, Active = 1, Inactive = 2, Placeable = 3, CannotPlace = 4, Count = 5 };

enum class TerritoryColorType : int32_t {
  None = 0,
  Invalid = 1,
  Active = 2,  // the player's own alliance
  Inactive = 3,
  Placeable = 4,
  CannotPlace = 5,
  Count = 8,
};

}  // namespace Lumora::GameFramework
