// Writes territory byte blocks: unsigned big-endian fields of the given
// widths (a width of 0 or less writes nothing), nested alliance, type group,
// building.
#pragma once

#include <cstdint>
#include <vector>

#include "worldmap/territory/TerritoryManager.h"

namespace territory_testing {

using Lumora::GameFramework::TerritoryManager;

struct BlockBuilding {
  uint32_t bid = 0;
  int32_t x = 0, z = 0;
  uint8_t state = 1;
};
struct BlockGroup {
  uint8_t type = 0;
  std::vector<BlockBuilding> buildings;
};
struct BlockAlliance {
  int64_t aid = 0;
  std::vector<BlockGroup> groups;
};

inline void Put(std::vector<uint8_t>& out, uint64_t value, int32_t width) {
  for (int32_t i = width - 1; i >= 0; --i) out.push_back(static_cast<uint8_t>(i >= 8 ? 0 : (value >> (8 * i)) & 0xFF));
}

inline std::vector<uint8_t> Block(const std::vector<BlockAlliance>& alliances,
                                  const TerritoryManager::DataFieldSize& f = {}) {
  std::vector<uint8_t> out;
  Put(out, alliances.size(), f.aCount);
  for (const BlockAlliance& a : alliances) {
    Put(out, static_cast<uint64_t>(a.aid), f.aid);
    Put(out, a.groups.size(), f.gCount);
    for (const BlockGroup& g : a.groups) {
      Put(out, g.type, f.buildingType);
      Put(out, g.buildings.size(), f.buildingCount);
      for (const BlockBuilding& b : g.buildings) {
        Put(out, b.bid, f.bid);
        Put(out, static_cast<uint16_t>(b.x), f.x);
        Put(out, static_cast<uint16_t>(b.z), f.z);
        Put(out, b.state, f.state);
      }
    }
  }
  return out;
}

// count buildings of one alliance and type, ids from firstId, on a row-major grid of the given width.
inline std::vector<uint8_t> ManyBuildings(int64_t aid, int count, uint32_t firstId = 1, int32_t gridWidth = 60) {
  BlockGroup g{0, {}};
  for (int i = 0; i < count; ++i) {
    g.buildings.push_back({firstId + static_cast<uint32_t>(i), i % gridWidth, i / gridWidth, 1});
  }
  return Block({{aid, {g}}});
}

}  // namespace territory_testing
