/*
 * Turns a map description, filled in memory or parsed from JSON, into four binary buffers and, on
 * request, files. ParseMapDescription checks the JSON and fills a MapDescription; WriteMap passes
 * that to one writer per buffer, and WriteMapFiles stores the results. The buffers carry no field
 * names, so the order of the ByteWriter calls is the format, and a reader has to follow the same
 * order. The terrain and item buffers are linked: the first yields the chunk positions that the
 * second records in its index.
 */
#include "tools/MapPack.h"

#include <algorithm>
#include <bit>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "tools/CobaltPack.h"
#include "tools/PackJson.h"

namespace cobaltpack::mapfile {

namespace fs = std::filesystem;

// The lowest byte goes first whatever the host's byte order: 258 (0x102) becomes 02 01 00 00.
// Going through unsigned makes the shifts well defined for negative values, and -1 becomes four FF
// bytes.
ByteWriter& ByteWriter::I32(int32_t v) {
  const auto u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(u >> (8 * i)));
  return *this;
}

// Writes the bit pattern, not a converted number: 1.0f is 0x3F800000 and is stored as 00 00 80 3F.
ByteWriter& ByteWriter::F32(float v) { return I32(static_cast<int32_t>(std::bit_cast<uint32_t>(v))); }

ByteWriter& ByteWriter::U8(uint8_t v) {
  bytes.push_back(v);
  return *this;
}

// The two zero bytes fill the header up to four.
ByteWriter& ByteWriter::Header(uint8_t version, uint8_t minVersion) { return U8(version).U8(minVersion).U8(0).U8(0); }

// Width must be set before the first call, since it determines the id: with width 10, cell (3, 2)
// has id 23. The vector grows just far enough to hold it, and skipped cells become 0. x and z must
// not be negative, as they are converted to an unsigned index.
void MapDescription::SetCell(int32_t x, int32_t z, uint8_t type) {
  const auto id = static_cast<size_t>(x) + static_cast<size_t>(width) * static_cast<size_t>(z);
  if (cells.size() <= id) cells.resize(id + 1, 0);
  cells[id] = type;
}

// The float order in the list below is the file's order. Each of the three lists after it starts
// with its element count, so an empty list still takes four bytes.
std::vector<uint8_t> WriteSetting(const MapDescription& m) {
  ByteWriter w;
  w.Header(m.settingHeader.version, m.settingHeader.minVersion).I32(m.width);
  for (float f : {m.cameraZoomMin, m.cameraZoomMax, m.itemScaleMin, m.itemScaleMax, m.treeInitScaleMin,
                  m.treeInitScaleMax, m.treeHideStart, m.treeHideEnd, m.treeScaleMax, m.appliqueHideStart,
                  m.appliqueHideEnd}) {
    w.F32(f);
  }
  w.I32(static_cast<int32_t>(m.areas.size()));
  for (const Area& a : m.areas) w.I32(a.terrainType).F32(a.xMin).F32(a.xMax).F32(a.yMin).F32(a.yMax);
  w.I32(static_cast<int32_t>(m.layers.size()));
  for (const Layer& l : m.layers) {
    w.I32(l.layerType).Bool(l.focusMapOnly).I32(l.chunkWidth).I32(l.chunkCount).F32(l.showMin).F32(l.showMax);
  }
  w.I32(static_cast<int32_t>(m.lodSizes.size()));
  for (int32_t s : m.lodSizes) w.I32(s);
  // bytes is a member of w, not a local variable, so without std::move the return would copy the
  // vector.
  return std::move(w.bytes);
}

std::vector<uint8_t> WriteMask(const MapDescription& m) {
  ByteWriter w;
  w.Header(m.maskHeader.version, m.maskHeader.minVersion);
  // Widened to size_t before multiplying, so the square is not computed in 32 bits. A width of 4
  // gives 16 cells in 8 bytes.
  const size_t size = m.width > 0 ? static_cast<size_t>(m.width) * static_cast<size_t>(m.width) / 2 : 0;
  for (size_t i = 0; i < size; ++i) {
    // The size follows from the width, not from how many cells were set, so missing cells are
    // written as 0. Cells 5 and 9 pack into 5 | (9 << 4), which is 0x95.
    const uint8_t low = 2 * i < m.cells.size() ? m.cells[2 * i] & 15 : 0;
    const uint8_t high = 2 * i + 1 < m.cells.size() ? m.cells[2 * i + 1] & 15 : 0;
    w.U8(static_cast<uint8_t>(low | (high << 4)));
  }
  return std::move(w.bytes);
}

// Positions end up parallel to m.chunks, one for each chunk in the same order; WriteItem relies on
// that.
std::vector<uint8_t> WriteTerrain(const MapDescription& m, std::vector<int32_t>& positions) {
  ByteWriter w;
  positions.clear();
  for (const Chunk& c : m.chunks) {
    // Taken before the block is written, so it is the block's start. With no header in front, the
    // buffer size is already the file offset. A first chunk with two items and one simple takes 14
    // + 7 + 4 + 4 bytes, which puts the second at 29.
    positions.push_back(static_cast<int32_t>(w.bytes.size()));
    w.I32(static_cast<int32_t>(c.items.size()));
    for (const Item& i : c.items) w.U8(i.key).U8(i.x).U8(i.z).S8(i.dx).S8(i.dz);
    // The three lists share one three-byte record, so only their order, simples, trees, forests,
    // tells them apart.
    for (const auto* list : {&c.simples, &c.trees, &c.forests}) {
      w.I32(static_cast<int32_t>(list->size()));
      for (const Simple& s : *list) w.U8(s.key).U8(s.x).U8(s.z);
    }
  }
  return std::move(w.bytes);
}

// The positions must come from WriteTerrain for this same description, with the chunks unchanged
// in between; otherwise the index points at the wrong blocks.
std::vector<uint8_t> WriteItem(const MapDescription& m, const std::vector<int32_t>& positions) {
  ByteWriter w;
  w.Header(m.itemHeader.version, m.itemHeader.minVersion);
  w.I32(static_cast<int32_t>(m.prefabCodes.size()));
  for (int32_t c : m.prefabCodes) w.I32(c);
  w.I32(static_cast<int32_t>(m.treeRules.size()));
  for (const TreeRule& t : m.treeRules) {
    w.I32(t.breedWidth).F32(t.randomOffset).I32(t.breedCountMin).I32(t.breedCountMax);
    w.I32(static_cast<int32_t>(t.trees.size()));
    for (uint8_t k : t.trees) w.U8(k);
  }
  w.I32(static_cast<int32_t>(m.forests.size()));
  for (const Forest& f : m.forests) {
    w.U8(f.key).I32(static_cast<int32_t>(f.trees.size()));
    for (const ForestTree& t : f.trees) w.U8(t.key).F32(t.dx).F32(t.dz).F32(t.scale);
  }
  w.I32(static_cast<int32_t>(m.attaches.size()));
  for (const AttachEntry& e : m.attaches) {
    w.U8(e.key).I32(static_cast<int32_t>(e.items.size()));
    for (const Attach& a : e.items) w.U8(a.key).F32(a.x).F32(a.z).F32(a.scale);
  }
  w.I32(static_cast<int32_t>(m.scales.size()));
  for (const auto& [key, scale] : m.scales) w.U8(key).F32(scale);
  // The chunk index: one entry per layer that has chunks, in layer order.
  std::vector<int32_t> layers;
  // Collects each layer number once. Chunks of layers 2, 0, 2 give {2, 0}, sorted below to {0, 2},
  // and layer 2 then gets a count of 2.
  for (const Chunk& c : m.chunks) {
    if (std::find(layers.begin(), layers.end(), c.layer) == layers.end()) layers.push_back(c.layer);
  }
  std::sort(layers.begin(), layers.end());
  w.I32(static_cast<int32_t>(layers.size()));
  for (int32_t layer : layers) {
    w.I32(layer);
    int32_t n = 0;
    for (const Chunk& c : m.chunks) n += c.layer == layer ? 1 : 0;
    w.I32(n);
    for (size_t i = 0; i < m.chunks.size(); ++i) {
      // The index i runs over all chunks, not just this layer's, because it also selects the
      // position. A chunk without a position gets 0.
      if (m.chunks[i].layer == layer) w.I32(m.chunks[i].id).I32(i < positions.size() ? positions[i] : 0);
    }
  }
  return std::move(w.bytes);
}

MapFiles WriteMap(const MapDescription& m) {
  MapFiles files;
  std::vector<int32_t> positions;
  files.setting = WriteSetting(m);
  files.mask = WriteMask(m);
  // Must run before WriteItem, which needs the positions filled here.
  files.terrain = WriteTerrain(m, positions);
  files.item = WriteItem(m, positions);
  return files;
}

namespace {

using nlohmann::json;

using packjson::Array;
using packjson::Get;
using packjson::Ints;

// A missing header keeps the defaults of 1 and 1, and a header with just one of the fields gets 1
// for the other.
Header ReadHeader(const json& j, const char* key) {
  Header h;
  if (!j.contains(key)) return h;
  const json& v = j.at(key);
  h.version = Get<uint8_t>(v, "version", 1, key);
  h.minVersion = Get<uint8_t>(v, "minVersion", 1, key);
  return h;
}

}  // namespace

MapDescription ParseMapDescription(std::string_view text) {
  json j;
  try {
    j = json::parse(text);
  } catch (const json::exception& e) {
    // Rethrown as PackError so that a syntax error reaches callers as the same type as a wrong
    // field.
    throw PackError(fmt::format("map description: {}", e.what()));
  }
  if (!j.is_object()) throw PackError("map description: an object expected");
  MapDescription m;
  const std::string top = "map";
  m.name = Get<std::string>(j, "name", "world", top);
  m.settingHeader = ReadHeader(j, "settingHeader");
  m.maskHeader = ReadHeader(j, "maskHeader");
  m.itemHeader = ReadHeader(j, "itemHeader");
  m.width = Get<int32_t>(j, "width", 0, top);
  // 46340 is the largest width whose square (2147395600) fits in an int32_t; 46341 squared does
  // not. The check also has to come before the mask rectangles, which are tested against this
  // width and use it for their cell ids.
  if (m.width < 0 || m.width > 46340) throw PackError("map.width: 0 to 46340 expected");
  m.cameraZoomMin = Get<float>(j, "CameraZoomMin", 0, top);
  m.cameraZoomMax = Get<float>(j, "CameraZoomMax", 0, top);
  m.itemScaleMin = Get<float>(j, "ItemScaleMin", 0, top);
  m.itemScaleMax = Get<float>(j, "ItemScaleMax", 0, top);
  m.treeInitScaleMin = Get<float>(j, "TreeInitScaleMin", 0, top);
  m.treeInitScaleMax = Get<float>(j, "TreeInitScaleMax", 0, top);
  m.treeHideStart = Get<float>(j, "TreeHideStart", 0, top);
  m.treeHideEnd = Get<float>(j, "TreeHideEnd", 0, top);
  m.treeScaleMax = Get<float>(j, "TreeScaleMax", 0, top);
  m.appliqueHideStart = Get<float>(j, "AppliqueHideStart", 0, top);
  m.appliqueHideEnd = Get<float>(j, "AppliqueHideEnd", 0, top);
  for (const json& a : Array(j, "terrainAreas", top)) {
    // The braces fill Area by position, so these values must follow the order of the struct's
    // members. The other braced records below depend on this too.
    m.areas.push_back({Get<int32_t>(a, "type", 0, "terrainAreas"), Get<float>(a, "xMin", 0, "terrainAreas"),
                       Get<float>(a, "xMax", 0, "terrainAreas"), Get<float>(a, "yMin", 0, "terrainAreas"),
                       Get<float>(a, "yMax", 0, "terrainAreas")});
  }
  for (const json& l : Array(j, "itemLayers", top)) {
    Layer layer;
    // A layer without a type gets its index in the list: the third one defaults to 2, as two
    // layers are stored by then.
    layer.layerType = Get<int32_t>(l, "layerType", static_cast<int32_t>(m.layers.size()), "itemLayers");
    layer.focusMapOnly = Get<bool>(l, "focusMapOnly", false, "itemLayers");
    layer.chunkWidth = Get<int32_t>(l, "chunkWidth", 0, "itemLayers");
    layer.chunkCount = Get<int32_t>(l, "chunkCount", 0, "itemLayers");
    const std::vector<float> range = Get<std::vector<float>>(l, "showRange", {0.0f, 0.0f}, "itemLayers");
    // Checked before the two elements are read; an absent range passes as 0 to 0.
    if (range.size() != 2) throw PackError("itemLayers.showRange: two numbers expected");
    layer.showMin = range[0];
    layer.showMax = range[1];
    m.layers.push_back(layer);
  }
  m.lodSizes = Get<std::vector<int32_t>>(j, "lodSizes", {}, top);
  // Rectangles of cells: {"x", "z", "w", "h", "type"}, later ones over earlier ones.
  for (const json& r : Array(j, "mask", top)) {
    const int x = Get<int>(r, "x", 0, "mask"), z = Get<int>(r, "z", 0, "mask");
    const int w = Get<int>(r, "w", 1, "mask"), h = Get<int>(r, "h", 1, "mask");
    const int type = Get<int>(r, "type", 0, "mask");
    // A rectangle may touch the edge but not cross it: with width 10, x 8 and w 2 pass while w 3
    // is refused. Types stop at 15 because WriteMask keeps four bits for a cell. A w or h of 0 is
    // accepted and paints nothing.
    if (x < 0 || z < 0 || w < 0 || h < 0 || x + w > m.width || z + h > m.width || type < 0 || type > 15) {
      throw PackError(fmt::format("mask: rectangle {} outside the map or type out of range", r.dump()));
    }
    for (int dz = 0; dz < h; ++dz) {
      for (int dx = 0; dx < w; ++dx) m.SetCell(x + dx, z + dz, static_cast<uint8_t>(type));
    }
  }
  m.prefabCodes = Get<std::vector<int32_t>>(j, "prefabCodes", {}, top);
  for (const json& t : Array(j, "treeRules", top)) {
    m.treeRules.push_back({Get<int32_t>(t, "breedWidth", 0, "treeRules"), Get<float>(t, "randomOffset", 0, "treeRules"),
                           Get<int32_t>(t, "breedCountMin", 0, "treeRules"),
                           Get<int32_t>(t, "breedCountMax", 0, "treeRules"),
                           Get<std::vector<uint8_t>>(t, "trees", {}, "treeRules")});
  }
  for (const json& f : Array(j, "forests", top)) {
    Forest forest{Get<uint8_t>(f, "key", 0, "forests"), {}};
    for (const json& t : Array(f, "trees", "forests")) {
      // Scale falls back to 1 here, although the struct's own default is 0; attach items below do
      // the same.
      forest.trees.push_back({Get<uint8_t>(t, "key", 0, "forests.trees"), Get<float>(t, "dx", 0, "forests.trees"),
                              Get<float>(t, "dz", 0, "forests.trees"), Get<float>(t, "scale", 1, "forests.trees")});
    }
    m.forests.push_back(std::move(forest));
  }
  for (const json& e : Array(j, "attaches", top)) {
    AttachEntry entry{Get<uint8_t>(e, "key", 0, "attaches"), {}};
    for (const json& a : Array(e, "items", "attaches")) {
      entry.items.push_back({Get<uint8_t>(a, "key", 0, "attaches.items"), Get<float>(a, "x", 0, "attaches.items"),
                             Get<float>(a, "z", 0, "attaches.items"), Get<float>(a, "scale", 1, "attaches.items")});
    }
    m.attaches.push_back(std::move(entry));
  }
  for (const json& s : Array(j, "scales", top)) {
    m.scales.emplace_back(Get<uint8_t>(s, "key", 0, "scales"), Get<float>(s, "scale", 0, "scales"));
  }
  for (const json& c : Array(j, "chunks", top)) {
    Chunk chunk;
    chunk.layer = Get<int32_t>(c, "layer", 0, "chunks");
    chunk.id = Get<int32_t>(c, "id", 0, "chunks");
    for (const json& i : Array(c, "items", "chunks")) {
      // The five numbers are key, x, z, dx, dz. The last two are signed, so a dx of -3 ends up as
      // the byte FD in the terrain buffer.
      const std::vector<int> v = Ints(i, 5, "chunks.items");
      chunk.items.push_back({static_cast<uint8_t>(v[0]), static_cast<uint8_t>(v[1]), static_cast<uint8_t>(v[2]),
                             static_cast<int8_t>(v[3]), static_cast<int8_t>(v[4])});
    }
    // Each pair ties a JSON key to the address of the chunk's vector, so the records land in the
    // chunk itself. The key also names the place in error messages, such as "chunks.trees".
    for (auto [key, list] : {std::pair{"simples", &chunk.simples}, std::pair{"trees", &chunk.trees},
                             std::pair{"forests", &chunk.forests}}) {
      for (const json& s : Array(c, key, "chunks")) {
        const std::vector<int> v = Ints(s, 3, std::string("chunks.") + key);
        list->push_back({static_cast<uint8_t>(v[0]), static_cast<uint8_t>(v[1]), static_cast<uint8_t>(v[2])});
      }
    }
    m.chunks.push_back(std::move(chunk));
  }
  return m;
}

// All four buffers are built before the folder is created or a file written.
std::vector<fs::path> WriteMapFiles(const MapDescription& map, const fs::path& folder) {
  const MapFiles files = WriteMap(map);
  fs::create_directories(folder);
  std::vector<fs::path> paths;
  // Must stay in the order of kMapFileNames, because the loop matches body and name by index;
  // swapping two entries would store a buffer under another one's name.
  const std::vector<uint8_t>* bodies[] = {&files.setting, &files.mask, &files.item, &files.terrain};
  for (size_t i = 0; i < 4; ++i) {
    paths.push_back(folder / fmt::format("map_{}_config_{}.bytes", map.name, kMapFileNames[i]));
    WriteFile(paths.back(), *bodies[i]);
  }
  return paths;
}

}  // namespace cobaltpack::mapfile
