// What occupies a garden cell: the item channel (G) of the mask texture.
#pragma once

#include <cstdint>

namespace Lumora::GameFramework {

enum class GardenMaskItemType : uint8_t { None = 0, Tree = 1, Item = 2, Road = 3 };

}  // namespace Lumora::GameFramework
