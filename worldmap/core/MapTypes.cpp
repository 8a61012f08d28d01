/*
 * Gives the map enumerations their printed names through tables indexed by value.
 */
#include "worldmap/core/MapTypes.h"

#include <array>
#include <string_view>

namespace Lumora::GameFramework {
namespace {

// The table size N is deduced from the argument. Negative values are tested before the cast to
// size_t, and anything outside the table prints as its number.
template <size_t N>
std::string Name(const std::array<std::string_view, N>& names, int32_t value) {
  if (value >= 0 && static_cast<size_t>(value) < N) return std::string(names[static_cast<size_t>(value)]);
  return std::to_string(value);
}

}  // namespace

std::string ToString(MapType type) {
  // The position in the table is the enum value, so a new enumerator needs its name at the same
  // index or the later names shift.
  static constexpr std::array<std::string_view, 8> kNames{"World",        "Arsenal",      "MineWar",   "Garden",
                                                          "TriangleWar",  "SupremacyWar", "BrawlWar",  "Count"};
  return Name(kNames, static_cast<int32_t>(type));
}

std::string ToString(MapItemType type) {
  // Count is listed too: 9 prints "Tree", 11 prints "Count" and 12 prints "12".
  static constexpr std::array<std::string_view, 12> kNames{"None",     "Surface",  "Water",     "Applique",
                                                           "Mountain", "Forest",   "Decorate",  "Building",
                                                           "MapObject", "Tree",    "Mine",      "Count"};
  return Name(kNames, static_cast<int32_t>(type));
}

std::string ToString(MapItemLayerType type) {
  static constexpr std::array<std::string_view, 5> kNames{"Item", "Surface", "Item2", "Item3", "Count"};
  return Name(kNames, static_cast<int32_t>(type));
}

}  // namespace Lumora::GameFramework
