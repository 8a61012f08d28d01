// The records of the "item" and "terrain" files, with their text forms.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Lumora::GameFramework {

// An explicit item of a chunk block.
struct MapItemInfo {
  uint8_t key = 0;
  uint8_t x = 0;
  uint8_t z = 0;
  int8_t dx = 0;
  int8_t dz = 0;
};

// A simple item, a tree seed (key: rule index) or a forest (key: template index).
struct MapSimpleItemInfo {
  uint8_t key = 0;
  uint8_t x = 0;
  uint8_t z = 0;
};

// A tree attached to an item, offset from the item's origin in cells.
struct MapAttachesItemInfo {
  uint8_t key = 0;
  float x = 0;
  float z = 0;
  float scale = 0;
};

struct MapTreeInfo {
  int32_t breedWidth = 0;
  float randomOffset = 0;
  int32_t breedCountMin = 0;
  int32_t breedCountMax = 0;
  std::vector<uint8_t> trees;  // item keys of the trees that may be bred
};

struct MapForestInfo {
  struct Tree {
    uint8_t key = 0;
    float dx = 0;
    float dz = 0;
    float scale = 0;
  };
  uint8_t key = 0;
  std::vector<Tree> trees;
};

// One chunk block of the terrain file, held while its chunk builds its items.
class MapItemChunkConfig {
 public:
  std::vector<MapItemInfo> Items;
  std::vector<MapSimpleItemInfo> Simples;
  std::vector<MapSimpleItemInfo> Trees;
  std::vector<MapSimpleItemInfo> Forests;
};

// "{0} {1},{2} {3},{4}": key, x, z, dx, dz.
std::string ToString(const MapItemInfo& item);
// "{0} {1},{2}".
std::string ToString(const MapSimpleItemInfo& item);
// "{0} {1},{2} {3}": key, x, z, scale.
std::string ToString(const MapAttachesItemInfo& item);

}  // namespace Lumora::GameFramework
