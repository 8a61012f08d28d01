/*
 * Answers queries on a map's loaded settings: the terrain at a cell, an item layer by position,
 * and the conversion from zoom levels to camera zooms and on to item scales.
 */
#include "worldmap/core/MapSetting.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "worldmap/core/MapConfigHelper.h"

namespace Lumora::GameFramework {

bool MapAreaSetting::Inside(int32_t x, int32_t z) const {
  const auto fx = static_cast<float>(x);
  const auto fz = static_cast<float>(z);
  // The upper bounds are exclusive, so areas sharing an edge do not both claim its cells.
  return area.XMin() <= fx && fx < area.XMax() && area.YMin() <= fz && fz < area.YMax();
}

void MapSetting::Load() { MapConfigHelper::ReadSetting(*this); }

const MapItemLayerSetting* MapSetting::GetItemLayerSetting(int32_t layerType) const {
  if (layerType < 0 || static_cast<size_t>(layerType) >= ItemLayers.size()) return nullptr;
  return &ItemLayers[static_cast<size_t>(layerType)];
}

MapTerrainType MapSetting::GetTerrainType(int32_t x, int32_t y) const {
  // Areas may overlap; the earlier one wins, so their order matters.
  for (const MapAreaSetting& a : TerrainAreas) {
    if (a.Inside(x, y)) return a.terrainType;
  }
  return MapTerrainType::OuterRing;
}

float MapSetting::GetScaleFromCameraZoom(float zoom) const {
  if (zoom < CameraZoomMin) return ItemScaleMin;
  // With zooms 10 to 30 and scales 1 to 2, zoom 20 gives 1.5 and zoom 40 gives 2.5.
  return ItemScaleMin + (zoom - CameraZoomMin) / (CameraZoomMax - CameraZoomMin) * (ItemScaleMax - ItemScaleMin);
}

namespace {

// A zoom from the file as a whole number: truncated, clamped to the int
// range, 0 for a value that is not a number (a damaged file).
int32_t ZoomToInt(float zoom) {
  if (!std::isfinite(zoom)) return zoom > 0 ? INT32_MAX : (zoom < 0 ? INT32_MIN : 0);
  // Clamps as double because INT32_MAX has no exact float value.
  return static_cast<int32_t>(std::clamp<double>(zoom, INT32_MIN, INT32_MAX));
}

}  // namespace

// LodSizes[i] ends level i and begins level i + 1. With sizes 10, 20, 30, levels 1 to 2 give zooms
// 10 to 30. A lodMin of 0 or less starts at the camera minimum; a negative lodMax ends at the
// camera maximum.
void MapSetting::GetZoomRangeFromLodRange(int32_t lodMin, int32_t lodMax, int32_t& zoomMin, int32_t& zoomMax) const {
  const auto n = static_cast<int32_t>(LodSizes.size());
  const int32_t first = ZoomToInt(CameraZoomMin);
  const int32_t last = ZoomToInt(CameraZoomMax);
  if (n == 0) {
    zoomMin = first;
    zoomMax = last;
    return;
  }
  // Levels beyond the table end where the zoom range ends.
  zoomMin = lodMin <= 0 ? first : (lodMin - 1 < n ? LodSizes[static_cast<size_t>(lodMin - 1)] : last);
  zoomMax = lodMax >= 0 && lodMax < n ? LodSizes[static_cast<size_t>(lodMax)] : last;
}

void MapSetting::GetScaleRangeFromLodRange(int32_t lodMin, int32_t lodMax, float& scaleMin, float& scaleMax) const {
  int32_t zoomMin = 0;
  int32_t zoomMax = 0;
  GetZoomRangeFromLodRange(lodMin, lodMax, zoomMin, zoomMax);
  // The zooms are already truncated, so a camera minimum of 10.5 arrives as 10 and yields
  // ItemScaleMin.
  scaleMin = GetScaleFromCameraZoom(static_cast<float>(zoomMin));
  scaleMax = GetScaleFromCameraZoom(static_cast<float>(zoomMax));
}

}  // namespace Lumora::GameFramework
