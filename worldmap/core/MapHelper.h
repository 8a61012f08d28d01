// Cell and chunk ids on a wrapping square map, sub-cell offsets kept in
// hundredths, the cubic random hide scale, and the folders and paths of item
// templates and configuration files (built once per map and type).
//
// A length (map width or chunk count) of 0 or less, as a map without its
// setting file has, wraps everything to 0 and places every id at (0, 0)
// instead of dividing by zero.
#pragma once

#include <cstdint>
#include <string>

#include "worldmap/core/MapTypes.h"

namespace Lumora::GameFramework {

class MapHelper {
 public:
  // trunc(fmod(value × 100, 100)) in 32-bit float: the hundredths of the
  // fractional part, with value's sign (3.456 → 45, −1.3 → −30).
  static int8_t DecimalToByte(float value);
  // The low byte of value as a signed byte, times 0.01.
  static float DecimalToFloat(int32_t value);
  // value wrapped into 0 … length − 1 (positive remainder).
  static int32_t Clamp(int32_t value, int32_t length);
  static float Clamp(float value, int32_t length);
  // x + count × z; with clamp, both wrapped by count first.
  static int32_t GetChunkId(int32_t x, int32_t z, int32_t count, bool clamp);
  static void GetChunkPos(int32_t id, int32_t count, int32_t& x, int32_t& z);
  // min + (max − min) × r³ with r one draw of engine::Random::value().
  static float GetRandomHideScale(float min, float max);

  static std::string GetMapName(MapType mapType);
  // The template folder, cached per map and type; an item type without one
  // logs "Unsupported ItemType: {0}" once and caches the empty folder.
  static const std::string& GetItemDir(MapType mapType, MapItemType itemType);
  static std::string GetItemPrefabPath(MapType mapType, MapItemType itemType, const std::string& prefabName,
                                       bool editor);
  static bool IsIgnoreScale(MapItemType itemType) { return itemType != MapItemType::Tree; }
  // "Assets/Editor/{0}/config", cached per map.
  static const std::string& GetConfigDir(MapType mapType);
  static std::string GetConfigPath(MapType mapType, const std::string& name, const std::string& ext);
  // "map_{0}_config_{1}": the file's asset name in the content manifests.
  static std::string GetConfigFullFileName(MapType mapType, const std::string& name);

  // Forgets the cached folders, as a new process starts.
  static void ResetCaches();
};

}  // namespace Lumora::GameFramework
