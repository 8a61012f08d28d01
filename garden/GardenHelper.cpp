/*
 * Turns the garden's binary map data into config objects and answers the move and put tests for a
 * cell. LoadBody reads the sizes, then the sections in file order, and creates one GardenItemChunk
 * per directory entry without reading its records. A chunk later fetches its own block through the
 * second LoadData, by the position stored in that entry. The lists go through ReadCount, so a
 * damaged count throws before memory is reserved for it.
 */
#include "garden/GardenHelper.h"

#include <string>

#include "engine/BinaryReader.h"
#include "garden/GardenConfig.h"
#include "garden/GardenMaskItemType.h"
#include "worldmap/core/MapConfigHelper.h"
#include "worldmap/core/MapHelper.h"

namespace Lumora::GameFramework {
namespace {

// A count followed by that many elements of at least elementSize bytes each.
int32_t ReadCount(engine::BinaryReader& reader, int64_t elementSize) {
  // Taken before the read, so the error names the offset of the count itself.
  const int64_t at = reader.Position();
  const int32_t n = reader.ReadInt32();
  // The product is formed in 64 bits: 1,000,000,000 elements of 6 bytes would overflow an int and
  // could slip past the check.
  if (n < 0 || static_cast<int64_t>(n) * elementSize > reader.Remaining()) {
    throw MapConfigFormatError("malformed count " + std::to_string(n) + " at offset " + std::to_string(at));
  }
  return n;
}

void ReadMask(engine::BinaryReader& reader, std::vector<uint8_t>& mask) {
  mask.resize(static_cast<size_t>(ReadCount(reader, 1)));
  if (reader.Read(mask.data(), mask.size()) != mask.size()) {
    throw engine::EndOfStreamError("Unable to read beyond the end of the stream.");
  }
}

// Groups of 16-bit cell ids by a 16-bit key; a later key replaces the earlier group.
void ReadGroups(engine::BinaryReader& reader, std::map<uint16_t, std::vector<uint16_t>>& groups) {
  // The smallest group is 6 bytes: a 2-byte key and a 4-byte count of zero cells.
  const int32_t count = ReadCount(reader, 6);
  for (int32_t i = 0; i < count; ++i) {
    const uint16_t key = reader.ReadUInt16();
    std::vector<uint16_t> cells(static_cast<size_t>(ReadCount(reader, 2)));
    for (uint16_t& cell : cells) cell = reader.ReadUInt16();
    groups[key] = std::move(cells);
  }
}

}  // namespace

void GardenHelper::LoadData(GardenConfig& config) {
  MapConfigHelper::OpenForRead(MapType::Garden, "item", [&](engine::BinaryReader& r) { LoadBody(config, r); });
}

void GardenHelper::LoadBody(GardenConfig& config, engine::BinaryReader& r) {
  const int32_t mapWidth = r.ReadInt32();
  const int32_t chunkWidth = r.ReadInt32();
  const int32_t treeFogSize = r.ReadInt32();
  // Both sizes are checked before config is touched, so a refused file changes nothing in it.
  if (mapWidth < 0 || mapWidth > kMaxMapWidth) {
    throw MapConfigFormatError("map width " + std::to_string(mapWidth) + " out of range");
  }
  if (chunkWidth < 0) throw MapConfigFormatError("chunk width " + std::to_string(chunkWidth) + " out of range");
  config.MapWidth = mapWidth;
  config.ChunkWidth = chunkWidth;
  config.TreeFogSize = treeFogSize;

  const int32_t items = ReadCount(r, 5);
  config.ItemDatas.clear();
  config.ItemDatas.reserve(static_cast<size_t>(items));
  for (int32_t i = 0; i < items; ++i) {
    const auto type = static_cast<MapItemType>(r.ReadInt32());
    std::string model = r.ReadString();
    config.ItemDatas.push_back({type, std::move(model)});
  }

  // Whole chunks per map row: width 150 with chunks of 20 gives 7. A chunk width of 0 gives 0
  // instead of dividing by zero.
  const int32_t lineCount = chunkWidth > 0 ? mapWidth / chunkWidth : 0;
  const int32_t chunks = ReadCount(r, 8);
  config.Chunks.clear();
  config.Chunks.reserve(static_cast<size_t>(chunks));
  for (int32_t i = 0; i < chunks; ++i) {
    const int32_t id = r.ReadInt32();
    const int32_t position = r.ReadInt32();
    int32_t cx = 0;
    int32_t cz = 0;
    MapHelper::GetChunkPos(id, lineCount, cx, cz);
    // An id far past the map must not overflow the first cell.
    const auto firstX = static_cast<int32_t>(static_cast<int64_t>(chunkWidth) * cx);
    const auto firstZ = static_cast<int32_t>(static_cast<int64_t>(chunkWidth) * cz);
    config.Chunks.push_back(std::make_unique<GardenItemChunk>(id, position, engine::Vector2Int(firstX, firstZ),
                                                              engine::Vector2Int(chunkWidth, chunkWidth), mapWidth));
  }

  ReadMask(r, config.GridFogMask);
  ReadMask(r, config.GridTreeMask);
  ReadGroups(r, config.Fogs);
  ReadGroups(r, config.AreasFogs);
}

void GardenHelper::LoadData(engine::BinaryReader& reader, int32_t position, GardenChunkConfig& chunk) {
  reader.Seek(position);
  // A list is assigned after it was read whole, so a throw in the trees keeps the items. The calls
  // must follow the order of the lists in the block.
  chunk.Items = LoadGardenItems(reader);
  chunk.Trees = LoadGardenItems(reader);
  chunk.Waters = LoadItems(reader);
}

std::vector<GardenItemData> GardenHelper::LoadGardenItems(engine::BinaryReader& r) {
  std::vector<GardenItemData> items(static_cast<size_t>(ReadCount(r, 6)));
  for (GardenItemData& item : items) {
    item.key = r.ReadByte();
    item.x = r.ReadByte();
    item.z = r.ReadByte();
    item.dx = r.ReadSByte();
    item.dz = r.ReadSByte();
    item.level = r.ReadByte();
  }
  return items;
}

std::vector<MapItemData> GardenHelper::LoadItems(engine::BinaryReader& r) {
  // 5 bytes a record, as waters carry no level. GardenItemManager::AddWaters uses their dx and dz
  // as scale when no drawer takes them.
  const int32_t count = ReadCount(r, 5);
  std::vector<MapItemData> items;
  items.reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    MapItemData& item = items.emplace_back();
    item.key = r.ReadByte();
    item.x = r.ReadByte();
    item.z = r.ReadByte();
    item.dx = r.ReadSByte();
    item.dz = r.ReadSByte();
    item.scale = 0.0f;
    item.hideScale = 0.0f;
  }
  return items;
}

bool GardenHelper::IsCanMove(uint8_t r, uint8_t g) {
  return (r == 1 || r == 3) &&
         (g == static_cast<uint8_t>(GardenMaskItemType::None) || g == static_cast<uint8_t>(GardenMaskItemType::Road));
}

// Just the low byte of maskType counts: 258 asks for mask 2. The test against 0 matters for a
// maskType of 0 or 256, whose low byte would otherwise match cells with mask 0.
bool GardenHelper::IsCanPut(uint8_t r, uint8_t g, int32_t maskType) {
  return r != 0 && g == static_cast<uint8_t>(GardenMaskItemType::None) &&
         r == static_cast<uint8_t>(maskType & 0xFF);
}

}  // namespace Lumora::GameFramework
