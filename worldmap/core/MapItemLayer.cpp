/*
 * Shows one static layer of map items by passing each chunk's items either to an instanced drawer
 * or to the item manager. The base class picks the visible chunks and calls their Show and Hide,
 * which come back here as AddItems and RemoveItems. Scale and offset changes go to the drawers
 * first and then start a new chunk pass. The drawers in turn use the layer as their source for
 * prototypes, meshes, materials and cell visibility, so they are cleared while the layer still
 * exists.
 */
#include "worldmap/core/MapItemLayer.h"

#include <cmath>
#include <limits>

#include "assets/LoadModule.h"
#include "core/Debuger.h"
#include "engine/Asset.h"
#include "engine/Mesh.h"
#include "engine/StringFormat.h"
#include "worldmap/core/MapDefine.h"
#include "worldmap/core/MapHelper.h"
#include "worldmap/core/MapInstancingTree.h"
#include "worldmap/core/MapInstancingWater.h"
#include "worldmap/core/MapItemChunk.h"
#include "worldmap/core/MapItemConfig.h"
#include "worldmap/core/MapItemManager.h"
#include "worldmap/core/MapMaskCodeParser.h"
#include "worldmap/core/MapSetting.h"

namespace Lumora::GameFramework {

MapItemLayer::MapItemLayer(MapItemLayerType layerType, MapItemConfig& config, MapItemManager& itemManager)
    : m_layerType(layerType), m_config(&config), m_itemManager(&itemManager) {
  const MapSetting& setting = config.Setting();
  if (const MapItemLayerSetting* layer = setting.GetItemLayerSetting(static_cast<int32_t>(layerType))) {
    Init(setting.width, layer->ChunkWidth, layer->ShowRange, layer->FocusMapOnly);
  } else {
    // A show range of (0, 0) puts every positive scale outside it, so a layer without a setting
    // shows no chunks at the default scale of 1.
    Init(setting.width, setting.width, engine::Vector2(0.0f, 0.0f), false);
  }
}

// Deferred: a layer may go while the scene is tearing its objects down.
MapItemLayer::~MapItemLayer() {
  for (auto& [key, prototype] : m_prototypes) {
    // The reference may be empty by now if the object has already been destroyed, hence the check.
    if (engine::GameObject* go = prototype.Get()) engine::Object::Destroy(go);
  }
}

bool MapItemLayer::IsNeedShow(float x, float z) const {
  if (m_itemManager->EnableClamp) return true;
  const auto last = static_cast<float>(m_width - 1);
  return x >= 0.0f && x < last && z >= 0.0f && z < last;
}

// A drawer takes the final position with the map copy's offset added in. The manager takes the
// offset and the chunk origin apart, because it builds object ids from the cell alone and uses the
// offset just for placing.
void MapItemLayer::AddItems(int32_t id, int32_t ox, int32_t oz, int32_t cx, int32_t cz, MapItemType itemType,
                            const std::vector<MapItemData>& items) {
  if (itemType != MapItemType::None) {
    if (MapInstancingBase* drawer = GetInstancing(itemType, true)) {
      drawer->AddChunk(id, ox + cx, oz + cz, &items);
      return;
    }
  }
  m_itemManager->AddItems(m_layerType, ox, oz, cx, cz, items);
}

// Has to choose the same route as AddItems did, or the items stay behind on the other one. That
// holds because both ask GetInstancing with the same type. No map offset is needed: drawers remove
// by chunk id and the manager by cell.
void MapItemLayer::RemoveItems(int32_t id, int32_t cx, int32_t cz, MapItemType itemType,
                               const std::vector<MapItemData>& items) {
  if (itemType != MapItemType::None) {
    if (MapInstancingBase* drawer = GetInstancing(itemType, true)) {
      drawer->RemoveChunk(id);
      return;
    }
  }
  m_itemManager->RemoveItems(m_layerType, cx, cz, items);
}

MapInstancingBase* MapItemLayer::GetInstancing(MapItemType itemType, bool create) {
  if (!m_itemManager->UseInstancing()) return nullptr;
  if (auto it = m_instancing.find(itemType); it != m_instancing.end()) return it->second.get();
  if (!create) return nullptr;
  std::unique_ptr<MapInstancingBase> drawer;
  if (itemType == MapItemType::Tree) {
    drawer = std::make_unique<MapInstancingTree>();
  } else if (itemType == MapItemType::Water) {
    drawer = std::make_unique<MapInstancingWater>();
  } else {
    return nullptr;
  }
  // A drawer is made when the first chunk needs it and has missed all earlier SetScale and
  // SetRootOffset calls, so it is given the layer's present values before it is stored.
  drawer->Init(this);
  drawer->SetMaxScale(GetMaxScale(itemType));
  drawer->SetScale(m_scale);
  drawer->SetPosition(m_offset);
  return m_instancing.emplace(itemType, std::move(drawer)).first->second.get();
}

float MapItemLayer::GetMaxScale(MapItemType itemType) const {
  return itemType == MapItemType::Tree ? m_config->Setting().TreeScaleMax : std::numeric_limits<float>::max();
}

void MapItemLayer::ClearInstancing() {
  for (auto& [type, drawer] : m_instancing) drawer->Dispose();
  m_instancing.clear();
}

void MapItemLayer::SetInstancingScale(float scale) {
  for (auto& [type, drawer] : m_instancing) drawer->SetScale(scale);
}

void MapItemLayer::SetInstancingOffset(const engine::Vector3& offset) {
  for (auto& [type, drawer] : m_instancing) drawer->SetPosition(offset);
}

void MapItemLayer::DrawInstancing() {
  for (auto& [type, drawer] : m_instancing) drawer->Draw();
}

std::string MapItemLayer::GetItemPath(uint8_t key) const {
  const int32_t code = m_config->GetPrefabCode(key);
  return MapHelper::GetItemPrefabPath(m_config->Setting().mapType, MapMaskCodeParserHelper::GetItemType(code),
                                      m_config->GetPrefabNameByCode(code), false);
}

void MapItemLayer::Dispose() {
  // Chunks are hidden first, while their drawers still exist. In the other order RemoveItems would
  // create new drawers through GetInstancing just to remove chunks from them.
  MapItemLayerBase::Dispose();
  ClearInstancing();
}

void MapItemLayer::SetScale(float scale) {
  // The true scale is kept for the range test and only the drawers get the clamped one. With a
  // range of 0.5 to 2 and a scale of 3, the drawers draw at 2 while RefreshChunks sees 3 and adds
  // nothing, so the chunks go with the following removals.
  m_scale = scale;
  float clamped = scale;
  if (clamped < m_showRange.x) clamped = m_showRange.x;
  if (clamped > m_showRange.y) clamped = m_showRange.y;
  SetInstancingScale(clamped);
  RefreshChunks();
}

void MapItemLayer::SetRootOffset(const engine::Vector3& offset) {
  m_offset = offset;
  SetInstancingOffset(offset);
  RefreshChunks();
  DrawInstancing();
}

void MapItemLayer::Refresh(const engine::Vector3& posCamera, bool force) {
  if (!force) {
    RefreshInner(posCamera);
  } else if (m_itemChunkCache) {
    // Check may move the area, so the old corner is saved before the call to measure the jump.
    const int32_t left = m_area.Left;
    const int32_t top = m_area.Top;
    if (m_area.Check(posCamera, MapDefine::CameraViewOffset, m_chunkWidth) && m_chunkWidth > 0) {
      // Half the map's width in chunks: 100 cells with chunks of 10 give 5, so a move of five or
      // more chunks counts as a jump. When one chunk spans the map the value is 0, and any change
      // reported by Check reloads it.
      const auto h = static_cast<int32_t>(std::floor(static_cast<float>(m_width) * 0.5f / static_cast<float>(m_chunkWidth)));
      if (std::abs(static_cast<int64_t>(left) - m_area.Left) >= h || std::abs(static_cast<int64_t>(top) - m_area.Top) >= h) {
        // A jump into another copy of the map: everything is shown again with its new offset.
        m_itemChunkCache->Prepare();
        m_itemChunkCache->UnloadChunks();
      }
    }
    // Runs even when the rectangle has not changed: a forced refresh means the focused map copy is
    // a different one, and focus-only layers filter their chunks by it.
    RefreshChunks();
  }
  // However many cells were shown or hidden since the last refresh, the tree drawer is told once.
  // Without a tree drawer none is created for this.
  if (m_dirty) {
    if (MapInstancingBase* tree = GetInstancing(MapItemType::Tree, false)) tree->SetDirty();
    m_dirty = false;
  }
  DrawInstancing();
}

bool MapItemLayer::IsFocusMap(int32_t mx, int32_t mz) { return m_itemManager->IsFocusMap(mx, mz); }

bool MapItemLayer::FindChunk(int32_t cx, int32_t cz, int32_t& id, IMapItemChunk*& chunk) {
  const int32_t n = m_config->GetItemChunkCount(m_layerType);
  if (m_itemManager->EnableClamp || (cx >= 0 && cx < n && cz >= 0 && cz < n)) {
    // With clamping on, positions off the map get the id of a chunk inside it. The id is set even
    // when that chunk has no items and the result is false; only a position refused by the bounds
    // test gives -1.
    id = MapHelper::GetChunkId(cx, cz, n, true);
    MapItemChunk* found = nullptr;
    const bool ok = m_config->FindItemChunk(m_layerType, id, found);
    chunk = found;
    return ok;
  }
  id = -1;
  chunk = nullptr;
  return false;
}

bool MapItemLayer::EnableFade() const { return m_itemManager->EnableFade; }

float MapItemLayer::FadeSpeed() const { return m_itemManager->FadeSpeed; }

engine::GameObject* MapItemLayer::LoadItem(uint8_t key) {
  // An entry whose object has been destroyed counts as missing, and the template is instantiated
  // again and stored over it.
  if (auto it = m_prototypes.find(key); it != m_prototypes.end() && it->second.Get()) return it->second.Get();
  const std::string path = GetItemPath(key);
  LoadModule* loader = LoadModule::Instance();
  auto* prefab = loader ? loader->LoadAsset<engine::Template>(path) : nullptr;
  if (!prefab) {
    Debuger::LogErrorFormat("物件加载失败: {0}", {engine::FormatArg(path)});
    return nullptr;
  }
  // The drawers read components and the local transform; an inactive copy serves.
  engine::GameObject* go = prefab->Instantiate();
  if (!go) return nullptr;
  go->SetActive(false);
  m_prototypes[key] = go;
  return go;
}

void MapItemLayer::UnloadItem(uint8_t key) {
  if (auto it = m_prototypes.find(key); it != m_prototypes.end()) {
    // The instance goes before its template is unloaded. The path is built by the same method as
    // in LoadItem, so both name the same asset.
    if (engine::GameObject* go = it->second.Get()) engine::Object::Destroy(go);
    m_prototypes.erase(it);
  }
  if (LoadModule* loader = LoadModule::Instance()) loader->UnloadAsset(GetItemPath(key), false);
}

std::string MapItemLayer::WaterMeshPath() const {
  return engine::StringFormat("{0}/water.asset", MapHelper::GetItemDir(m_config->Setting().mapType, MapItemType::Water));
}

engine::Mesh* MapItemLayer::LoadWaterMesh() {
  LoadModule* loader = LoadModule::Instance();
  return loader ? loader->LoadAsset<engine::Mesh>(WaterMeshPath()) : nullptr;
}

void MapItemLayer::UnloadWaterMesh() {
  if (LoadModule* loader = LoadModule::Instance()) loader->UnloadAsset(WaterMeshPath(), false);
}

MapTerrainType MapItemLayer::GetTerrainType(int32_t x, int32_t z) { return m_config->Setting().GetTerrainType(x, z); }

engine::Material* MapItemLayer::GetWaterMaterial(MapTerrainType terrainType) {
  const auto ring = static_cast<size_t>(terrainType);
  const auto& materials = m_itemManager->WaterMaterials;
  // The terrain type serves as an index into the manager's list; a type beyond its end has no
  // material here.
  return ring < materials.size() ? materials[ring].Get() : nullptr;
}

bool MapItemLayer::IsGridVisible(float x, float z) { return m_itemManager->IsGridVisible(x, z); }

}  // namespace Lumora::GameFramework
