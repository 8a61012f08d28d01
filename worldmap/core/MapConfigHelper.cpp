/*
 * Reads a map's binary configuration, either from its config path or from a copy in persistent
 * storage. For settings, masks and items, OpenForRead finds the stream and ReadGuarded checks the
 * header, runs the matching body reader and logs a failure instead of passing it on. The setting
 * must be read first, because its map type selects the other files and its width gives the size of
 * the mask. Terrain goes another way: the caller gets the open stream and reads single chunks from
 * it by position, and the item file stores such a position for each chunk it lists.
 */
#include "worldmap/core/MapConfigHelper.h"

#include <algorithm>

#include "core/ConfigData.h"
#include "core/Debuger.h"
#include "core/FileHelper.h"
#include "core/Helper.h"
#include "worldmap/core/MapHelper.h"
#include "worldmap/core/MapItemConfig.h"
#include "worldmap/core/MapItemRecords.h"
#include "worldmap/core/MapSetting.h"

namespace Lumora::GameFramework {
namespace {

// CopyConfigToPersistent copies just these names, so a new kind of file has to be added here as
// well.
constexpr const char* kFileNames[] = {"setting", "mask", "item", "terrain"};

// A count followed by that many elements of at least elementSize bytes each.
int32_t ReadCount(engine::BinaryReader& reader, int64_t elementSize) {
  // Taken before the read, so the error points at the count itself and not at the byte after it.
  const int64_t at = reader.Position();
  const int32_t n = reader.ReadInt32();
  // Refuses a count the rest of the stream cannot hold before a caller allocates for it: with 100
  // bytes left and 20-byte elements, 5 passes and 6 throws. The product is formed in 64 bits,
  // since 2,000,000,000 times 20 would overflow 32.
  if (n < 0 || static_cast<int64_t>(n) * elementSize > reader.Remaining()) {
    throw MapConfigFormatError("malformed count " + std::to_string(n) + " at offset " + std::to_string(at));
  }
  return n;
}

// Turns a short read into an exception, for data where every byte is required. The mask reader
// calls Read directly because it accepts a short file.
void ReadExactly(engine::BinaryReader& reader, uint8_t* dest, size_t count) {
  if (reader.Read(dest, count) != count) throw engine::EndOfStreamError("Unable to read beyond the end of the stream.");
}

}  // namespace

void MapConfigHelper::HeaderData::Read(engine::BinaryReader& reader) {
  version = reader.ReadByte();
  minVersion = reader.ReadByte();
  // The unused bytes still have to be read: they bring the reader to offset 4, where the body
  // starts.
  unused1 = reader.ReadByte();
  unused2 = reader.ReadByte();
}

void MapConfigHelper::CopyConfigToPersistent(MapType mapType) {
  if (!ConfigData::Instance().AssetBundleMode || !MapHelper::GetConfigDir(mapType).starts_with("Assets/")) return;
  for (const char* name : kFileNames) CopyToPersistent(mapType, name);
}

std::string MapConfigHelper::CopyToPersistent(MapType mapType, const std::string& name) {
  return Helper::CopyToPersistent(MapHelper::GetConfigFullFileName(mapType, name));
}

std::unique_ptr<std::istream> MapConfigHelper::LoadFileStream(MapType mapType, const std::string& name) {
  std::string path = MapHelper::GetConfigPath(mapType, name, ".bytes");
  // The hook may be unset, so it is tested before it is called. The persistent copy is used only
  // when the hook returns true and asset bundle mode is on; otherwise the config path stands.
  if (entryComponentExists && entryComponentExists() && ConfigData::Instance().AssetBundleMode) {
    path = CopyToPersistent(mapType, name);
  }
  // A missing file is not an error: OpenForRead then returns without logging and the target keeps
  // its present values.
  if (!FileHelper::IsFileExist(path)) return nullptr;
  return engine::BinaryReader::OpenFile(path);
}

// The header is still unread in the returned stream, unlike with OpenForRead, so checking it is
// left to the caller. Null when the file is missing.
std::unique_ptr<std::istream> MapConfigHelper::LoadTerrainConfig(MapType mapType) {
  return LoadFileStream(mapType, "terrain");
}

void MapConfigHelper::ReadAndCheckHeader(engine::BinaryReader& reader) {
  HeaderData header;
  header.Read(reader);
  // Thrown before the handler runs, so an unsupported version leaves the target untouched.
  if (!header.Supported()) throw MapConfigFormatError("文件版本不支持!!!");
}

void MapConfigHelper::ReadGuarded(engine::BinaryReader& reader, const std::string& label, const ReadHandler& handler) {
  try {
    ReadAndCheckHeader(reader);
    if (handler) handler(reader);
  } catch (const std::exception& e) {
    // What the handler filled stays; the caller sees a partial configuration.
    Debuger::LogError("Map configuration {0}: {1}", {engine::FormatArg(label), engine::FormatArg(e.what())});
  }
}

void MapConfigHelper::OpenForRead(MapType mapType, const std::string& fileName, const ReadHandler& handler) {
  auto stream = LoadFileStream(mapType, fileName);
  if (!stream) return;
  // The reader takes over the stream and ends with this function; a handler must not keep a
  // reference to it.
  engine::BinaryReader reader(std::move(stream));
  ReadGuarded(reader, MapHelper::GetConfigFullFileName(mapType, fileName), handler);
}

void MapConfigHelper::ReadSetting(MapSetting& setting) {
  OpenForRead(setting.mapType, "setting", [&](engine::BinaryReader& r) { ReadSettingBody(setting, r); });
}

void MapConfigHelper::ReadMaskData(MapItemConfig& config) {
  OpenForRead(config.Setting().mapType, "mask", [&](engine::BinaryReader& r) { ReadMaskBody(config, r); });
}

void MapConfigHelper::ReadItemData(MapItemConfig& config) {
  OpenForRead(config.Setting().mapType, "item", [&](engine::BinaryReader& r) { ReadItemBody(config, r); });
}

void MapConfigHelper::ReadSettingBody(MapSetting& s, engine::BinaryReader& r) {
  s.width = r.ReadInt32();
  // The order of this list is the order in the file: eleven floats, 44 bytes, directly after the
  // width.
  for (float* field : {&s.CameraZoomMin, &s.CameraZoomMax, &s.ItemScaleMin, &s.ItemScaleMax, &s.TreeInitScaleMin,
                       &s.TreeInitScaleMax, &s.TreeHideStart, &s.TreeHideEnd, &s.TreeScaleMax, &s.AppliqueHideStart,
                       &s.AppliqueHideEnd}) {
    *field = r.ReadSingle();
  }
  // An area takes 20 bytes: a 4-byte type and four floats.
  s.TerrainAreas.assign(static_cast<size_t>(ReadCount(r, 20)), {});
  for (MapAreaSetting& area : s.TerrainAreas) {
    area.terrainType = static_cast<MapTerrainType>(r.ReadInt32());
    // Read into locals because C++ does not fix the order in which arguments are evaluated. The
    // file also stores both x bounds first, while MinMaxRect takes both minima first.
    const float xMin = r.ReadSingle();
    const float xMax = r.ReadSingle();
    const float yMin = r.ReadSingle();
    const float yMax = r.ReadSingle();
    area.area = engine::Rect::MinMaxRect(xMin, yMin, xMax, yMax);
  }
  // 21 bytes: five 4-byte fields and a one-byte boolean.
  s.ItemLayers.assign(static_cast<size_t>(ReadCount(r, 21)), {});
  for (MapItemLayerSetting& layer : s.ItemLayers) {
    layer.LayerType = static_cast<MapItemLayerType>(r.ReadInt32());
    layer.FocusMapOnly = r.ReadBoolean();
    layer.ChunkWidth = r.ReadInt32();
    layer.ChunkCount = r.ReadInt32();
    layer.ShowRange.x = r.ReadSingle();
    layer.ShowRange.y = r.ReadSingle();
  }
  s.LodSizes.assign(static_cast<size_t>(ReadCount(r, 4)), 0);
  for (int32_t& size : s.LodSizes) size = r.ReadInt32();
}

void MapConfigHelper::ReadMaskBody(MapItemConfig& config, engine::BinaryReader& r) {
  const int32_t width = config.Setting().width;
  // Without a positive width there is no size to go by, so Masks stays as it was.
  if (width <= 0) return;
  // The size comes from the setting, not from this file; a width whose
  // cell ids leave 32 bits cannot be a map.
  if (width > kMaxWidth) throw MapConfigFormatError("map width " + std::to_string(width) + " out of range");
  // One byte covers two cells: a width of 1000 gives 500,000 bytes.
  const size_t size = static_cast<size_t>(width) * static_cast<size_t>(width) / 2;
  config.Masks.assign(size, 0);
  // One read: a short file leaves the rest None.
  r.Read(config.Masks.data(), size);
}

void MapConfigHelper::ReadItemBody(MapItemConfig& config, engine::BinaryReader& r) {
  config.PrefabCodes.assign(static_cast<size_t>(ReadCount(r, 4)), 0);
  for (int32_t& code : config.PrefabCodes) code = r.ReadInt32();

  // 20 is the smallest possible record: four 4-byte fields and the count of an empty tree list.
  // The list's own count is checked again when it is read.
  config.Trees.assign(static_cast<size_t>(ReadCount(r, 20)), {});
  for (MapTreeInfo& tree : config.Trees) {
    tree.breedWidth = r.ReadInt32();
    tree.randomOffset = r.ReadSingle();
    tree.breedCountMin = r.ReadInt32();
    tree.breedCountMax = r.ReadInt32();
    tree.trees.resize(static_cast<size_t>(ReadCount(r, 1)));
    ReadExactly(r, tree.trees.data(), tree.trees.size());
  }

  config.Forests.assign(static_cast<size_t>(ReadCount(r, 5)), {});
  for (MapForestInfo& forest : config.Forests) {
    forest.key = r.ReadByte();
    forest.trees.resize(static_cast<size_t>(ReadCount(r, 13)));
    for (MapForestInfo::Tree& t : forest.trees) {
      t.key = r.ReadByte();
      t.dx = r.ReadSingle();
      t.dz = r.ReadSingle();
      t.scale = r.ReadSingle();
    }
  }

  // Keys are bytes: no more than 256 entries can be distinct.
  const int32_t attaches = ReadCount(r, 5);
  // Emptied first, or loading the same configuration again would meet its own earlier keys and
  // report them as duplicates.
  config.ItemAttaches.clear();
  config.ItemAttaches.reserve(static_cast<size_t>(std::min(attaches, 256)));
  for (int32_t i = 0; i < attaches; ++i) {
    const uint8_t key = r.ReadByte();
    // An attached item takes 13 bytes: a one-byte key and three floats.
    const int32_t m = ReadCount(r, 13);
    if (config.ItemAttaches.contains(key)) {
      throw MapConfigFormatError("duplicate attachment key " + std::to_string(key));
    }
    // Entered before it is filled: a read that ends inside keeps it.
    auto& items = config.ItemAttaches[key];
    items.reserve(static_cast<size_t>(m));
    for (int32_t j = 0; j < m; ++j) {
      MapAttachesItemInfo& item = items.emplace_back();
      item.key = r.ReadByte();
      item.x = r.ReadSingle();
      item.z = r.ReadSingle();
      item.scale = r.ReadSingle();
    }
  }

  const int32_t scales = ReadCount(r, 5);
  config.ItemScales.clear();
  config.ItemScales.reserve(static_cast<size_t>(std::min(scales, 256)));
  for (int32_t i = 0; i < scales; ++i) {
    const uint8_t key = r.ReadByte();
    const float scale = r.ReadSingle();
    // emplace leaves an existing entry alone and returns false, so the first scale is kept when a
    // repeated key throws.
    if (!config.ItemScales.emplace(key, scale).second) {
      throw MapConfigFormatError("duplicate hide-scale key " + std::to_string(key));
    }
  }

  const int32_t layers = ReadCount(r, 8);
  for (int32_t i = 0; i < layers; ++i) {
    const int32_t layerType = r.ReadInt32();
    // Checked before the cast, so GetItemChunk is never given a layer type outside 0 to Count - 1.
    if (layerType < 0 || layerType >= static_cast<int32_t>(MapItemLayerType::Count)) {
      throw MapConfigFormatError("layer type " + std::to_string(layerType) + " out of range");
    }
    const int32_t m = ReadCount(r, 8);
    for (int32_t j = 0; j < m; ++j) {
      const int32_t id = r.ReadInt32();
      const int32_t position = r.ReadInt32();
      // Only the position is stored here; the chunk's items are read when ReadTerrainChunk is
      // called with it.
      config.GetItemChunk(static_cast<MapItemLayerType>(layerType), id).Position = position;
    }
  }
}

// Has no guard of its own: a bad count or a failed read throws to the caller, and the lists filled
// up to then keep their contents.
void MapConfigHelper::ReadTerrainChunk(MapItemChunkConfig& config, engine::BinaryReader& r, int32_t position) {
  r.Seek(position);
  config.Items.assign(static_cast<size_t>(ReadCount(r, 5)), {});
  for (MapItemInfo& item : config.Items) {
    item.key = r.ReadByte();
    item.x = r.ReadByte();
    item.z = r.ReadByte();
    // The offsets are signed bytes, -128 to 127, while x and z are unsigned, 0 to 255.
    item.dx = r.ReadSByte();
    item.dz = r.ReadSByte();
  }
  // The three lists share one 3-byte record format, so swapping them here would still parse but
  // put the items in the wrong lists.
  for (auto* list : {&config.Simples, &config.Trees, &config.Forests}) {
    list->assign(static_cast<size_t>(ReadCount(r, 3)), {});
    for (MapSimpleItemInfo& item : *list) {
      item.key = r.ReadByte();
      item.x = r.ReadByte();
      item.z = r.ReadByte();
    }
  }
}

}  // namespace Lumora::GameFramework
