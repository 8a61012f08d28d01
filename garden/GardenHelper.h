// The garden's file readers and its two cell tests.
//
// The "item" body: sizes, item table, chunk directory, fog and tree masks,
// tree fog groups, area fog groups (a repeated key replaces the earlier
// group). A count that is negative or larger than the bytes left can hold
// fails like a short file; a map width outside 0 … 256 (cell ids are 16
// bits) or a negative chunk width refuses the file and keeps it empty.
// Failures end the read and propagate to MapConfigHelper::OpenForRead,
// which logs one line; what was read before stays.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Color.h"
#include "garden/GardenChunkConfig.h"
#include "garden/GardenItemData.h"
#include "worldmap/core/MapItemData.h"

namespace engine {
class BinaryReader;
}

namespace Lumora::GameFramework {

class GardenConfig;

class GardenHelper {
 public:
  static constexpr int32_t kMaxMapWidth = 256;

  // Reads the "item" file of the garden into config.
  static void LoadData(GardenConfig& config);
  // The "item" body from just after the header; throws on damage.
  static void LoadBody(GardenConfig& config, engine::BinaryReader& reader);
  // One chunk block at an absolute position: items, trees, waters. Throws
  // on damage, keeping the lists read whole before it.
  static void LoadData(engine::BinaryReader& reader, int32_t position, GardenChunkConfig& chunk);
  static std::vector<GardenItemData> LoadGardenItems(engine::BinaryReader& reader);
  static std::vector<MapItemData> LoadItems(engine::BinaryReader& reader);

  // R 1 or 3, G None or Road.
  static bool IsCanMove(uint8_t r, uint8_t g);
  static bool IsCanMove(const engine::Color32& color) { return IsCanMove(color.r, color.g); }
  // R not 0, G None, R the low byte of maskType.
  static bool IsCanPut(uint8_t r, uint8_t g, int32_t maskType);
  static bool IsCanPut(const engine::Color32& color, int32_t maskType) { return IsCanPut(color.r, color.g, maskType); }
};

}  // namespace Lumora::GameFramework
