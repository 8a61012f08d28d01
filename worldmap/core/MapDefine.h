// The constants of every map. CameraViewOffset is the one variable: the
// active map controller rewrites it as its camera zooms.
#pragma once

#include <cstdint>
#include <string_view>

#include "worldmap/core/MapTypes.h"

namespace Lumora::GameFramework {

struct MapDefine {
  // The configuration version this reader accepts.
  static constexpr uint8_t Version = 1;
  // Camera orthographic size to the half-width, in cells, to keep filled.
  static constexpr float CameraSizeToOffset = 1.4142135f;
  static constexpr int32_t kCameraViewOffsetStart = 8;
  // Cells around the camera that every map layer keeps loaded.
  static inline int32_t CameraViewOffset = kCameraViewOffsetStart;

  // "world", "arsenal", ...; empty for a value outside MapType.
  static std::string_view MapName(MapType type);
  // The name stem of an item type's templates; empty for None, MapObject and
  // values outside MapItemType, which have none.
  static std::string_view ItemName(MapItemType type);
};

}  // namespace Lumora::GameFramework
