// The map configuration writer of cobalt-pack: a map description (in memory
// or as JSON) made into its four files, "setting", "mask", "item" and
// "terrain", little-endian, each of the first three behind the 4-byte
// version header. Tests build their fixtures with it; `cobalt-pack map`
// writes "map_<name>_config_<file>.bytes".
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cobaltpack::mapfile {

// Appends little-endian values; tests use it to write damaged files.
class ByteWriter {
 public:
  ByteWriter& I32(int32_t v);
  ByteWriter& F32(float v);
  ByteWriter& U8(uint8_t v);
  ByteWriter& S8(int8_t v) { return U8(static_cast<uint8_t>(v)); }
  ByteWriter& Bool(bool v) { return U8(v ? 1 : 0); }
  ByteWriter& Header(uint8_t version, uint8_t minVersion);
  std::vector<uint8_t> bytes;
};

struct Header {
  uint8_t version = 1;
  uint8_t minVersion = 1;
};

struct Area {
  int32_t terrainType = 0;
  float xMin = 0, xMax = 0, yMin = 0, yMax = 0;
};

struct Layer {
  int32_t layerType = 0;
  bool focusMapOnly = false;
  int32_t chunkWidth = 0;
  int32_t chunkCount = 0;
  float showMin = 0, showMax = 0;
};

struct Item {
  uint8_t key = 0, x = 0, z = 0;
  int8_t dx = 0, dz = 0;
};
// A simple item, a tree seed (key: rule index) or a forest (key: template index).
struct Simple {
  uint8_t key = 0, x = 0, z = 0;
};

struct TreeRule {
  int32_t breedWidth = 0;
  float randomOffset = 0;
  int32_t breedCountMin = 0, breedCountMax = 0;
  std::vector<uint8_t> trees;
};

struct ForestTree {
  uint8_t key = 0;
  float dx = 0, dz = 0, scale = 0;
};
struct Forest {
  uint8_t key = 0;
  std::vector<ForestTree> trees;
};

struct Attach {
  uint8_t key = 0;
  float x = 0, z = 0, scale = 0;
};
struct AttachEntry {
  uint8_t key = 0;
  std::vector<Attach> items;
};

struct Chunk {
  int32_t layer = 0;
  int32_t id = 0;
  std::vector<Item> items;
  std::vector<Simple> simples, trees, forests;
};

struct MapDescription {
  std::string name = "world";
  Header settingHeader, maskHeader, itemHeader;
  int32_t width = 0;
  float cameraZoomMin = 0, cameraZoomMax = 0, itemScaleMin = 0, itemScaleMax = 0;
  float treeInitScaleMin = 0, treeInitScaleMax = 0, treeHideStart = 0, treeHideEnd = 0, treeScaleMax = 0;
  float appliqueHideStart = 0, appliqueHideEnd = 0;
  std::vector<Area> areas;
  std::vector<Layer> layers;
  std::vector<int32_t> lodSizes;
  // Mask cells by id (x + width × z), 0 to 15; cells beyond the vector are None.
  std::vector<uint8_t> cells;
  std::vector<int32_t> prefabCodes;
  std::vector<TreeRule> treeRules;
  std::vector<Forest> forests;
  std::vector<AttachEntry> attaches;
  std::vector<std::pair<uint8_t, float>> scales;
  // Written in this order; the chunk index lists them by layer, in this order
  // within a layer.
  std::vector<Chunk> chunks;

  void SetCell(int32_t x, int32_t z, uint8_t type);
};

struct MapFiles {
  std::vector<uint8_t> setting, mask, item, terrain;
};

// The short file names, in the order the files are copied.
inline constexpr const char* kMapFileNames[] = {"setting", "mask", "item", "terrain"};

std::vector<uint8_t> WriteSetting(const MapDescription& map);
// width × width / 2 bytes, two cells a byte, the even id in the low nibble.
std::vector<uint8_t> WriteMask(const MapDescription& map);
// The terrain file, and the absolute position of each chunk's block.
std::vector<uint8_t> WriteTerrain(const MapDescription& map, std::vector<int32_t>& positions);
std::vector<uint8_t> WriteItem(const MapDescription& map, const std::vector<int32_t>& positions);
MapFiles WriteMap(const MapDescription& map);

// The JSON form (see samples/maps/world.json); throws PackError naming what is wrong.
MapDescription ParseMapDescription(std::string_view json);
// Writes "map_<name>_config_<file>.bytes" into the folder (created); returns the paths.
std::vector<std::filesystem::path> WriteMapFiles(const MapDescription& map, const std::filesystem::path& folder);

}  // namespace cobaltpack::mapfile
