// The garden configuration writer of cobalt-pack: a garden description (in
// memory or as JSON) made into its "item" file (behind the 4-byte version
// header), its "terrain" file (chunk blocks only) and its RGB24 cell mask
// as PNG (R the mask value, G and B 0). Tests build their fixtures with it;
// `cobalt-pack map` writes "map_garden_config_item.bytes" and
// "map_garden_config_terrain.bytes" for a description of "kind" "garden",
// and `cobalt-pack garden-mask` the mask image.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "tools/MapPack.h"

namespace cobaltpack::gardenfile {

struct Record {
  uint8_t key = 0, x = 0, z = 0;
  int8_t dx = 0, dz = 0;
  uint8_t level = 0;  // not written for waters
};

struct ItemType {
  int32_t type = 0;  // a map item kind
  std::string model;
};

struct Chunk {
  int32_t id = 0;
  std::vector<Record> items, trees, waters;
};

struct GardenDescription {
  mapfile::Header itemHeader;
  int32_t mapWidth = 0;
  int32_t chunkWidth = 0;
  int32_t treeFogSize = 0;
  std::vector<ItemType> items;
  // Written in this order, each block after the one before.
  std::vector<Chunk> chunks;
  // Cell ids (x + z × mapWidth) whose bit is set; the masks have
  // ceil(mapWidth² / 8) bytes.
  std::vector<int32_t> fogCells;
  std::vector<int32_t> treeCells;
  std::vector<std::pair<uint16_t, std::vector<uint16_t>>> treeFogs;
  std::vector<std::pair<uint16_t, std::vector<uint16_t>>> areaFogs;
  // The painted mask value of each cell by id; cells beyond are maskDefault.
  std::vector<uint8_t> maskCells;
  uint8_t maskDefault = 0;

  int32_t CellId(int32_t x, int32_t z) const { return x + z * mapWidth; }
  // Adds a tree record to its chunk (found by the cell) and the tree bit.
  void AddTree(int32_t x, int32_t z, int8_t dx, int8_t dz, uint8_t key, uint8_t level);
  uint8_t MaskValue(int32_t x, int32_t z) const;
};

struct GardenFiles {
  std::vector<uint8_t> item, terrain;
};

// The 7-bit variable-length length and the bytes.
void WriteString(mapfile::ByteWriter& w, const std::string& s);
std::vector<uint8_t> WriteTerrain(const GardenDescription& g, std::vector<int32_t>& positions);
std::vector<uint8_t> WriteItem(const GardenDescription& g, const std::vector<int32_t>& positions);
GardenFiles WriteGarden(const GardenDescription& g);
// The mask as an RGB PNG, mapWidth a side; row z of the texture (bottom-up)
// is image row mapWidth - 1 - z.
std::vector<uint8_t> WriteMaskPng(const GardenDescription& g);

// Whether a JSON description is a garden's ("kind": "garden").
bool IsGardenDescription(std::string_view json);
// The JSON form (see samples/maps/garden.json); throws PackError naming what is wrong.
GardenDescription ParseGardenDescription(std::string_view json);
// Writes "map_garden_config_item.bytes" and "map_garden_config_terrain.bytes".
std::vector<std::filesystem::path> WriteGardenFiles(const GardenDescription& g, const std::filesystem::path& folder);

}  // namespace cobaltpack::gardenfile
