// A map's "setting" file in memory: size, zoom and scale ranges, terrain
// rings, item layers and zoom-level boundaries, with their queries. Made by
// a map controller with its map type and filled once by Load.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Rect.h"
#include "engine/Vector.h"
#include "worldmap/core/MapTypes.h"

namespace Lumora::GameFramework {

struct MapAreaSetting {
  MapTerrainType terrainType = MapTerrainType::Center;
  engine::Rect area;  // from the file's xMin, xMax, yMin, yMax; y is the map's z

  // xMin ≤ x < xMax and yMin ≤ z < yMax.
  bool Inside(int32_t x, int32_t z) const;
};

struct MapItemLayerSetting {
  MapItemLayerType LayerType = MapItemLayerType::Item;
  bool FocusMapOnly = false;
  int32_t ChunkWidth = 0;  // cells per chunk side
  int32_t ChunkCount = 0;  // chunks per row and per column
  engine::Vector2 ShowRange;  // item scales, x minimum and y maximum, both inclusive
};

class MapSetting {
 public:
  explicit MapSetting(MapType mapType_) : mapType(mapType_) {}

  // Reads the map's "setting" file; a missing or rejected file leaves width 0
  // and no arrays (logged).
  void Load();

  // Entry layerType of ItemLayers (stored by position), or none.
  const MapItemLayerSetting* GetItemLayerSetting(int32_t layerType) const;
  // The first area in file order that holds the point; OuterRing when none does.
  MapTerrainType GetTerrainType(int32_t x, int32_t y) const;
  // ItemScaleMin below CameraZoomMin; linear above it, with no upper clamp.
  float GetScaleFromCameraZoom(float zoom) const;
  // The camera zooms, truncated, where levels lodMin to lodMax begin and end.
  void GetZoomRangeFromLodRange(int32_t lodMin, int32_t lodMax, int32_t& zoomMin, int32_t& zoomMax) const;
  void GetScaleRangeFromLodRange(int32_t lodMin, int32_t lodMax, float& scaleMin, float& scaleMax) const;

  MapType mapType;
  int32_t width = 0;
  float CameraZoomMin = 0;
  float CameraZoomMax = 0;
  float ItemScaleMin = 0;
  float ItemScaleMax = 0;
  float TreeInitScaleMin = 0;
  float TreeInitScaleMax = 0;
  float TreeHideStart = 0;
  float TreeHideEnd = 0;
  float TreeScaleMax = 0;
  float AppliqueHideStart = 0;
  float AppliqueHideEnd = 0;
  std::vector<int32_t> LodSizes;
  std::vector<MapAreaSetting> TerrainAreas;
  std::vector<MapItemLayerSetting> ItemLayers;
};

}  // namespace Lumora::GameFramework
