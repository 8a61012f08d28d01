// The enumerations every map shares, with the names their values print as
// (a value outside the enumeration prints as its number).
#pragma once

#include <cstdint>
#include <string>

namespace Lumora::GameFramework {

enum class MapType : int32_t {
  World = 0,
  Arsenal = 1,
  MineWar = 2,
  Garden = 3,
  TriangleWar = 4,
  SupremacyWar = 5,
  BrawlWar = 6,
  Count = 7
};

enum class MapItemType : int32_t {
  None = 0,
  Surface = 1,
  Water = 2,
  Applique = 3,
  Mountain = 4,
  Forest = 5,
  Decorate = 6,
  Building = 7,
  MapObject = 8,
  Tree = 9,
  Mine = 10,
  Count = 11
};

// The 4-bit class of a cell in the "mask" file.
enum class MapMaskType : int32_t {
  None = 0,
  Mountain = 1,
  Water = 2,
  WaterExtend = 3,
  Forest = 4,
  Building = 5,
  Forbidden = 6,
  NO_USE_City = 7,
  Tower = 8,
  Black = 9,
  Count = 10
};

enum class MapTerrainType : int32_t { Center = 0, InnerRing = 1, MiddleRing = 2, OuterRing = 3, Count = 4 };

enum class MapItemLayerType : int32_t { Item = 0, Surface = 1, Item2 = 2, Item3 = 3, Count = 4 };

std::string ToString(MapType type);
std::string ToString(MapItemType type);
std::string ToString(MapItemLayerType type);

}  // namespace Lumora::GameFramework
