/*
 * Keeps the garden's scene objects in step with the view. Refresh feeds the chunks in view to a
 * cache, whose two callbacks place or remove the items, trees and waters of a chunk's records.
 * Placed objects live in m_items by cell id; tree records live in m_dictTreeStatus by the same id
 * and outlast the objects, so a tree's stage or death is still known when its chunk comes back.
 * Tree commands write the record first, and ExecuteStatus applies it once the resource is there.
 * Init must precede Refresh, and Update must keep running to remove fallen trees and free dropped
 * objects.
 */
#include "garden/GardenItemManager.h"

#include <algorithm>

#include "assets/LoadModule.h"
#include "core/Debuger.h"
#include "core/GameConfig.h"
#include "engine/Asset.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Mesh.h"
#include "engine/Serializer.h"
#include "engine/StringFormat.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "fx/avatar/AnimatorProxy.h"
#include "garden/GardenConfig.h"
#include "garden/GardenItemChunk.h"
#include "garden/GardenMapController.h"
#include "garden/GardenMask.h"
#include "worldmap/core/MapDefine.h"
#include "worldmap/core/MapHelper.h"
#include "worldmap/core/MapInstancingTree.h"
#include "worldmap/core/MapInstancingWater.h"

namespace Lumora::GameFramework {

using Op = GardenTreeOperation;
using Status = GardenTreeAnimatorClipStatus;

namespace {

constexpr Op kChangeAnimation = Op::GardenTreeOperation_ChangeAnimation;
constexpr Op kChangeRes = Op::GardenTreeOperation_ChangeRes;
constexpr Op kChangeResByModel = Op::GardenTreeOperation_ChangeResByModel;
constexpr Status kIdle = Status::GardenTreeAnimatorClipStatus_Idl;
constexpr Status kShake = Status::GardenTreeAnimatorClipStatus_Shake;
constexpr Status kFall = Status::GardenTreeAnimatorClipStatus_Fall;

float Now() { return engine::Time::GameTime(); }

}  // namespace

void GardenItemManager::GardenTreeStatusInfo::ResetStatus() {
  ResLoadComplete = false;
  Operation = kChangeAnimation;
  TreeAnimatorStatus = kIdle;
  BeginStatusTime = 0.0f;
  EndStatusTime = 0.0f;
}

GardenItemManager::GardenItemManager() = default;

GardenItemManager::~GardenItemManager() {
  // Records only point at the objects; the objects cancel their own requests.
  for (auto& [id, record] : m_dictTreeStatus) record->DisposeItemTree();
}

void GardenItemManager::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("WaterMaterial", WaterMaterial);
  s.Field("EnableInstancing", EnableInstancing);
}

// --- set-up and view ------------------------------------------------------------

void GardenItemManager::Init(GardenConfig& config) {
  // Drawers of an earlier set-up read the chunk lists of its configuration,
  // which is gone (the pointer kept is not used again).
  m_config = nullptr;
  DisposeDrawers();
  m_config = &config;
  m_itemChunkCache = std::make_unique<MapChunkCache<GardenItemChunk*>>(
      [this](GardenItemChunk* chunk) { OnAddItemChunk(chunk); },
      [this](GardenItemChunk* chunk) { OnRemoveItemChunk(chunk); });
  m_area = MapRefreshArea{};
  GardenMapController* controller = GardenMapController::Instance;
  // The mask is fetched once here. Without a controller at this moment it stays empty, and
  // AddTrees then places no trees.
  m_mask = controller ? controller->config.Mask : engine::Ref<GardenMask>();
  // Fixed until the next Init, so adding and removing a chunk's waters take the same route even if
  // EnableInstancing is toggled in between.
  m_useInstancing = EnableInstancing && GameConfig::SupportInstancing;
}

void GardenItemManager::Dispose() {
  // Drawers go first because they hold pointers to water lists that belong to the configuration's
  // chunks.
  DisposeDrawers();
  if (m_config) m_config->Dispose();
  m_config = nullptr;
  m_itemChunkCache.reset();
  // Trees are detached before m_items is cleared, or the records would point at freed objects. The
  // records themselves stay, so a dead tree remains dead after another Init.
  for (auto& [id, record] : m_dictTreeStatus) {
    if (record->ItemTree()) {
      record->DisposeItemTree();
      record->ResLoadComplete = false;
    }
  }
  for (auto& [id, item] : m_items) item->Dispose();
  m_items.clear();
  m_disposed.clear();
  m_cacheFogLoadTreeItem.clear();
  Reset();
}

void GardenItemManager::OnDestroy() { DisposeDrawers(); }

void GardenItemManager::DisposeDrawers() {
  for (auto& [type, drawer] : m_instancing) drawer->Dispose();
  m_instancing.clear();
}

engine::BinaryReader* GardenItemManager::ChunkReader() { return m_config ? m_config->ChunkReader() : nullptr; }

int32_t GardenItemManager::MapWidth() const { return m_config ? m_config->MapWidth : 0; }

int32_t GardenItemManager::CellId(int32_t x, int32_t z) const { return x + z * MapWidth(); }

int32_t GardenItemManager::WrappedCellId(int32_t x, int32_t z) const {
  const int32_t w = MapWidth();
  return w > 0 ? MapHelper::GetChunkId(x, z, w, true) : x;
}

void GardenItemManager::Refresh(const engine::Vector3& position) {
  if (!m_config || !m_itemChunkCache) return;
  if (m_area.Check(position, MapDefine::CameraViewOffset, m_config->ChunkWidth)) {
    // One pass over the window, both ends included: Left 2 to Right 4 visits three columns. Chunks
    // the directory doesn't hold fail FindChunk and are skipped.
    m_itemChunkCache->Prepare();
    for (int32_t cz = m_area.Top; cz <= m_area.Bottom; ++cz) {
      for (int32_t cx = m_area.Left; cx <= m_area.Right; ++cx) {
        int32_t id = -1;
        GardenItemChunk* chunk = nullptr;
        if (FindChunk(cx, cz, id, chunk)) m_itemChunkCache->AddChunk(id, chunk);
      }
    }
  } else {
    m_itemChunkCache->UnloadChunks();
  }
  for (auto& [type, drawer] : m_instancing) drawer->Draw();
}

bool GardenItemManager::FindChunk(int32_t cx, int32_t cz, int32_t& id, GardenItemChunk*& chunk) {
  id = m_config ? m_config->GetChunkID(cx, cz) : -1;
  return FindChunk(id, chunk);
}

bool GardenItemManager::FindChunk(int32_t id, GardenItemChunk*& chunk) {
  chunk = nullptr;
  if (id < 0 || !m_config || !m_config->FindChunk(id, chunk) || !chunk) return false;
  // Loaded before the caller hands the chunk to the cache, because OnAddItemChunk ignores a chunk
  // without records.
  chunk->Load(*this);
  return true;
}

bool GardenItemManager::FindChunkInPosition(int32_t x, int32_t z, GardenItemChunk*& chunk) {
  const int32_t width = m_config ? m_config->ChunkWidth : 0;
  int32_t id = -1;
  // Division rounding to zero: a cell left of the map lands in chunk 0's column.
  return FindChunk(width > 0 ? x / width : 0, width > 0 ? z / width : 0, id, chunk);
}

// --- chunks and items -------------------------------------------------------------

void GardenItemManager::OnAddItemChunk(GardenItemChunk* chunk) {
  const GardenChunkConfig* records = chunk ? chunk->Config() : nullptr;
  if (!records) return;
  const engine::RectInt& area = chunk->Area();
  // Items come before trees: both share m_items by cell, and AddItemTree skips a cell that is
  // already taken.
  AddItems(records->Items, area.x, area.y);
  AddTrees(records->Trees, area.x, area.y);
  AddWaters(chunk->ID(), records->Waters, area.x, area.y);
}

void GardenItemManager::OnRemoveItemChunk(GardenItemChunk* chunk) {
  const GardenChunkConfig* records = chunk ? chunk->Config() : nullptr;
  if (!records) return;
  const engine::RectInt& area = chunk->Area();
  RemoveItems(records->Items, area.x, area.y);
  RemoveTrees(records->Trees, area.x, area.y);
  RemoveWaters(chunk->ID(), records->Waters, area.x, area.y);
}

void GardenItemManager::AddItems(const std::vector<GardenItemData>& records, int32_t ox, int32_t oz) {
  // An item's dx and dz move it by whole cells, so they go into the cell and not into the offset:
  // chunk origin 20, x 3 and dx -1 give cell 22. RemoveItems must form the same sum to find the
  // object.
  for (const GardenItemData& r : records) AddItem(r.key, ox + r.x + r.dx, oz + r.z + r.dz, 0.0f, 0.0f, 1.0f, 1.0f);
}

void GardenItemManager::RemoveItems(const std::vector<GardenItemData>& records, int32_t ox, int32_t oz) {
  for (const GardenItemData& r : records) RemoveItem(ox + r.x + r.dx, oz + r.z + r.dz);
}

void GardenItemManager::AddWaters(int32_t id, const std::vector<MapItemData>& records, int32_t ox, int32_t oz) {
  if (records.empty()) return;
  if (MapInstancingBase* drawer = GetInstancing(MapItemType::Water, true)) {
    // The drawer gets the list's address, so the records must stay loaded for as long as the chunk
    // is in the drawer.
    drawer->AddChunk(id, ox, oz, &records);
    return;
  }
  for (const MapItemData& r : records) {
    // A water's dx and dz are its scale here, not a shift: dx 4 and dz 2 stretch one object to 4
    // by 2.
    AddItem(r.key, ox + r.x, oz + r.z, 0.0f, 0.0f, static_cast<float>(r.dx), static_cast<float>(r.dz));
  }
}

void GardenItemManager::RemoveWaters(int32_t id, const std::vector<MapItemData>& records, int32_t ox, int32_t oz) {
  if (records.empty()) return;
  if (MapInstancingBase* drawer = GetInstancing(MapItemType::Water, false)) {
    drawer->RemoveChunk(id);
    return;
  }
  if (m_useInstancing) return;  // the drawer is gone with its chunks
  for (const MapItemData& r : records) RemoveItem(ox + r.x, oz + r.z);
}

void GardenItemManager::AddItem(int32_t key, int32_t x, int32_t z, float dx, float dz, float sx, float sz) {
  const int32_t id = CellId(x, z);
  auto it = m_items.find(id);
  // Objects are counted per cell. The first call creates and loads one; later calls for that cell
  // just raise Reference, and their key and scale are ignored. Two chunks can meet on one cell
  // through the items' dx and dz.
  if (it == m_items.end()) {
    auto object = std::make_unique<GardenItemObject>();
    object->SetLocalPosition(static_cast<float>(x) + dx, 0.0f, static_cast<float>(z) + dz);
    object->SetItemScale(sx, 1.0f, sz);
    GardenItemObject* raw = object.get();
    it = m_items.emplace(id, std::move(object)).first;
    const std::string path = m_config ? m_config->GetPath(key) : std::string();
    // An empty path leaves an object with nothing to show, yet it holds the cell and its count, so
    // RemoveItem still balances.
    if (!path.empty()) raw->Load(path, transform(), nullptr, true, LoadPriority::NORMAL);
  }
  ++it->second->Reference;
}

void GardenItemManager::RemoveItem(int32_t x, int32_t z) {
  const int32_t id = CellId(x, z);
  auto it = m_items.find(id);
  if (it == m_items.end()) return;
  if (--it->second->Reference <= 0) DropItem(id);
}

void GardenItemManager::DropItem(int32_t cellId) {
  auto it = m_items.find(cellId);
  if (it == m_items.end()) return;
  // A tree's record lets go of the object before it is disposed; otherwise ExecuteStatus could
  // later use a pointer to a freed tree. A record that points at another object is left alone.
  if (auto record = m_dictTreeStatus.find(cellId); record != m_dictTreeStatus.end()) {
    if (record->second->ItemTree() == it->second.get()) {
      record->second->DisposeItemTree();
      record->second->ResLoadComplete = false;
    }
  }
  // Taken out of the map first, so a lookup during Dispose no longer finds it. The object is then
  // parked until the next Update, since a caller up the stack may be its own load callback, by way
  // of OnTreeArrived and ExecuteStatus.
  std::unique_ptr<GardenItemObject> object = std::move(it->second);
  m_items.erase(it);
  object->Dispose();
  m_disposed.push_back(std::move(object));
}

GardenItemObject* GardenItemManager::ItemAt(int32_t cellId) const {
  auto it = m_items.find(cellId);
  return it == m_items.end() ? nullptr : it->second.get();
}

MapInstancingBase* GardenItemManager::GetInstancing(MapItemType itemType, bool create) {
  if (!m_useInstancing) return nullptr;
  if (auto it = m_instancing.find(itemType); it != m_instancing.end()) return it->second.get();
  if (!create) return nullptr;
  std::unique_ptr<MapInstancingBase> drawer;
  if (itemType == MapItemType::Water) {
    drawer = std::make_unique<MapInstancingWater>();
  } else if (itemType == MapItemType::Tree) {
    drawer = std::make_unique<MapInstancingTree>();
  } else {
    return nullptr;
  }
  drawer->Init(this);
  drawer->SetMaxScale(1.0f);
  drawer->SetScale(1.0f);
  return m_instancing.emplace(itemType, std::move(drawer)).first->second.get();
}

// --- the drawers' owner -------------------------------------------------------------

engine::GameObject* GardenItemManager::LoadItem(uint8_t key) {
  if (auto it = m_prototypes.find(key); it != m_prototypes.end() && it->second.copy.Get()) return it->second.copy.Get();
  const std::string path = m_config ? m_config->GetPath(key) : std::string();
  LoadModule* loader = LoadModule::Instance();
  auto* prefab = loader && !path.empty() ? loader->LoadAsset<engine::Template>(path) : nullptr;
  if (!prefab) {
    Debuger::LogErrorFormat("物件加载失败: {0}", {engine::FormatArg(path)});
    return nullptr;
  }
  // The drawer reads the template's components; an inactive copy serves.
  engine::GameObject* go = prefab->Instantiate();
  if (!go) {
    loader->UnloadAsset(path, false);
    return nullptr;
  }
  go->SetActive(false);
  // The path is stored with the copy so that UnloadItem can release the asset without m_config,
  // which Init has already set to null when it disposes the old drawers.
  m_prototypes[key] = Prototype{go, path};
  return go;
}

void GardenItemManager::UnloadItem(uint8_t key) {
  auto it = m_prototypes.find(key);
  if (it == m_prototypes.end()) return;
  if (engine::GameObject* go = it->second.copy.Get()) engine::Object::Destroy(go);
  if (LoadModule* loader = LoadModule::Instance()) loader->UnloadAsset(it->second.path, false);
  m_prototypes.erase(it);
}

std::string GardenItemManager::WaterMeshPath() const {
  return engine::StringFormat("{0}/water.asset", MapHelper::GetItemDir(MapType::Garden, MapItemType::Water));
}

engine::Mesh* GardenItemManager::LoadWaterMesh() {
  LoadModule* loader = LoadModule::Instance();
  return loader ? loader->LoadAsset<engine::Mesh>(WaterMeshPath()) : nullptr;
}

void GardenItemManager::UnloadWaterMesh() {
  if (LoadModule* loader = LoadModule::Instance()) loader->UnloadAsset(WaterMeshPath(), false);
}

// --- trees: showing and hiding ------------------------------------------------------

void GardenItemManager::AddTrees(const std::vector<GardenItemData>& records, int32_t ox, int32_t oz) {
  GardenMask* mask = m_mask.Get();
  for (const GardenItemData& r : records) {
    const int32_t x = ox + r.x, z = oz + r.z;
    // A tree needs the mask's mark, and one that died stays away when its chunk shows again.
    if (!mask || !mask->HasTree(x, z)) continue;
    if (GardenTreeStatusInfo* record = TreeStatus(CellId(x, z)); record && record->IsTreeDead) continue;
    AddItemTree(r.key, x, z, MapHelper::DecimalToFloat(r.dx), MapHelper::DecimalToFloat(r.dz), 1.0f, 1.0f);
  }
}

void GardenItemManager::RemoveTrees(const std::vector<GardenItemData>& records, int32_t ox, int32_t oz) {
  for (const GardenItemData& r : records) {
    const int32_t x = ox + r.x, z = oz + r.z;
    const int32_t id = CellId(x, z);
    // The record stays and just loses its object, so stage and status can be applied again when
    // the chunk returns. For a tree still waiting under fog there is no object, and RemoveItem
    // does nothing.
    if (GardenTreeStatusInfo* record = TreeStatus(id); record && record->ResLoadComplete) {
      record->DisposeItemTree();
      record->ResLoadComplete = false;
    }
    m_cacheFogLoadTreeItem.erase(id);
    RemoveItem(x, z);
  }
}

void GardenItemManager::AddItemTree(int32_t key, int32_t x, int32_t z, float dx, float dz, float sx, float sz) {
  const int32_t id = CellId(x, z);
  // Trees aren't counted: a filled cell is left alone, so RefreshTrees can add the same records
  // again. Reference stays 1, and the first RemoveItem drops the tree.
  if (m_items.contains(id)) return;
  GardenMapController* controller = GardenMapController::Instance;
  if (!controller || !controller->HasFog(x, z)) {
    CreateTreeRes(id, key, x, z, dx, dz, sx, sz);
    return;
  }
  // Under fog just the parameters wait; CheckLoadCacheFogTrees creates the tree once the fog has
  // gone.
  m_cacheFogLoadTreeItem.try_emplace(id, FogLoadTreeItemInfo{key, x, z, dx, dz, sx, sz});
}

void GardenItemManager::CheckLoadCacheFogTrees() {
  if (m_cacheFogLoadTreeItem.empty()) return;
  GardenMapController* controller = GardenMapController::Instance;
  const int32_t w = MapWidth();
  // Walks the map's cells rather than the cache, because CreateTreeRes erases the entry it serves,
  // which would break an iteration over the cache. The iterator found below is invalid after that
  // call.
  for (int32_t x = 0; x < w; ++x) {
    for (int32_t z = 0; z < w; ++z) {
      auto it = m_cacheFogLoadTreeItem.find(CellId(x, z));
      if (it == m_cacheFogLoadTreeItem.end()) continue;
      if (controller && controller->HasFog(x, z)) continue;
      const FogLoadTreeItemInfo info = it->second;
      CreateTreeRes(it->first, info.key, info.x, info.z, info.dx, info.dz, info.sx, info.sz);
    }
  }
}

void GardenItemManager::CreateTreeRes(int32_t id, int32_t key, int32_t x, int32_t z, float dx, float dz, float sx,
                                      float sz) {
  m_cacheFogLoadTreeItem.erase(id);
  const std::string basePath = m_config ? m_config->GetPath(key) : std::string();
  int32_t stage = 0;
  bool useModel = false;
  // Picks the look the tree had or was about to get. No record gives stage 0 in the basic form.
  // After a finished ChangeRes, StageData 3 gives 3 and 0 gives 2. After a finished
  // ChangeResByModel, StageData is used as it is, 0 included, unless a ChangeRes is pending, which
  // turns 0 into 2. A first ChangeResByModel still pending is not anticipated; ExecuteStatus
  // applies it on arrival.
  if (const GardenTreeStatusInfo* record = TreeStatus(id)) {
    if (record->LastOperation == kChangeRes) {
      stage = record->StageData == 0 ? 2 : record->StageData;
      useModel = record->UseModel;
    } else if (record->LastOperation == kChangeResByModel || record->Operation == kChangeRes) {
      stage = record->StageData != 0 ? record->StageData : (record->Operation == kChangeRes ? 2 : 0);
      useModel = record->UseModel;
    }
  }
  auto tree = std::make_unique<GardenItemTree>();
  GardenItemTree* raw = tree.get();
  raw->SetLocalPosition(static_cast<float>(x) + dx, 0.0f, static_cast<float>(z) + dz);
  raw->SetItemScale(sx, 1.0f, sz);
  raw->Reference = 1;
  // Stored before Load, because OnTreeArrived accepts a tree just when m_items holds it under this
  // id, and that must be true even if the callback runs within Load.
  m_items[id] = std::move(tree);
  const std::string path = basePath.empty() ? std::string() : GardenDefine::GetTreePathByState(stage, basePath, useModel);
  if (path.empty()) return;
  raw->Load(
      path, transform(),
      [this, id, basePath](ResourceObject* item) { OnTreeArrived(id, static_cast<GardenItemTree*>(item), basePath); },
      true, LoadPriority::NORMAL);
}

void GardenItemManager::OnTreeArrived(int32_t id, GardenItemTree* tree, const std::string& basePath) {
  auto it = m_items.find(id);
  // The cell may have been emptied or refilled while the resource was loading; a late arrival must
  // not attach itself to the record.
  if (it == m_items.end() || it->second.get() != tree) return;
  if (GardenTreeStatusInfo* record = TreeStatus(id)) {
    if (!record->ResLoadComplete) {
      record->ResLoadComplete = true;
      record->AddItemTree(tree);
    }
    if (GardenItemTree* attached = record->ItemTree()) {
      attached->InitTreeState(basePath);
      attached->RefreshAnimCtrl();
    }
    // Carries out what was commanded while the tree had no resource, for example a stage change on
    // a tree out of view.
    ExecuteStatus(*record);
    return;
  }
  // First showing of a tree that no command has touched: it gets a record with nothing to execute,
  // so later commands find the tree attached.
  auto record = std::make_unique<GardenTreeStatusInfo>();
  record->TreeId = id;
  record->ResLoadComplete = true;
  record->AddItemTree(tree);
  tree->InitTreeState(basePath);
  tree->RefreshAnimCtrl();
  m_dictTreeStatus[id] = std::move(record);
}

void GardenItemManager::RefreshTrees() {
  Reset();
  if (!m_itemChunkCache) return;
  GardenMask* mask = m_mask.Get();
  // Copied: placing and removing trees must not change the pass being walked.
  std::vector<GardenItemChunk*> visible;
  for (const auto& [id, chunk] : m_itemChunkCache->Chunks()) visible.push_back(chunk);
  for (GardenItemChunk* chunk : visible) {
    const GardenChunkConfig* records = chunk ? chunk->Config() : nullptr;
    if (!records) continue;
    const engine::RectInt& area = chunk->Area();
    // Trees the mask no longer marks leave the scene as when their chunk hides; their records stay.
    for (const GardenItemData& r : records->Trees) {
      const int32_t x = area.x + r.x, z = area.y + r.z;
      if (mask && mask->HasTree(x, z)) continue;
      const int32_t id = CellId(x, z);
      if (!m_items.contains(id) && !m_cacheFogLoadTreeItem.contains(id)) continue;
      RemoveTrees({r}, area.x, area.y);
    }
    // Trees still in place are skipped by AddItemTree, so the call adds just those that were
    // missing.
    AddTrees(records->Trees, area.x, area.y);
  }
}

// --- trees: lookups --------------------------------------------------------------------

// The chunk holding a map cell, its records loaded; cells off the map have none.
static GardenItemChunk* LoadedChunkOf(GardenItemManager& owner, GardenConfig* config, int32_t x, int32_t z) {
  GardenItemChunk* chunk = config ? config->ChunkOfCell(x, z) : nullptr;
  if (chunk) chunk->Load(owner);
  return chunk;
}

int32_t GardenItemManager::GetTreeLevel(int32_t x, int32_t z) {
  GardenItemChunk* chunk = LoadedChunkOf(*this, m_config, x, z);
  return chunk ? chunk->GetTreeLevel(x, z) : 0;
}

bool GardenItemManager::GetTreePosition(int32_t x, int32_t z, float& ox, float& oz) {
  GardenItemChunk* chunk = LoadedChunkOf(*this, m_config, x, z);
  if (!chunk) {
    // -1 tells that no chunk holds the cell; a chunk without a tree on the cell gives 0 instead.
    // Both cases return false.
    ox = oz = -1.0f;
    return false;
  }
  return chunk->GetTreePosition(x, z, ox, oz);
}

bool GardenItemManager::GetTreeRandomOffsetPosition(int32_t x, int32_t z, float& dx, float& dz) {
  GardenItemChunk* chunk = LoadedChunkOf(*this, m_config, x, z);
  if (!chunk) {
    dx = dz = -1.0f;
    return false;
  }
  return chunk->GetTreeRandomOffsetPosition(x, z, dx, dz);
}

// --- trees: commands -----------------------------------------------------------------

void GardenItemManager::ChangeTreeRes(int32_t x, int32_t z, int32_t state) {
  ChangeTreeStatus(WrappedCellId(x, z), kChangeRes, kIdle, nullptr, state, false);
}

void GardenItemManager::SetTreeShake(int32_t x, int32_t z, bool shake, AnimatorProxy* proxy) {
  ChangeTreeStatus(WrappedCellId(x, z), kChangeAnimation, shake ? kShake : kIdle, proxy, 0, false);
}

void GardenItemManager::SetTreeFall(int32_t x, int32_t z) {
  ChangeTreeStatus(WrappedCellId(x, z), kChangeAnimation, kFall, nullptr, 0, false);
}

void GardenItemManager::LockTree(int32_t x, int32_t z) {
  // State 0 asks for the model form without naming a stage: ChangeTreeStatus keeps the stage of a
  // tree it has a record for, raising 0 to 1.
  ChangeTreeStatus(WrappedCellId(x, z), kChangeResByModel, kIdle, nullptr, 0, true);
}

void GardenItemManager::RemoveTree(const engine::Vector2Int& cell) { RemoveTree(cell.x, cell.y); }

void GardenItemManager::RemoveTree(int32_t x, int32_t z) {
  RemoveTreeItemOrStatusByFlag(CellId(x, z), RemoveTreeFlag_GardenItemTree | RemoveTreeFlag_TreeStatusInfo);
}

GardenItemManager::GardenTreeStatusInfo* GardenItemManager::TreeStatus(int32_t treeId) const {
  auto it = m_dictTreeStatus.find(treeId);
  return it == m_dictTreeStatus.end() ? nullptr : it->second.get();
}

void GardenItemManager::ChangeTreeStatus(int32_t treeId, GardenTreeOperation operation,
                                         GardenTreeAnimatorClipStatus treeStatus, AnimatorProxy* ownerData,
                                         int32_t state, bool useModel) {
  GardenTreeStatusInfo* record = TreeStatus(treeId);
  const bool resChange = operation == kChangeRes || operation == kChangeResByModel;
  if (record) {
    if (record->IsTreeDead) {
      engine::Debug::LogError("树已死亡，不能再控制了" + std::to_string(treeId));
      return;
    }
    // A stage that does not rise within the form changes nothing at all.
    if (resChange && useModel == record->UseModel && state <= record->StageData) return;
    // Commands other than shake keep the earlier owner, which OnTreeResChanged looks at to decide
    // between shake and idle.
    if (treeStatus == kShake) record->OwnerData = ownerData;
    record->Operation = operation;
    record->TreeAnimatorStatus = treeStatus;
    // The time of the command, not of the resource's arrival: a fall that loads late starts
    // partway through.
    record->BeginStatusTime = Now();
    if (resChange) {
      // Within one form stage 2 to 3 is taken, while 2 to 2 has returned above. Across forms,
      // LockTree turns stage 0 into 1 and leaves stage 3 at 3; both then use the model.
      if (useModel == record->UseModel) {
        record->StageData = state;
      } else {
        if (record->StageData == 0) record->StageData = 1;
        if (state > 0 && state != record->StageData) record->StageData = state;
        if (useModel) record->UseModel = true;  // never back to the sprite form
      }
    }
  } else {
    auto created = std::make_unique<GardenTreeStatusInfo>();
    created->TreeId = treeId;
    created->OwnerData = ownerData;
    created->Operation = operation;
    // Marks that no resource change has finished yet, which CreateTreeRes reads to choose the
    // first look.
    created->LastOperation = kChangeAnimation;
    created->TreeAnimatorStatus = treeStatus;
    created->BeginStatusTime = Now();
    created->EndStatusTime = 0.0f;
    created->StageData = state;
    created->UseModel = useModel;
    record = created.get();
    m_dictTreeStatus[treeId] = std::move(created);
  }
  // A record just created has no tree attached, so ExecuteStatus returns at once and the command
  // waits in the record for OnTreeArrived.
  ExecuteStatus(*record);
}

void GardenItemManager::ExecuteStatus(GardenTreeStatusInfo& record) {
  GardenItemTree* tree = record.ItemTree();
  if (!record.ResLoadComplete || !tree) return;
  const int32_t id = record.TreeId;
  switch (record.Operation) {
    case Op::GardenTreeOperation_ChangeAnimation: {
      const float now = Now();
      if (record.TreeAnimatorStatus == kFall) {
        if (std::find(m_lstExpiredTimeTree.begin(), m_lstExpiredTimeTree.end(), id) != m_lstExpiredTimeTree.end()) {
          RemoveTreeItemOrStatusByFlag(id, RemoveTreeFlag_GardenItemTree | RemoveTreeFlag_TreeStatusInfo);
          return;
        }
        // Begin 10.0 and duration 2.0 give an end of 12.0, so at 10.5 the clip starts at 0.25.
        // With a duration of 0 no time is left, and the test below keeps the division from
        // running. The stored end time also lets TickExpiredTrees remove the tree.
        const float d = tree->GetAnimationDurationTime(kFall);
        record.EndStatusTime = record.BeginStatusTime + d;
        if (now < record.EndStatusTime) {
          tree->PlayAnimatorStatus(kFall, (now - record.BeginStatusTime) / d, false);
          return;
        }
      } else if (record.TreeAnimatorStatus == kShake) {
        // Taking the position from the owner keeps trees with the same owner in step. If the owner
        // is gone, the shake starts from 0 below.
        if (AnimatorProxy* proxy = record.OwnerData.Get()) {
          tree->PlayAnimatorStatus(kShake, proxy->NormalizeTime(), true);
          return;
        }
      }
      tree->PlayAnimatorStatus(record.TreeAnimatorStatus, 0.0f, false);
      return;
    }
    case Op::GardenTreeOperation_ChangeRes:
      tree->ChangeTreeRes(record.StageData, [this, id](ResourceObject*) { OnTreeResChanged(id, kChangeRes); },
                          record.UseModel);
      return;
    case Op::GardenTreeOperation_ChangeResByModel:
      tree->ChangeTreeRes(record.StageData,
                          [this, id](ResourceObject*) { OnTreeResChanged(id, kChangeResByModel); }, record.UseModel);
      return;
  }
}

void GardenItemManager::OnTreeResChanged(int32_t id, GardenTreeOperation last) {
  GardenTreeStatusInfo* record = TreeStatus(id);
  if (!record) return;
  // Back to animation, or the next ExecuteStatus would repeat the resource change. LastOperation
  // remembers it so that CreateTreeRes can restore the look.
  record->Operation = kChangeAnimation;
  record->LastOperation = last;
  if (GardenItemTree* tree = record->ItemTree()) tree->RefreshAnimCtrl();
  // A change to the model form stops here. A ChangeRes goes on to shake if the owner still exists,
  // else to idle; Operation is already ChangeAnimation, so the call below can't start another
  // change.
  if (last != kChangeRes) return;
  record->TreeAnimatorStatus = record->OwnerData.Get() ? kShake : kIdle;
  ExecuteStatus(*record);
}

void GardenItemManager::RemoveTreeItemOrStatusByFlag(int32_t treeId, int32_t flags) {
  if ((flags & RemoveTreeFlag_TreeStatusInfo) != 0) {
    if (GardenTreeStatusInfo* record = TreeStatus(treeId)) {
      record->ResetStatus();
      record->DisposeItemTree();
      // The record stays as a tombstone: AddTrees skips the cell and ChangeTreeStatus refuses
      // commands for it.
      record->IsTreeDead = true;
    }
  }
  if ((flags & RemoveTreeFlag_GardenItemTree) != 0) {
    // A tree waiting under fog has no object yet, so its cached entry must go too, or the tree
    // would appear when the fog lifts.
    m_cacheFogLoadTreeItem.erase(treeId);
    DropItem(treeId);
  }
}

void GardenItemManager::Reset() {
  for (auto& [id, record] : m_dictTreeStatus) {
    if (record->Operation == kChangeAnimation && record->TreeAnimatorStatus == kShake) {
      // With idle set, ExecuteStatus adds and erases no record, which keeps the loop over the map
      // valid.
      record->TreeAnimatorStatus = kIdle;
      ExecuteStatus(*record);
    }
  }
}

void GardenItemManager::Update() {
  m_disposed.clear();
  if (engine::Time::FrameCount() % 10 == 0) TickExpiredTrees();
}

void GardenItemManager::TickExpiredTrees() {
  m_lstExpiredTimeTree.clear();
  const float now = Now();
  for (const auto& [id, record] : m_dictTreeStatus) {
    // An end time of 0 means the fall has not started on a loaded tree, so a felled tree out of
    // view waits until it loads. Once the end is set, the tree expires even if its chunk has been
    // hidden since.
    if (record->TreeAnimatorStatus == kFall && record->EndStatusTime > 0.01f && record->EndStatusTime < now) {
      m_lstExpiredTimeTree.push_back(id);
    }
  }
  for (int32_t id : m_lstExpiredTimeTree) {
    RemoveTreeItemOrStatusByFlag(id, RemoveTreeFlag_GardenItemTree | RemoveTreeFlag_TreeStatusInfo);
  }
}

}  // namespace Lumora::GameFramework
