#include "tools/GardenPack.h"

#include <png.h>

#include <algorithm>
#include <cstring>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "tools/CobaltPack.h"
#include "tools/PackJson.h"

namespace cobaltpack::gardenfile {

namespace fs = std::filesystem;
using mapfile::ByteWriter;

void GardenDescription::AddTree(int32_t x, int32_t z, int8_t dx, int8_t dz, uint8_t key, uint8_t level) {
  if (chunkWidth <= 0) throw PackError("garden: a tree needs a chunk width");
  const int32_t line = mapWidth / chunkWidth;
  const int32_t cx = x / chunkWidth;
  const int32_t cz = z / chunkWidth;
  const int32_t id = cx + cz * line;
  Chunk* chunk = nullptr;
  for (Chunk& c : chunks) {
    if (c.id == id) chunk = &c;
  }
  if (!chunk) throw PackError(fmt::format("garden: the tree at ({}, {}) lies in chunk {}, which is not listed", x, z, id));
  chunk->trees.push_back({key, static_cast<uint8_t>(x - cx * chunkWidth), static_cast<uint8_t>(z - cz * chunkWidth), dx,
                          dz, level});
  treeCells.push_back(CellId(x, z));
}

uint8_t GardenDescription::MaskValue(int32_t x, int32_t z) const {
  const auto id = static_cast<size_t>(CellId(x, z));
  return id < maskCells.size() ? maskCells[id] : maskDefault;
}

void WriteString(ByteWriter& w, const std::string& s) {
  auto n = static_cast<uint32_t>(s.size());
  while (n >= 0x80) {
    w.U8(static_cast<uint8_t>(n | 0x80));
    n >>= 7;
  }
  w.U8(static_cast<uint8_t>(n));
  for (char c : s) w.U8(static_cast<uint8_t>(c));
}

namespace {

void U16(ByteWriter& w, uint16_t v) { w.U8(static_cast<uint8_t>(v & 0xff)).U8(static_cast<uint8_t>(v >> 8)); }

std::vector<uint8_t> Bits(const GardenDescription& g, const std::vector<int32_t>& cells) {
  const int64_t total = static_cast<int64_t>(g.mapWidth) * g.mapWidth;
  std::vector<uint8_t> bytes(static_cast<size_t>((total + 7) / 8), 0);
  for (int32_t id : cells) {
    if (id < 0 || id >= total) throw PackError(fmt::format("garden: cell {} is outside the map", id));
    bytes[static_cast<size_t>(id / 8)] |= static_cast<uint8_t>(1u << (id % 8));
  }
  return bytes;
}

void Groups(ByteWriter& w, const std::vector<std::pair<uint16_t, std::vector<uint16_t>>>& groups) {
  w.I32(static_cast<int32_t>(groups.size()));
  for (const auto& [key, cells] : groups) {
    U16(w, key);
    w.I32(static_cast<int32_t>(cells.size()));
    for (uint16_t c : cells) U16(w, c);
  }
}

void Records(ByteWriter& w, const std::vector<Record>& records, bool withLevel) {
  w.I32(static_cast<int32_t>(records.size()));
  for (const Record& r : records) {
    w.U8(r.key).U8(r.x).U8(r.z).S8(r.dx).S8(r.dz);
    if (withLevel) w.U8(r.level);
  }
}

}  // namespace

std::vector<uint8_t> WriteTerrain(const GardenDescription& g, std::vector<int32_t>& positions) {
  ByteWriter w;
  positions.clear();
  for (const Chunk& c : g.chunks) {
    positions.push_back(static_cast<int32_t>(w.bytes.size()));
    Records(w, c.items, true);
    Records(w, c.trees, true);
    Records(w, c.waters, false);
  }
  return w.bytes;
}

std::vector<uint8_t> WriteItem(const GardenDescription& g, const std::vector<int32_t>& positions) {
  ByteWriter w;
  w.Header(g.itemHeader.version, g.itemHeader.minVersion);
  w.I32(g.mapWidth).I32(g.chunkWidth).I32(g.treeFogSize);
  w.I32(static_cast<int32_t>(g.items.size()));
  for (const ItemType& item : g.items) {
    w.I32(item.type);
    WriteString(w, item.model);
  }
  w.I32(static_cast<int32_t>(g.chunks.size()));
  for (size_t i = 0; i < g.chunks.size(); ++i) w.I32(g.chunks[i].id).I32(i < positions.size() ? positions[i] : 0);
  for (const auto* cells : {&g.fogCells, &g.treeCells}) {
    const std::vector<uint8_t> bits = Bits(g, *cells);
    w.I32(static_cast<int32_t>(bits.size()));
    for (uint8_t b : bits) w.U8(b);
  }
  Groups(w, g.treeFogs);
  Groups(w, g.areaFogs);
  return w.bytes;
}

GardenFiles WriteGarden(const GardenDescription& g) {
  GardenFiles files;
  std::vector<int32_t> positions;
  files.terrain = WriteTerrain(g, positions);
  files.item = WriteItem(g, positions);
  return files;
}

std::vector<uint8_t> WriteMaskPng(const GardenDescription& g) {
  const int32_t w = g.mapWidth;
  if (w <= 0) throw PackError("garden: a mask needs a map width");
  std::vector<uint8_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(w) * 3, 0);
  for (int32_t z = 0; z < w; ++z) {
    for (int32_t x = 0; x < w; ++x) {
      pixels[(static_cast<size_t>(w - 1 - z) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 3] = g.MaskValue(x, z);
    }
  }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(w);
  image.height = static_cast<png_uint_32>(w);
  image.format = PNG_FORMAT_RGB;
  png_alloc_size_t size = 0;
  std::vector<uint8_t> out;
  bool ok = png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr) != 0;
  if (ok) {
    out.resize(size);
    ok = png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr) != 0;
  }
  png_image_free(&image);
  if (!ok) throw PackError(fmt::format("garden: the mask image could not be written ({})", image.message));
  out.resize(size);
  return out;
}

namespace {

using nlohmann::json;

using packjson::Array;
using packjson::Get;
using packjson::Ints;

Record ToRecord(const std::vector<int>& v) {
  return {static_cast<uint8_t>(v[0]), static_cast<uint8_t>(v[1]), static_cast<uint8_t>(v[2]),
          static_cast<int8_t>(v[3]), static_cast<int8_t>(v[4]), static_cast<uint8_t>(v.size() > 5 ? v[5] : 0)};
}

std::vector<std::pair<uint16_t, std::vector<uint16_t>>> ReadGroups(const json& j, const char* key,
                                                                     const char* idKey, const GardenDescription& g) {
  std::vector<std::pair<uint16_t, std::vector<uint16_t>>> out;
  for (const json& e : Array(j, key, "garden")) {
    std::vector<uint16_t> cells;
    for (const json& c : Array(e, "cells", key)) {
      const std::vector<int> v = Ints(c, 2, std::string(key) + ".cells");
      cells.push_back(static_cast<uint16_t>(g.CellId(v[0], v[1])));
    }
    uint16_t id = 0;
    if (e.contains("cell")) {
      const std::vector<int> v = Ints(e.at("cell"), 2, std::string(key) + ".cell");
      id = static_cast<uint16_t>(g.CellId(v[0], v[1]));
    } else {
      id = Get<uint16_t>(e, idKey, 0, key);
    }
    out.emplace_back(id, std::move(cells));
  }
  return out;
}

}  // namespace

bool IsGardenDescription(std::string_view text) {
  const json j = json::parse(text, nullptr, false);
  return j.is_object() && j.value("kind", std::string()) == "garden";
}

GardenDescription ParseGardenDescription(std::string_view text) {
  json j;
  try {
    j = json::parse(text);
  } catch (const json::exception& e) {
    throw PackError(fmt::format("garden description: {}", e.what()));
  }
  if (!j.is_object()) throw PackError("garden description: an object expected");
  GardenDescription g;
  const std::string top = "garden";
  if (j.contains("itemHeader")) {
    g.itemHeader.version = Get<uint8_t>(j.at("itemHeader"), "version", 1, "itemHeader");
    g.itemHeader.minVersion = Get<uint8_t>(j.at("itemHeader"), "minVersion", 1, "itemHeader");
  }
  g.mapWidth = Get<int32_t>(j, "mapWidth", 0, top);
  if (g.mapWidth < 1 || g.mapWidth > 256) throw PackError("garden.mapWidth: 1 to 256 expected");
  g.chunkWidth = Get<int32_t>(j, "chunkWidth", 0, top);
  if (g.chunkWidth < 1 || g.chunkWidth > g.mapWidth) throw PackError("garden.chunkWidth: 1 to mapWidth expected");
  g.treeFogSize = Get<int32_t>(j, "treeFogSize", 0, top);
  for (const json& item : Array(j, "items", top)) {
    g.items.push_back({Get<int32_t>(item, "type", 0, "items"), Get<std::string>(item, "model", "", "items")});
  }
  for (const json& c : Array(j, "chunks", top)) {
    Chunk chunk;
    chunk.id = Get<int32_t>(c, "id", 0, "chunks");
    for (const json& r : Array(c, "items", "chunks")) chunk.items.push_back(ToRecord(Ints(r, 6, "chunks.items")));
    for (const json& r : Array(c, "waters", "chunks")) chunk.waters.push_back(ToRecord(Ints(r, 5, "chunks.waters")));
    g.chunks.push_back(std::move(chunk));
  }
  // Trees by map cell: [x, z, dx, dz, key, level]; each also sets its layout bit.
  for (const json& t : Array(j, "trees", top)) {
    const std::vector<int> v = Ints(t, 6, "trees");
    g.AddTree(v[0], v[1], static_cast<int8_t>(v[2]), static_cast<int8_t>(v[3]), static_cast<uint8_t>(v[4]),
              static_cast<uint8_t>(v[5]));
  }
  // Fog rectangles [x, z, w, h].
  for (const json& r : Array(j, "fog", top)) {
    const std::vector<int> v = Ints(r, 4, "fog");
    for (int z = v[1]; z < v[1] + v[3]; ++z) {
      for (int x = v[0]; x < v[0] + v[2]; ++x) g.fogCells.push_back(g.CellId(x, z));
    }
  }
  g.treeFogs = ReadGroups(j, "treeFogs", "cellId", g);
  g.areaFogs = ReadGroups(j, "areaFogs", "key", g);
  // The painted mask: a default value and rectangles [x, z, w, h, value], later ones on top.
  if (j.contains("mask")) {
    const json& m = j.at("mask");
    g.maskDefault = Get<uint8_t>(m, "default", 0, "mask");
    g.maskCells.assign(static_cast<size_t>(g.mapWidth) * static_cast<size_t>(g.mapWidth), g.maskDefault);
    for (const json& r : Array(m, "rects", "mask")) {
      const std::vector<int> v = Ints(r, 5, "mask.rects");
      for (int z = std::max(v[1], 0); z < std::min(v[1] + v[3], g.mapWidth); ++z) {
        for (int x = std::max(v[0], 0); x < std::min(v[0] + v[2], g.mapWidth); ++x) {
          g.maskCells[static_cast<size_t>(g.CellId(x, z))] = static_cast<uint8_t>(v[4]);
        }
      }
    }
  }
  return g;
}

std::vector<fs::path> WriteGardenFiles(const GardenDescription& g, const fs::path& folder) {
  const GardenFiles files = WriteGarden(g);
  fs::create_directories(folder);
  std::vector<fs::path> paths = {folder / "map_garden_config_item.bytes", folder / "map_garden_config_terrain.bytes"};
  WriteFile(paths[0], files.item);
  WriteFile(paths[1], files.terrain);
  return paths;
}

}  // namespace cobaltpack::gardenfile
