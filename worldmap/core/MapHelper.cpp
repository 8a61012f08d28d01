/*
 * Does the wrapping arithmetic that turns cells into ids and back, packs fractions into signed
 * bytes, and composes the paths of templates and configuration files. Folder strings are built on
 * first request and kept in function-local maps; the other path functions build on them.
 */
#include "worldmap/core/MapHelper.h"

#include <cmath>
#include <map>
#include <utility>

#include "core/Debuger.h"
#include "engine/Random.h"
#include "engine/StringFormat.h"
#include "worldmap/core/MapDefine.h"

namespace Lumora::GameFramework {
namespace {

std::map<std::pair<MapType, MapItemType>, std::string>& ItemDirs() {
  // Map nodes do not move on insertion, so references handed out from here stay valid until
  // ResetCaches.
  static std::map<std::pair<MapType, MapItemType>, std::string> dirs;
  return dirs;
}

std::map<MapType, std::string>& ConfigDirs() {
  static std::map<MapType, std::string> dirs;
  return dirs;
}

const char* ItemDirFormat(MapItemType itemType) {
  switch (itemType) {
    case MapItemType::Surface: return "scene/{0}/scenery/surface";
    case MapItemType::Water: return "scene/{0}/scenery/water";
    case MapItemType::Applique: return "scene/{0}/scenery/applique";
    case MapItemType::Mountain: return "scene/{0}/scenery/mountain";
    case MapItemType::Forest: return "scene/{0}/scenery/forest";
    // Decorations live in the scenery building folder, apart from the one that buildings and mines
    // share below.
    case MapItemType::Decorate: return "scene/{0}/scenery/building";
    case MapItemType::Building:
    case MapItemType::Mine: return "scene/{0}/building";
    case MapItemType::Tree: return "scene/{0}/scenery/tree";
    default: return nullptr;
  }
}

}  // namespace

int8_t MapHelper::DecimalToByte(float value) {
  const float hundredths = std::fmod(value * 100.0f, 100.0f);
  // The remainder lies strictly between −100 and 100, so it fits a signed byte.
  return static_cast<int8_t>(std::trunc(hundredths));
}

float MapHelper::DecimalToFloat(int32_t value) {
  // The sign comes from bit 7 of the low byte: 226 is read as −30 and gives −0.30. Higher bits are
  // dropped.
  return static_cast<float>(static_cast<int8_t>(static_cast<uint8_t>(value & 0xFF))) * 0.01f;
}

int32_t MapHelper::Clamp(int32_t value, int32_t length) {
  if (length <= 0) return 0;
  int32_t r = value % length;
  // The C++ remainder takes the sign of value: −1 with length 10 gives −1 here, then 9.
  if (r < 0) r += length;
  return r;
}

float MapHelper::Clamp(float value, int32_t length) {
  if (length <= 0) return 0.0f;
  float r = std::fmod(value, static_cast<float>(length));
  // Same correction as for integers: −0.5 with length 100 becomes 99.5.
  if (r < 0.0f) r += static_cast<float>(length);
  return r;
}

int32_t MapHelper::GetChunkId(int32_t x, int32_t z, int32_t count, bool clamp) {
  // Callers that pass clamp as false get the raw sum, so x outside 0 … count − 1 can produce the
  // id of a cell in another row.
  if (clamp) {
    x = Clamp(x, count);
    z = Clamp(z, count);
  }
  // Unclamped ids of far cells may leave 32 bits; they wrap as the int arithmetic of the files does.
  return static_cast<int32_t>(static_cast<uint32_t>(x) + static_cast<uint32_t>(count) * static_cast<uint32_t>(z));
}

// Undoes GetChunkId for coordinates in range: with count 100, cell (3, 2) has id 203, and 203
// splits into 3 and 2 again. A negative id gives negative or zero parts, as nothing is wrapped
// here.
void MapHelper::GetChunkPos(int32_t id, int32_t count, int32_t& x, int32_t& z) {
  if (count <= 0) {
    x = 0;
    z = 0;
    return;
  }
  x = id % count;
  z = id / count;
}

float MapHelper::GetRandomHideScale(float min, float max) {
  const float r = engine::Random::value();
  // Cubing crowds the results towards min: with the range 1 to 3, a draw of 0.5 gives 1 + 2 ×
  // 0.125 = 1.25.
  return min + (max - min) * (r * r * r);
}

std::string MapHelper::GetMapName(MapType mapType) { return std::string(MapDefine::MapName(mapType)); }

const std::string& MapHelper::GetItemDir(MapType mapType, MapItemType itemType) {
  auto& dirs = ItemDirs();
  const auto key = std::make_pair(mapType, itemType);
  if (auto it = dirs.find(key); it != dirs.end()) return it->second;
  std::string dir;
  if (const char* format = ItemDirFormat(itemType)) {
    dir = engine::StringFormat(format, GetMapName(mapType));
  } else {
    Debuger::LogError("Unsupported ItemType: {0}", {engine::FormatArg(ToString(itemType))});
  }
  return dirs.emplace(key, std::move(dir)).first->second;
}

std::string MapHelper::GetItemPrefabPath(MapType mapType, MapItemType itemType, const std::string& prefabName,
                                         bool editor) {
  return engine::StringFormat("{0}{1}/{2}.prefab", editor ? "Assets/Data/" : "", GetItemDir(mapType, itemType),
                              prefabName);
}

const std::string& MapHelper::GetConfigDir(MapType mapType) {
  auto& dirs = ConfigDirs();
  if (auto it = dirs.find(mapType); it != dirs.end()) return it->second;
  return dirs.emplace(mapType, engine::StringFormat("Assets/Editor/{0}/config", GetMapName(mapType))).first->second;
}

std::string MapHelper::GetConfigPath(MapType mapType, const std::string& name, const std::string& ext) {
  // No separator is put between name and ext, so ext must bring its own dot.
  return engine::StringFormat("{0}/{1}{2}", GetConfigDir(mapType), name, ext);
}

std::string MapHelper::GetConfigFullFileName(MapType mapType, const std::string& name) {
  return engine::StringFormat("map_{0}_config_{1}", GetMapName(mapType), name);
}

// Invalidates every reference that GetItemDir and GetConfigDir have returned.
void MapHelper::ResetCaches() {
  ItemDirs().clear();
  ConfigDirs().clear();
}

}  // namespace Lumora::GameFramework
