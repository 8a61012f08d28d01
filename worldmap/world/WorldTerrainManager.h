// The kingdom tiles of the world map: one WorldTerrain (an instance of the
// tile template) for every tile around the camera, keyed by tile id; tiles
// that leave the view are deactivated and pooled first in, first out, and
// destroyed only by Dispose. Driven by the world map controller.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Vector.h"
#include "worldmap/core/MapChunkCache.h"
#include "worldmap/core/MapRefreshArea.h"

namespace Lumora::GameFramework {

class MapSetting;
class WorldTerrain;

class WorldTerrainManager : public engine::Behaviour {
 public:
  // Tiles per side of the id space: ids are x + 10000 × z, both wrapped.
  static constexpr int32_t kTileIdCount = 10000;
  // The id of the global shader float "_MiniMapLerp", resolved on first use.
  static int ID_MINIMAP_LERP();

  WorldTerrainManager();
  ~WorldTerrainManager() override;
  std::string TypeName() const override { return "WorldTerrainManager"; }
  void Transfer(engine::Serializer& s) override;

  // The setting must outlive Dispose.
  void Init(const MapSetting& setting);
  // Every frame, with the camera root's local position.
  void Refresh(const engine::Vector3& posCamera);
  void UpdateZoom(float size);
  void ShowResource(bool visible);
  void RefreshCurrentTerrain();
  void RefreshState();
  void Dispose();

  static int32_t TileId(int32_t cx, int32_t cz);
  // The live tile of that id, or null.
  WorldTerrain* GetTerrain(int32_t id) const;
  size_t LiveCount() const { return m_terrainChunkCache ? m_terrainChunkCache->Chunks().size() : 0; }
  size_t PooledCount() const { return m_terrainCache.size(); }
  const std::array<int32_t, 2>& MinimapRange() const { return m_minimapRange; }
  const MapRefreshArea& Area() const { return m_area; }

  engine::Ref<engine::GameObject> TerrainPrefab;

 protected:
  void OnDestroy() override;

 private:
  WorldTerrain* TakeTile();
  void PoolTile(const engine::Ref<WorldTerrain>& tile);
  void Unsubscribe();

  const MapSetting* m_setting = nullptr;
  std::unique_ptr<MapChunkCache<engine::Ref<WorldTerrain>>> m_terrainChunkCache;
  std::deque<engine::Ref<WorldTerrain>> m_terrainCache;
  MapRefreshArea m_area;
  std::array<int32_t, 2> m_minimapRange{0, 0};
  bool m_showResource = false;
  int m_onKingdomChange = 0;
  int m_onFogInit = 0;
};

}  // namespace Lumora::GameFramework
