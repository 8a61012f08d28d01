/*
 * Turns map and item types into the fixed name pieces that folders and asset names are built from;
 * the views point at string literals, so they stay valid for good.
 */
#include "worldmap/core/MapDefine.h"

#include <array>

namespace Lumora::GameFramework {

std::string_view MapDefine::MapName(MapType type) {
  // The enum's value is the index, so the order here must follow MapType.
  static constexpr std::array<std::string_view, 7> kNames{"world",       "arsenal",      "minewar", "garden",
                                                          "trianglewar", "supremacywar", "brawlwar"};
  const auto i = static_cast<int32_t>(type);
  return i >= 0 && i < static_cast<int32_t>(kNames.size()) ? kNames[static_cast<size_t>(i)] : std::string_view{};
}

std::string_view MapDefine::ItemName(MapItemType type) {
  switch (type) {
    case MapItemType::Applique: return "applique";
    case MapItemType::Tree: return "tree";
    case MapItemType::Forest: return "forest";
    case MapItemType::Mountain: return "mountain";
    case MapItemType::Water: return "water";
    case MapItemType::Surface: return "surface";
    case MapItemType::Decorate: return "decorate";
    case MapItemType::Building: return "building";
    // Mines share the stem of buildings.
    case MapItemType::Mine: return "building";
    default: return {};
  }
}

}  // namespace Lumora::GameFramework
