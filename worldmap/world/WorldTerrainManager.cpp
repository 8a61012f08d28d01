/*
 * Keeps a set of kingdom tiles matching the area around the camera and reuses tiles through a
 * pool. Refresh takes missing tiles from the pool or the template, and the chunk cache hands
 * released ones back through PoolTile. Kingdom and fog events re-read the live tiles between area
 * changes. Init must come before Refresh, and Dispose ends both the subscriptions and the tiles.
 */
#include "worldmap/world/WorldTerrainManager.h"

#include <algorithm>
#include <cmath>

#include "core/Debuger.h"
#include "engine/ObjectTree.h"
#include "engine/Serializer.h"
#include "engine/Shader.h"
#include "engine/Transform.h"
#include "worldmap/core/MapDefine.h"
#include "worldmap/core/MapHelper.h"
#include "worldmap/core/MapSetting.h"
#include "worldmap/world/MapLod.h"
#include "worldmap/world/WorldDataHelper.h"
#include "worldmap/world/WorldTerrain.h"

namespace Lumora::GameFramework {

int WorldTerrainManager::ID_MINIMAP_LERP() {
  static const int id = engine::Shader::PropertyToID("_MiniMapLerp");
  return id;
}

WorldTerrainManager::WorldTerrainManager() = default;
WorldTerrainManager::~WorldTerrainManager() { Unsubscribe(); }

void WorldTerrainManager::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("TerrainPrefab", TerrainPrefab);
}

void WorldTerrainManager::OnDestroy() { Dispose(); }

// Tile (3, 2) gets 3 + 10000 × 2 = 20003. Because of the wrapping, tiles 10000 apart along an axis
// share an id, so the visible area must stay narrower than that.
int32_t WorldTerrainManager::TileId(int32_t cx, int32_t cz) {
  return MapHelper::GetChunkId(cx, cz, kTileIdCount, true);
}

void WorldTerrainManager::Init(const MapSetting& setting) {
  m_setting = &setting;
  // The release callback captures this and pools the tile instead of destroying it, so the cache
  // must not outlive the manager.
  m_terrainChunkCache = std::make_unique<MapChunkCache<engine::Ref<WorldTerrain>>>(
      nullptr, [this](engine::Ref<WorldTerrain> tile) { PoolTile(tile); });
  m_area = MapRefreshArea{};
  // Stays (0, 0) when the template has no minimap with a level-of-detail range; UpdateZoom then
  // ignores any size other than 0.
  m_minimapRange = {0, 0};
  if (engine::GameObject* prefab = TerrainPrefab.Get()) {
    const WorldTerrain* terrain = prefab->GetComponent<WorldTerrain>();
    const engine::Transform* minimap = terrain ? terrain->Minimap.Get() : nullptr;
    if (const MapLodObject* lod = minimap ? MapLodObject::Get(minimap->gameObject()) : nullptr) {
      setting.GetZoomRangeFromLodRange(static_cast<int32_t>(lod->range.min), static_cast<int32_t>(lod->range.max),
                                       m_minimapRange[0], m_minimapRange[1]);
    }
  } else {
    Debuger::LogError("WorldTerrainManager: no tile template, the kingdom tiles stay empty");
  }
  // Drops the subscriptions of an earlier Init first; otherwise their handles would be overwritten
  // and those listeners could no longer be removed.
  Unsubscribe();
  m_onKingdomChange = WorldDataDefine::onKingdomChange.AddListener([this] { RefreshCurrentTerrain(); });
  m_onFogInit = WorldDataDefine::onFogInit.AddListener([this] { RefreshCurrentTerrain(); });
}

// A handle of 0 means not subscribed, so repeated calls from Init, Dispose and the destructor do
// no harm. The listeners capture this and have to be gone before the manager is.
void WorldTerrainManager::Unsubscribe() {
  if (m_onKingdomChange) WorldDataDefine::onKingdomChange.RemoveListener(m_onKingdomChange);
  if (m_onFogInit) WorldDataDefine::onFogInit.RemoveListener(m_onFogInit);
  m_onKingdomChange = 0;
  m_onFogInit = 0;
}

// When the area check reports no change, the pass ends before touching the cache. Otherwise the
// order matters: Prepare opens the pass, the loop adds the tiles in view, and UnloadChunks comes
// last to release those that were left out.
void WorldTerrainManager::Refresh(const engine::Vector3& p) {
  if (!m_setting || !m_terrainChunkCache) return;
  const int32_t w = m_setting->width;
  if (!m_area.Check(p, MapDefine::CameraViewOffset, w)) return;
  m_terrainChunkCache->Prepare();
  for (int32_t cz = m_area.Top; cz <= m_area.Bottom; ++cz) {
    for (int32_t cx = m_area.Left; cx <= m_area.Right; ++cx) {
      const int32_t id = TileId(cx, cz);
      engine::Ref<WorldTerrain> tile;
      // An entry whose tile object has been destroyed counts as missing and is replaced under the
      // same id.
      if (!m_terrainChunkCache->GetChunk(id, tile) || !tile.Get()) {
        WorldTerrain* fresh = TakeTile();
        // Without a template the id stays empty, and a later pass tries it again.
        if (!fresh) continue;
        fresh->Init(w, cx, cz);
        // A pooled tile may have missed ShowResource calls while it was out of the cache, so the
        // current setting is applied here.
        fresh->ShowResource(m_showResource);
        tile = engine::Ref<WorldTerrain>(fresh);
      }
      // Tiles that were already cached are added again too, which keeps them in the current pass.
      m_terrainChunkCache->AddChunk(id, tile);
    }
  }
  m_terrainChunkCache->UnloadChunks();
}

// Pooled references whose object has died are discarded until a live one turns up. A reused tile
// still carries its former offset and fog state, so the caller must run Init on it.
WorldTerrain* WorldTerrainManager::TakeTile() {
  while (!m_terrainCache.empty()) {
    engine::Ref<WorldTerrain> pooled = m_terrainCache.front();
    m_terrainCache.pop_front();
    if (WorldTerrain* tile = pooled.Get()) {
      tile->gameObject()->SetActive(true);
      return tile;
    }
  }
  engine::GameObject* prefab = TerrainPrefab.Get();
  if (!prefab) return nullptr;
  engine::GameObject* instance = engine::Instantiate(prefab, transform());
  instance->SetActive(true);
  // A template without the component gets one with unassigned parts, which the tile's methods
  // tolerate.
  WorldTerrain* tile = instance->GetOrAddComponent<WorldTerrain>();
  tile->ShowResource(m_showResource);
  return tile;
}

void WorldTerrainManager::PoolTile(const engine::Ref<WorldTerrain>& tile) {
  WorldTerrain* live = tile.Get();
  if (!live) return;
  live->gameObject()->SetActive(false);
  m_terrainCache.push_back(tile);
}

// Null can also mean that the id is cached but its object has been destroyed.
WorldTerrain* WorldTerrainManager::GetTerrain(int32_t id) const {
  engine::Ref<WorldTerrain> tile;
  if (!m_terrainChunkCache || !m_terrainChunkCache->GetChunk(id, tile)) return nullptr;
  return tile.Get();
}

// The blend value is a global shader float, so no tile is touched here. With a range of 10 to 30,
// size 15 gives (15 - 10) / 20 = 0.25. Outside the range the last value stays in force.
void WorldTerrainManager::UpdateZoom(float size) {
  const auto lower = static_cast<float>(m_minimapRange[0]);
  const auto upper = static_cast<float>(m_minimapRange[1]);
  if (size < lower || size > upper) return;
  // Equal bounds leave nothing to blend over.
  const float t = upper > lower ? std::clamp((size - lower) / (upper - lower), 0.0f, 1.0f) : 0.0f;
  engine::Shader::SetGlobalFloat(engine::Shader::IDToProperty(ID_MINIMAP_LERP()), t);
}

// The flag is stored even before Init, so tiles created later pick it up.
void WorldTerrainManager::ShowResource(bool visible) {
  m_showResource = visible;
  if (!m_terrainChunkCache) return;
  for (const auto& [id, tile] : m_terrainChunkCache->Chunks()) {
    if (WorldTerrain* live = tile.Get()) live->ShowResource(visible);
  }
}

// Pooled tiles are left out, as they read their kingdom afresh in Init when they are reused.
void WorldTerrainManager::RefreshCurrentTerrain() {
  if (!m_terrainChunkCache) return;
  for (const auto& [id, tile] : m_terrainChunkCache->Chunks()) {
    if (WorldTerrain* live = tile.Get()) live->Refresh();
  }
}

void WorldTerrainManager::RefreshState() {
  if (!m_terrainChunkCache) return;
  for (const auto& [id, tile] : m_terrainChunkCache->Chunks()) {
    if (WorldTerrain* live = tile.Get()) live->RefreshState();
  }
}

// The chunk cache is disposed before the pool is emptied, so that tiles it releases through
// PoolTile are destroyed by the loop as well. With the cache and setting cleared, later Refresh
// and ShowResource calls leave tiles alone until the next Init.
void WorldTerrainManager::Dispose() {
  Unsubscribe();
  if (m_terrainChunkCache) m_terrainChunkCache->Dispose();
  for (const engine::Ref<WorldTerrain>& tile : m_terrainCache) {
    if (WorldTerrain* live = tile.Get()) engine::Object::Destroy(live->gameObject());
  }
  m_terrainCache.clear();
  m_terrainChunkCache.reset();
  m_setting = nullptr;
}

}  // namespace Lumora::GameFramework
