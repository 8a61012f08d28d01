/*
 * Builds the world map from its setting file, keeps the map managers in step with the camera and
 * passes outside calls on to them. Init loads the setting and the item configuration and hands
 * them to the managers. LateUpdate then applies the zoom, refreshes the managers from the camera
 * root and, on request, shifts the map root by whole map widths. Zoom changes also pick the detail
 * level and run its handlers. While the setting has no positive width, m_ready is false and no
 * frame work is done. Kingdom questions go the other way, to registered Lua functions, with a
 * fixed answer when none is live.
 */
#include "worldmap/world/WorldMapController.h"

#include <cmath>
#include <exception>
#include <utility>

#include "core/Debuger.h"
#include "engine/GameObject.h"
#include "engine/RecordTransfer.h"
#include "engine/Serializer.h"
#include "fx/vfx/TrailResets.h"
#include "luabind/LuaFunctionResults.h"
#include "worldmap/core/MapDefine.h"
#include "worldmap/core/MapItemConfig.h"
#include "worldmap/core/MapItemManager.h"
#include "worldmap/core/MapSetting.h"
#include "worldmap/territory/TerritoryManager.h"
#include "worldmap/world/WorldDataHelper.h"
#include "worldmap/world/WorldMaskManager.h"
#include "worldmap/world/WorldTerrainManager.h"

namespace Lumora::GameFramework {

namespace {

// Rounds towards minus infinity, where integer division would round towards zero: with a width of
// 1200, -0.5 gives -1, 1199 gives 0 and 1200 gives 1. The width must not be 0; the m_ready check
// in LateUpdate keeps that case away from DoFixPosition.
int32_t FloorDiv(float value, int32_t width) {
  return static_cast<int32_t>(std::floor(value / static_cast<float>(width)));
}

}  // namespace

WorldMapController::WorldMapController() = default;

// Repeats the bookkeeping of OnDestroy for an object that is deleted without it. m_counted makes
// sure one controller is taken off the count only once.
WorldMapController::~WorldMapController() {
  if (Instance == this) Instance = nullptr;
  if (m_counted) --WorldDataHelper::worldMapControllerCount;
}

void WorldMapController::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  engine::TransferRecord(s, "config", config);
}

void WorldMapController::Config::Transfer(engine::Serializer& s) {
  s.Field("MapCamera", MapCamera);
  s.Field("CameraRoot", CameraRoot);
  s.Field("MapRoot", MapRoot);
  s.Field("TerrainMgr", TerrainMgr);
  s.Field("TerritoryMgr", TerritoryMgr);
  s.Field("ItemMgr", ItemMgr);
  s.Field("MaskMgr", MaskMgr);
}

// --- lifecycle ------------------------------------------------------------------

void WorldMapController::Awake() {
  // The last controller to wake takes the place of an earlier one. That is why Instance is only
  // cleared when it still points to the controller that is going away.
  Instance = this;
  if (!m_counted) {
    m_counted = true;
    ++WorldDataHelper::worldMapControllerCount;
  }
}

void WorldMapController::Start() { Init(); }

// May run again on a live map. The old build is disposed first, while the setting its managers
// were given still exists, and only then is m_setting replaced. If the new load fails, the map
// stays disposed and m_ready stops the frame work.
void WorldMapController::Init() {
  const bool repeated = m_built;
  if (repeated) DisposeBuild();
  m_setting = std::make_unique<MapSetting>(MapType::World);
  m_setting->Load();
  m_ready = m_setting->width > 0;
  if (!m_ready) {
    Debuger::LogError("WorldMapController: the world map has no usable setting file; the map stays empty");
    return;
  }
  // Loaded before the territory and item managers start, because both receive it in their Init.
  m_itemConfig = std::make_unique<MapItemConfig>(*m_setting);
  m_itemConfig->Load();
  MapLodObjectManager::Instance().Init(*m_setting);
  if (WorldTerrainManager* terrain = config.TerrainMgr.Get()) terrain->Init(*m_setting);
  if (TerritoryManager* territory = config.TerritoryMgr.Get()) territory->Init(*m_setting, *m_itemConfig);
  if (MapItemManager* items = config.ItemMgr.Get()) {
    items->Init(*m_itemConfig);
    // New item layers stand where the map root has been moved to.
    if (repeated) items->SetRootOffset(m_posTemp);
  }
  if (WorldMaskManager* mask = config.MaskMgr.Get()) mask->Init(*m_setting);
  m_built = true;
  // UpdateLod only reports a change of level, so a manager that has just been initialised is told
  // the current one here. Otherwise an unchanged zoom would leave it without a level.
  MapLodObjectManager::Instance().SetCurrentLod(m_currentLod);
  // A new build takes the current zoom too.
  if (repeated) m_size = 0.0f;
  // Applies the zoom now instead of at the next LateUpdate. Without a camera it does nothing, and
  // LateUpdate tries again.
  UpdateZoom();
}

// The managers in the destroy order, then the item configuration with its terrain stream.
void WorldMapController::DisposeBuild() {
  if (WorldTerrainManager* terrain = config.TerrainMgr.Get()) terrain->Dispose();
  if (TerritoryManager* territory = config.TerritoryMgr.Get()) territory->Dispose();
  if (MapItemManager* items = config.ItemMgr.Get()) items->Dispose();
  if (WorldMaskManager* mask = config.MaskMgr.Get()) mask->Dispose();
  // Null when Init has not got as far as creating it, as after a rejected setting file. The
  // managers go first because they were handed this object.
  if (m_itemConfig) m_itemConfig->Dispose();
  m_itemConfig.reset();
  m_built = false;
}

void WorldMapController::OnDestroy() {
  MapScaleObjectManager::Instance().Clear();
  MapLodObjectManager::Instance().Clear();
  DisposeBuild();
  // m_setting is kept, so this flag is what stops a later LateUpdate from refreshing disposed
  // managers.
  m_ready = false;
  if (Instance == this) Instance = nullptr;
  if (m_counted) {
    // Cleared so that the destructor does not take this controller off the count a second time.
    m_counted = false;
    --WorldDataHelper::worldMapControllerCount;
  }
}

// --- per frame ------------------------------------------------------------------

void WorldMapController::LateUpdate() {
  if (!m_ready) return;
  // Comes first because it may change CameraViewOffset, which the area check below reads in the
  // same frame.
  UpdateZoom();
  engine::Transform* cameraRoot = config.CameraRoot.Get();
  if (!cameraRoot) return;
  const engine::Vector3 p = cameraRoot->LocalPosition();
  m_area.Check(p, MapDefine::CameraViewOffset, 1);
  if (WorldTerrainManager* terrain = config.TerrainMgr.Get()) terrain->Refresh(p);
  if (MapItemManager* items = config.ItemMgr.Get()) items->Refresh(p);
  if (TerritoryManager* territory = config.TerritoryMgr.Get()) territory->Refresh();
  if (WorldMaskManager* mask = config.MaskMgr.Get()) mask->Refresh(*cameraRoot, false);
  if (m_fixPosition) {
    // Cleared before the call, so a request raised during the shift is kept for the next frame. A
    // frame without a camera root returns earlier and leaves the request pending.
    m_fixPosition = false;
    DoFixPosition();
  }
}

void WorldMapController::UpdateZoom() {
  const engine::Camera* camera = config.MapCamera.Get();
  if (!camera || !m_setting) return;
  const float s = camera->orthographicSize();
  // Compares with the last applied size, not with that of the previous frame, so a slow drift
  // still counts: after 10.000, a size of 10.006 is skipped but 10.012 is applied.
  if (std::fabs(m_size - s) < 0.01f) return;
  m_size = s;
  UpdateLod(s);
  // Rounded up with 3 added: a product of 7.2 gives 8 + 3 = 11. It is set before the managers hear
  // of the zoom but after UpdateLod, so level handlers still see the old offset.
  MapDefine::CameraViewOffset = static_cast<int32_t>(std::ceil(s * MapDefine::CameraSizeToOffset)) + 3;
  const float scale = m_setting->GetScaleFromCameraZoom(s);
  // Items and scale objects take the scale derived from the setting, while the UI scale manager,
  // terrain, territory and mask take the raw camera size.
  if (MapItemManager* items = config.ItemMgr.Get()) items->SetScale(scale);
  MapScaleObjectManager::Instance().SetScale(scale);
  MapScaleUIManager::Instance().SetScale(s);
  if (WorldTerrainManager* terrain = config.TerrainMgr.Get()) terrain->UpdateZoom(s);
  if (TerritoryManager* territory = config.TerritoryMgr.Get()) territory->UpdateZoom(s);
  if (WorldMaskManager* mask = config.MaskMgr.Get()) mask->UpdateZoom(s);
}

// Runs leave, change and enter in that order. The leave handler still sees the old m_currentLod,
// the other two see the new one. A jump from level 1 to level 3 leaves 1 and enters 3; level 2
// gets no call.
void WorldMapController::UpdateLod(float size) {
  const auto level = static_cast<MapLodType>(MapLodLevelOf(m_setting->LodSizes, size));
  if (level == m_currentLod) return;
  const MapLodType old = m_currentLod;
  // Copies: a handler may register or unregister others while it runs.
  if (auto it = m_onLodEnterLeaves.find(old); it != m_onLodEnterLeaves.end()) {
    const LodEnterLeaveHandler leave = it->second;
    leave(old, false);
  }
  m_currentLod = level;
  MapLodObjectManager::Instance().SetCurrentLod(level);
  m_onLodChange.Invoke(level);
  if (auto it = m_onLodEnterLeaves.find(level); it != m_onLodEnterLeaves.end()) {
    const LodEnterLeaveHandler enter = it->second;
    enter(level, true);
  }
}

// Brings the view back to the origin after the camera has crossed a map border. The test uses the
// world position, the new offset the local one. The offset is absolute, not added to the last:
// with a width of 1200, a local x of 1250 gives -1200 and a local x of -30 gives +1200, however
// often it runs.
void WorldMapController::DoFixPosition() {
  engine::Transform* cameraRoot = config.CameraRoot.Get();
  WorldMaskManager* mask = config.MaskMgr.Get();
  if (!cameraRoot || !m_setting) return;
  const int32_t w = m_setting->width;
  const engine::Vector3 world = cameraRoot->Position();
  if (FloorDiv(world.x, w) == 0 && FloorDiv(world.z, w) == 0) {
    // The mask is put back to zero even when the root does not have to move.
    if (mask) mask->transform()->SetLocalPosition(engine::Vector3(0.0f, 0.0f, 0.0f));
    return;
  }
  const engine::Vector3 local = cameraRoot->LocalPosition();
  m_posTemp = engine::Vector3(static_cast<float>(-w * FloorDiv(local.x, w)), 0.0f,
                              static_cast<float>(-w * FloorDiv(local.z, w)));
  if (engine::Transform* mapRoot = config.MapRoot.Get()) mapRoot->SetLocalPosition(m_posTemp);
  if (mask) mask->Refresh(*cameraRoot, false);
  if (MapItemManager* items = config.ItemMgr.Get()) items->SetRootOffset(m_posTemp);
  // Follows the move of the root, so that particles and trails start again at the new place
  // instead of spanning the jump.
  ReplayParticleSystem::Replay();
  ClearTrailRenderer::Clear();
  VFXStripTrailManifest::ResetAllActive();
  // Set after the mask's Refresh above, so zero is the position that stands at the end.
  if (mask) mask->transform()->SetLocalPosition(engine::Vector3(0.0f, 0.0f, 0.0f));
}

// --- exported operations --------------------------------------------------------

int32_t WorldMapController::GetGridMask(int32_t x, int32_t z) const {
  // Also 0 before a build and after a dispose, which a caller cannot tell from a cell whose mask
  // is 0.
  return m_itemConfig ? m_itemConfig->GetGridMask(x, z, true) : 0;
}

int32_t WorldMapController::GetTerrainType(int32_t x, int32_t z) const {
  return static_cast<int32_t>(m_setting ? m_setting->GetTerrainType(x, z) : MapTerrainType::OuterRing);
}

void WorldMapController::ShowResource(bool visible) {
  if (WorldTerrainManager* terrain = config.TerrainMgr.Get()) terrain->ShowResource(visible);
}

void WorldMapController::SetItemVisible(int32_t x, int32_t z, bool visible) {
  if (MapItemManager* items = config.ItemMgr.Get()) items->SetItemVisible(x, z, visible);
}

void WorldMapController::RegisterLodEnterLeave(int32_t lod, LodEnterLeaveHandler handler) {
  // UpdateLod calls a stored handler without testing it, so an empty one must not get in.
  // Registering for the level that is already current makes no call; the handler waits for a later
  // change.
  if (!handler) return;
  m_onLodEnterLeaves.emplace(static_cast<MapLodType>(lod), std::move(handler));
}

void WorldMapController::RefreshFogStatus() {
  if (WorldTerrainManager* terrain = config.TerrainMgr.Get()) terrain->RefreshCurrentTerrain();
}

void WorldMapController::RefreshKingdomState() {
  if (WorldTerrainManager* terrain = config.TerrainMgr.Get()) terrain->RefreshState();
}

// As in the other territory calls below, a missing manager means the call is dropped without a log
// and is not repeated later. The queries then answer false or 0.
void WorldMapController::SetTerritoryStateFillPriority(int32_t state, int32_t priority) {
  if (TerritoryManager* t = config.TerritoryMgr.Get()) t->SetStateFillPriority(state, priority);
}

void WorldMapController::SetTerritoryDataFieldSize(int32_t aCount, int32_t aid, int32_t gCount, int32_t buildingType,
                                                   int32_t buildingCount, int32_t bid, int32_t x, int32_t z,
                                                   int32_t state) {
  if (TerritoryManager* t = config.TerritoryMgr.Get()) {
    t->SetDataFieldSize(aCount, aid, gCount, buildingType, buildingCount, bid, x, z, state);
  }
}

void WorldMapController::SetTerritoryData(int32_t kid, int32_t x, int32_t z, std::span<const uint8_t> bytes) {
  if (TerritoryManager* t = config.TerritoryMgr.Get()) t->SetTerritoryData(kid, x, z, bytes);
}

void WorldMapController::AddTerritory(int32_t kid, int64_t aid, uint32_t bid, int32_t buildingType, int32_t state,
                                      int32_t x, int32_t z) {
  if (TerritoryManager* t = config.TerritoryMgr.Get()) t->AddBuilding(kid, aid, bid, buildingType, state, x, z);
}

void WorldMapController::RemoveTerritory(int32_t kid, int32_t x, int32_t z) {
  if (TerritoryManager* t = config.TerritoryMgr.Get()) t->RemoveBuilding(kid, x, z);
}

void WorldMapController::UpdateTerritory(int32_t kid, int32_t x, int32_t z, int32_t state) {
  if (TerritoryManager* t = config.TerritoryMgr.Get()) t->UpdateBuilding(kid, x, z, state);
}

void WorldMapController::SelectTerritory(int32_t kid, int32_t x, int32_t z) {
  if (TerritoryManager* t = config.TerritoryMgr.Get()) t->SelectBuilding(kid, x, z);
}

// Ends in the same manager call as HideTerritoryDynamic, so a selection and a shown dynamic
// building cannot be taken away separately.
void WorldMapController::UnselectTerritory() {
  if (TerritoryManager* t = config.TerritoryMgr.Get()) t->DeleteDynamicBuilding();
}

void WorldMapController::ShowTerritoryDynamic(int32_t buildingType, bool showPlaceable) {
  if (TerritoryManager* t = config.TerritoryMgr.Get()) t->CreateDynamicBuilding(buildingType, showPlaceable);
}

void WorldMapController::HideTerritoryDynamic() {
  if (TerritoryManager* t = config.TerritoryMgr.Get()) t->DeleteDynamicBuilding();
}

void WorldMapController::UpdateTerritoryDynamic(int32_t x, int32_t z, int32_t state) {
  if (TerritoryManager* t = config.TerritoryMgr.Get()) t->UpdateDynamicBuilding(x, z, state);
}

void WorldMapController::UpdateTerritoryDynamicInner(int32_t x, int32_t z) {
  if (TerritoryManager* t = config.TerritoryMgr.Get()) t->RefreshDynamicInner(x, z);
}

bool WorldMapController::IsTerritoryDynamicIntact() {
  TerritoryManager* t = config.TerritoryMgr.Get();
  return t && t->IsDynamicIntact();
}

bool WorldMapController::InTerritoryPlaceable(int32_t x, int32_t z) {
  TerritoryManager* t = config.TerritoryMgr.Get();
  return t && t->InPlaceable(x, z);
}

int64_t WorldMapController::GetTerritoryAlliance(int32_t kid, int32_t x, int32_t z, int32_t& state) {
  // Set first so that the caller gets a defined state even without a manager.
  state = 0;
  TerritoryManager* t = config.TerritoryMgr.Get();
  return t ? t->GetAlliance(kid, x, z, state) : 0;
}

void WorldMapController::RegisterGetKingdomInfo(std::shared_ptr<LuaFunction> f) {
  m_onGetKingdomInfo = std::move(f);
  engine::Transform* cameraRoot = config.CameraRoot.Get();
  WorldMaskManager* mask = config.MaskMgr.Get();
  // Refreshes at once with true, where the calls made per frame and on a shift pass false, so the
  // mask does not wait for the next frame after the name source has changed.
  if (cameraRoot && mask) mask->Refresh(*cameraRoot, true);
}

// --- kingdom queries --------------------------------------------------------------

void WorldMapController::GetKingdomInfo(int32_t ox, int32_t oz, std::string& kingdomName,
                                        std::string& kingdomFlag) const {
  // Both strings are emptied first, so without a live function the caller gets empty text and not
  // its old values.
  kingdomName.clear();
  kingdomFlag.clear();
  if (IsLive(m_onGetKingdomInfo)) InvokeAs2(*m_onGetKingdomInfo, kingdomName, kingdomFlag, ox, oz);
}

int32_t WorldMapController::GetKingdomId(int32_t ox, int32_t oz) const {
  if (IsLive(m_onGetKingdomId)) return m_onGetKingdomId->InvokeAs<int32_t>(ox, oz);
  // Without a script answer, the kingdom at offset 0, 0 counts as number 1 and the others as 0.
  return ox == 0 && oz == 0 ? 1 : 0;
}

// Asks the script once per kingdom and answers from m_kingdomOffsets afterwards, so a later change
// of the script's answer is not seen for a stored kingdom.
void WorldMapController::GetKingdomOffset(int32_t kid, int32_t& ox, int32_t& oz) {
  if (auto it = m_kingdomOffsets.find(kid); it != m_kingdomOffsets.end()) {
    ox = it->second[0];
    oz = it->second[1];
    return;
  }
  ox = 0;
  oz = 0;
  // The 0, 0 given without a live function is not stored, so the script is still asked once one is
  // registered.
  if (!IsLive(m_onGetKingdomOffset)) return;
  InvokeAs2(*m_onGetKingdomOffset, ox, oz, kid);
  m_kingdomOffsets[kid] = {ox, oz};
}

bool WorldMapController::GetKingdomHasFog(int32_t kid) const {
  if (IsLive(m_onGetKingdomHasFog)) return m_onGetKingdomHasFog->InvokeAs<bool>(kid);
  // Without a script answer a kingdom counts as fogged, while the status and state queries below
  // fall back to 0.
  return true;
}

int32_t WorldMapController::GetKingdomFogStatus(int32_t kid) const {
  if (IsLive(m_onGetKingdomFogStatus)) return m_onGetKingdomFogStatus->InvokeAs<int32_t>(kid);
  return 0;
}

int32_t WorldMapController::GetKingdomState(int32_t kid) const {
  if (IsLive(m_onGetKingdomState)) return m_onGetKingdomState->InvokeAs<int32_t>(kid);
  return 0;
}

// Calls out to the script, unlike the overload with arguments, which changes one building in the
// territory manager.
void WorldMapController::UpdateTerritory() {
  if (IsLive(m_onUpdateTerritory)) m_onUpdateTerritory->Call();
}

}  // namespace Lumora::GameFramework
