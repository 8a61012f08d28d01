/*
 * Keeps the alliance buildings of each kingdom, indexed by id and by cell, and steers the masks
 * that draw them. Whole kingdoms arrive in SetTerritoryData and are unpacked by ParseRoutine over
 * several frames; single changes go straight to the Apply methods, or wait in m_waitBuildings
 * while m_parsing is set. Both ways of adding end in PutBuilding, which keeps the two indexes in
 * step, and finish with SetDirty so that the masks are drawn again. Init must run before cells are
 * looked up, because it sets the map width that GetGridID multiplies by.
 */
#include "worldmap/territory/TerritoryManager.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

#include "core/BytePackHelper.h"
#include "core/Debuger.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Serializer.h"
#include "engine/Shader.h"
#include "worldmap/core/MapItemConfig.h"
#include "worldmap/core/MapSetting.h"
#include "worldmap/core/MapTypes.h"
#include "worldmap/territory/Territory.h"
#include "worldmap/territory/TerritoryDynamic.h"
#include "worldmap/territory/TerritoryPlaceable.h"
#include "worldmap/world/MapLod.h"
#include "worldmap/world/WorldDataHelper.h"
#include "worldmap/world/WorldMapController.h"

namespace Lumora::GameFramework {

namespace {

constexpr const char* kInnerLerp = "_TerritoryInnerLerp";

// Reads one field; false once the block has ended (or the width is beyond 8 bytes).
bool Read(std::span<const uint8_t> bytes, int& index, int width, uint64_t& value) {
  // The exception is taken as the end of the data, so the parse can stop and keep what it has. On
  // failure value is left as it was, which is why the callers start theirs at 0.
  try {
    value = BytePackHelper::UnpackNumber(bytes, index, width);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

TerritoryManager::TerritoryManager() {
  // A state missing from this table gets the largest int from GetStateFillPriority, so in
  // ascending order it comes after the three listed here.
  m_fillPriority = {{static_cast<int32_t>(TerritoryState::Active), 1},
                    {static_cast<int32_t>(TerritoryState::Invalid), 2},
                    {static_cast<int32_t>(TerritoryState::Inactive), 3}};
}

TerritoryManager::~TerritoryManager() = default;

void TerritoryManager::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("TerritoryItem", TerritoryItem);
  s.Field("Placeable", Placeable);
  s.Field("BuildingItem", BuildingItem);
  s.Field("FillCountPreBatch", FillCountPreBatch);
}

// --- lifecycle --------------------------------------------------------------------

void TerritoryManager::Init(const MapSetting& setting, MapItemConfig& itemConfig) {
  // Both arguments are kept as pointers, so they must outlive this manager's use of them.
  m_setting = &setting;
  m_itemConfig = &itemConfig;
  m_mapWidth = setting.width;
  const MapLodRange range = MapLodObject::GetRange(gameObject());
  int32_t zoomMin = 0, zoomMax = 0;
  // The lowest level of the range is left out: for levels 2 to 5 the zoom bounds are those of
  // levels 3 to 5.
  setting.GetZoomRangeFromLodRange(static_cast<int32_t>(range.min) + 1, static_cast<int32_t>(range.max), zoomMin,
                                   zoomMax);
  m_lodSizeMin = zoomMin;
  m_lodSizeRange = zoomMax - zoomMin;
  if (Territory* t = TerritoryItem.Get()) t->Init(this);
  // The member and the shader global are reset together, since UpdateZoom compares new values with
  // m_lerp to decide whether the global needs setting.
  m_lerp = 0.0f;
  engine::Shader::SetGlobalFloat(kInnerLerp, 0.0f);
  // The check keeps a second Init from adding a second listener. The callback captures this, so it
  // has to be removed before the manager is gone; Dispose and OnDestroy both see to that.
  if (m_allianceListener < 0) {
    m_allianceListener = WorldDataDefine::onAllianceChange.AddListener([this] { OnAllianceChange(); });
  }
}

void TerritoryManager::Dispose() {
  DeleteDynamicBuilding();
  if (m_allianceListener >= 0) WorldDataDefine::onAllianceChange.RemoveListener(m_allianceListener);
  // The -1 marks the listener as removed, so an OnDestroy after Dispose does not remove it twice,
  // and a later Init can add it again.
  m_allianceListener = -1;
}

void TerritoryManager::OnDestroy() {
  if (m_allianceListener >= 0) WorldDataDefine::onAllianceChange.RemoveListener(m_allianceListener);
  m_allianceListener = -1;
}

void TerritoryManager::Refresh() {
  Territory* t = TerritoryItem.Get();
  if (t) t->Refresh();
  // The placeable area waits while the territory mask is still running;
  // OnTerritoryRefreshCompleted refreshes it once that is done.
  if (TerritoryPlaceable* p = Placeable.Get(); p && !(t && t->IsRunning())) p->Refresh();
}

void TerritoryManager::UpdateZoom(float size) {
  if (!gameObject() || !gameObject()->activeInHierarchy()) return;
  float t;
  if (m_lodSizeRange > 0) {
    // With a minimum of 10 and a range of 20, size 25 gives 0.75. Sizes outside the range are
    // clamped to 0 or 1 below.
    t = (size - static_cast<float>(m_lodSizeMin)) / static_cast<float>(m_lodSizeRange);
  } else {
    t = size > static_cast<float>(m_lodSizeMin) ? 1.0f : 0.0f;  // an empty range is a step
  }
  t = std::clamp(t, 0.0f, 1.0f);
  // The comparison is with the value last sent, not the last one computed, so slow zooming still
  // adds up: after 0.50 was sent, 0.505 is skipped and 0.515 goes out.
  if (std::fabs(t - m_lerp) > 0.01f) {
    m_lerp = t;
    engine::Shader::SetGlobalFloat(kInnerLerp, t);
  }
}

// --- the scripts' calls ---------------------------------------------------------------

void TerritoryManager::SetStateFillPriority(int32_t state, int32_t priority) { m_fillPriority[state] = priority; }

void TerritoryManager::SetDataFieldSize(int32_t aCount, int32_t aid, int32_t gCount, int32_t buildingType,
                                        int32_t buildingCount, int32_t bid, int32_t x, int32_t z, int32_t state) {
  // ParseRoutine copies these widths when it begins a block, so a change applies to blocks not yet
  // begun, including those already waiting, and not to the one in progress.
  m_fieldSize = {aCount, aid, gCount, buildingType, buildingCount, bid, x, z, state};
}

void TerritoryManager::SetTerritoryData(int32_t kid, int32_t cx, int32_t cz, std::span<const uint8_t> bytes) {
  SetPosition(cx, cz);
  // The block replaces the kingdom's whole content, so changes queued before it are dropped. Those
  // queued from here on are applied on top of it.
  m_waitBuildings.erase(kid);
  // A newer block for the kingdom being parsed makes the rest of the old one pointless. The
  // stopped routine never reaches its own unlocking, so the mask is unlocked here; the half-filled
  // kingdom is cleared when the new block is parsed. Blocks of other kingdoms stay in m_waits, and
  // the routine started below takes them up.
  if (m_parsing && m_currentFillKid == kid) {
    StopParse();
    if (Territory* t = TerritoryItem.Get()) t->SetLocked(false);
  }
  auto it = std::find_if(m_waits.begin(), m_waits.end(), [kid](const WaitFillData& w) { return w.kid == kid; });
  if (it != m_waits.end()) {
    // A kingdom has at most one waiting block: newer bytes take over the older block's place in
    // the queue. They are copied because parsing spans frames, while the span is only the caller's
    // view.
    it->bytes.assign(bytes.begin(), bytes.end());
  } else {
    m_waits.push_back({kid, std::vector<uint8_t>(bytes.begin(), bytes.end())});
  }
  if (!m_parsing) {
    // Set before the start, so that a routine which finishes inside the start call can clear it;
    // set afterwards, it would stay true with nothing parsing and later changes would queue up.
    m_parsing = true;
    m_parseRoutine = StartCoroutine(ParseRoutine());
    // A routine that has already finished cleared m_parsing itself, so both conditions hold only
    // for one that did not run to its end.
    if (!m_parseRoutine.IsRunning() && m_parsing) {
      // Not started (the object is inactive): the blocks wait for the next one.
      m_parsing = false;
    }
  }
}

void TerritoryManager::StopParse() {
  // Waiting blocks and queued changes are kept, and the mask stays locked: unlocking is left to
  // the caller.
  StopCoroutine(m_parseRoutine);
  m_parseRoutine = {};
  m_parsing = false;
  m_currentFillKid = 0;
}

void TerritoryManager::AddBuilding(int32_t kid, int64_t aid, uint32_t bid, int32_t buildingType, int32_t state,
                                   int32_t x, int32_t z) {
  BuildingData data;
  data.aid = aid;
  data.bid = bid;
  data.buildingType = static_cast<uint8_t>(buildingType);
  data.state = static_cast<uint8_t>(state);
  // Cells are stored in 16 bits. RemoveBuilding and UpdateBuilding narrow theirs in the same way,
  // so the same arguments lead to the same grid id.
  data.x = static_cast<int16_t>(x);
  data.z = static_cast<int16_t>(z);
  // The wait applies to changes of any kingdom, not just the one being parsed. No SetDirty is
  // needed here, because the routine calls it at its end.
  if (m_parsing) {
    Queue(kid, WaitOperateType::ADD, data);
    return;
  }
  ApplyAdd(kid, data);
  SetDirty();
}

void TerritoryManager::RemoveBuilding(int32_t kid, int32_t x, int32_t z) {
  if (m_parsing) {
    BuildingData data;
    data.x = static_cast<int16_t>(x);
    data.z = static_cast<int16_t>(z);
    Queue(kid, WaitOperateType::REMOVE, data);
    return;
  }
  // The masks are marked only if a building was really taken out; an empty cell or an unknown
  // kingdom costs no redraw.
  if (ApplyRemove(kid, static_cast<int16_t>(x), static_cast<int16_t>(z))) SetDirty();
}

void TerritoryManager::UpdateBuilding(int32_t kid, int32_t x, int32_t z, int32_t state) {
  if (m_parsing) {
    BuildingData data;
    data.x = static_cast<int16_t>(x);
    data.z = static_cast<int16_t>(z);
    data.state = static_cast<uint8_t>(state);
    Queue(kid, WaitOperateType::UPDATE, data);
    return;
  }
  if (ApplyUpdate(kid, static_cast<int16_t>(x), static_cast<int16_t>(z), static_cast<uint8_t>(state))) SetDirty();
}

void TerritoryManager::Queue(int32_t kid, WaitOperateType op, const BuildingData& data) {
  WaitBuildingData wait;
  static_cast<BuildingData&>(wait) = data;
  wait.operate = op;
  // Changes are kept in arrival order across the three operations, so an add followed by a remove
  // of the same cell leaves it empty.
  m_waitBuildings[kid].push_back(wait);
}

void TerritoryManager::SelectBuilding(int32_t kid, int32_t x, int32_t z) {
  KingdomData* kingdom = FindKingdom(kid);
  TerritoryDynamic* item = BuildingItem.Get();
  if (!kingdom || !item) return;
  auto it = kingdom->buildingPositions.find(GetGridID(static_cast<int16_t>(x), static_cast<int16_t>(z)));
  if (it == kingdom->buildingPositions.end()) return;
  const BuildingData b = *it->second;
  // Different cells can share a grid id when x lies outside the map: with a width of 1000, (1000,
  // 2) and (0, 3) both give 3000. Comparing the coordinates rejects such a match.
  if (b.x != x || b.z != z) return;
  if (item->gameObject()) item->gameObject()->SetActive(true);
  item->Init(this, b.buildingType, kid, b.aid, b.bid, static_cast<TerritoryState>(b.state));
  // The preview is painted in the alliance's Active colour, whatever state the building is in.
  item->Refresh(x, z, GetColorByte(b.aid, static_cast<uint8_t>(TerritoryState::Active)));
}

void TerritoryManager::CreateDynamicBuilding(int32_t buildingType, bool showPlaceable) {
  m_showPlaceable = showPlaceable;
  const WorldData& data = WorldDataHelper::Data;
  if (TerritoryPlaceable* p = Placeable.Get()) {
    p->SetActive(showPlaceable);
    if (showPlaceable) p->Init(this, data.KingdomId, static_cast<uint8_t>(buildingType));
  }
  if (TerritoryDynamic* item = BuildingItem.Get()) {
    if (item->gameObject()) item->gameObject()->SetActive(true);
    // The preview stands for a building of the player's own alliance in the player's own kingdom,
    // with id 0 as it is not built yet.
    item->Init(this, static_cast<uint8_t>(buildingType), data.KingdomId, data.AllianceId, 0, TerritoryState::Inactive);
  }
}

void TerritoryManager::UpdateDynamicBuilding(int32_t x, int32_t z, int32_t state) {
  // Alliance 0 matters only for the Active state, the one case where GetColorIndex looks at the
  // id.
  if (TerritoryDynamic* item = BuildingItem.Get()) item->Refresh(x, z, GetColorByte(0, static_cast<uint8_t>(state)));
}

void TerritoryManager::DeleteDynamicBuilding() {
  m_showPlaceable = false;
  // The objects are only switched off, not destroyed, so the next CreateDynamicBuilding or
  // SelectBuilding uses them again.
  if (TerritoryPlaceable* p = Placeable.Get()) p->SetActive(false);
  if (TerritoryDynamic* item = BuildingItem.Get(); item && item->gameObject()) item->gameObject()->SetActive(false);
}

void TerritoryManager::RefreshDynamicInner(int32_t x, int32_t z) {
  if (TerritoryDynamic* item = BuildingItem.Get()) item->RefreshInner(x, z);
}

bool TerritoryManager::IsDynamicIntact() {
  TerritoryDynamic* item = BuildingItem.Get();
  return item && item->IsIntact();
}

int32_t TerritoryManager::DynamicBuildingSize() const {
  const TerritoryDynamic* item = BuildingItem.Get();
  return item ? item->BuildingSize() : 0;
}

bool TerritoryManager::InPlaceable(int32_t x, int32_t z) {
  TerritoryPlaceable* p = Placeable.Get();
  return p && p->IsCanPut(x, z);
}

int64_t TerritoryManager::GetAlliance(int32_t kid, int32_t x, int32_t z, int32_t& state) {
  // Set first, so the caller gets a defined state even when there is no territory mask.
  state = static_cast<int32_t>(TerritoryState::Invalid);
  Territory* t = TerritoryItem.Get();
  return t ? t->GetAlliance(kid, x, z, state) : 0;
}

// --- colours and priorities ---------------------------------------------------------

int32_t TerritoryManager::GetColorIndex(int64_t aid, uint8_t state) const {
  // Only Active depends on the alliance; the other states have one fixed index each.
  switch (static_cast<TerritoryState>(state)) {
    case TerritoryState::Invalid:
      return static_cast<int32_t>(TerritoryColorType::Invalid);
    case TerritoryState::Active:
      if (aid == WorldDataHelper::Data.AllianceId) return static_cast<int32_t>(TerritoryColorType::Active);
      // The remainder keeps the id's sign: below 8 it would be a state's or another band.
      if (aid < 0) {
        WarnUncoloured(aid, "a negative id has no colour band");
        return static_cast<int32_t>(TerritoryColorType::None);
      }
      // The result lies between 8 and 63, so four times it still fits a byte. Id 100 gives 44 + 8
      // = 52 and the byte 208, which GetStateFromColorValue shifts back to 52. Ids 56 apart share
      // a colour.
      return static_cast<int32_t>(aid % 56 + 8);
    case TerritoryState::Inactive:
      return static_cast<int32_t>(TerritoryColorType::Inactive);
    case TerritoryState::Placeable:
      return static_cast<int32_t>(TerritoryColorType::Placeable);
    case TerritoryState::CannotPlace:
      return static_cast<int32_t>(TerritoryColorType::CannotPlace);
    default:
      return static_cast<int32_t>(TerritoryColorType::None);
  }
}

void TerritoryManager::WarnUncoloured(int64_t aid, const char* why) const {
  // Colours are asked for again and again, so the set lets one warning through for each id. It is
  // mutable because the colour methods are const.
  if (!m_uncoloured.insert(aid).second) return;
  engine::Debug::LogWarning(fmt::format("TerritoryManager: alliance {} is left without a colour: {}", aid, why));
}

TerritoryState TerritoryManager::GetStateFromColorIndex(int32_t index) {
  // Index 1 is state 0 and index 5 is state 4. Anything else, such as the alliance bands from 8
  // up, counts as Active.
  if (index >= 1 && index <= 5) return static_cast<TerritoryState>(index - 1);
  return TerritoryState::Active;
}

int32_t TerritoryManager::GetStateFillPriority(TerritoryState state) const {
  auto it = m_fillPriority.find(static_cast<int32_t>(state));
  return it == m_fillPriority.end() ? 2147483647 : it->second;
}

// --- cells --------------------------------------------------------------------------

bool TerritoryManager::IsInStronghold(int32_t x, int32_t z, bool excludeTower) const {
  // Before Init there is no mask to ask, and no cell counts as a stronghold.
  if (!m_itemConfig) return false;
  switch (static_cast<MapMaskType>(m_itemConfig->GetGridMask(x, z, true))) {
    case MapMaskType::Building:
    case MapMaskType::Forbidden:
    case MapMaskType::Black:
      return true;
    case MapMaskType::Tower:
      return !excludeTower;
    default:
      return false;
  }
}

void TerritoryManager::GetKingdomOffset(int32_t kid, int32_t& kx, int32_t& kz) {
  kx = 0;
  kz = 0;
  if (WorldMapController* c = WorldMapController::Instance) c->GetKingdomOffset(kid, kx, kz);
}

void TerritoryManager::GetOffset(int32_t kid, const engine::Vector3& pos, int32_t& x, int32_t& z) const {
  int32_t kx = 0, kz = 0;
  GetKingdomOffset(kid, kx, kz);
  GetOffset(pos, kx, kz, x, z);
}

void TerritoryManager::GetOffset(const engine::Vector3& pos, int32_t kx, int32_t kz, int32_t& x, int32_t& z) {
  // Floor, not a plain cast, keeps negative positions right: -0.5 belongs to cell -1, while a cast
  // would give 0. With kx 1000 and pos.x 990.5 the offset is 10, so kingdom cell 5 falls on pixel
  // 15.
  x = kx - static_cast<int32_t>(std::floor(pos.x));
  z = kz - static_cast<int32_t>(std::floor(pos.z));
}

bool TerritoryManager::FindKingdom(int32_t kid, const KingdomData*& data) const {
  auto it = m_kingdomIndex.find(kid);
  data = it == m_kingdomIndex.end() ? nullptr : m_kingdoms[it->second].second.get();
  return data != nullptr;
}

TerritoryManager::KingdomData* TerritoryManager::FindKingdom(int32_t kid) {
  auto it = m_kingdomIndex.find(kid);
  return it == m_kingdomIndex.end() ? nullptr : m_kingdoms[it->second].second.get();
}

TerritoryManager::KingdomData& TerritoryManager::GetOrCreateKingdom(int32_t kid) {
  if (KingdomData* k = FindKingdom(kid)) return *k;
  // The size before the append is the new entry's place. Entries are only ever appended, so the
  // stored places stay valid, and the unique_ptr keeps a KingdomData at its address when the
  // vector grows. ParseRoutine relies on that, holding a reference across its yields.
  m_kingdomIndex[kid] = m_kingdoms.size();
  m_kingdoms.emplace_back(kid, std::make_unique<KingdomData>());
  return *m_kingdoms.back().second;
}

bool TerritoryManager::InOtherAllianceArea(int32_t kid, int64_t aid, int32_t x, int32_t z) {
  Territory* t = TerritoryItem.Get();
  return t && t->InOtherAlliance(kid, aid, x, z);
}

void TerritoryManager::SetPosition(int32_t x, int32_t z) {
  if (Territory* t = TerritoryItem.Get()) t->SetPosition(x, z);
  if (TerritoryPlaceable* p = Placeable.Get()) p->SetPosition(x, z);
}

void TerritoryManager::SetPlaceablePosition(int32_t x, int32_t z) {
  if (TerritoryPlaceable* p = Placeable.Get()) p->SetPosition(x, z);
}

void TerritoryManager::SetDirty() {
  if (Territory* t = TerritoryItem.Get()) t->SetDirty();
  if (TerritoryPlaceable* p = Placeable.Get()) p->SetDirty();
}

void TerritoryManager::OnTerritoryRefreshCompleted() {
  // The placeable area is shown only between CreateDynamicBuilding with showPlaceable and the end
  // of that preview.
  if (!m_showPlaceable) return;
  TerritoryPlaceable* p = Placeable.Get();
  if (!p) return;
  if (!p->IsVisible()) p->SetActive(true);
  p->Refresh();
}

void TerritoryManager::OnPlaceableRefreshCompleted() {
  if (WorldMapController* c = WorldMapController::Instance) c->UpdateTerritory();
}

void TerritoryManager::OnAllianceChange() {
  // GetColorIndex gives the player's own alliance a colour of its own, so a change of alliance
  // alters the colours though no building has changed.
  if (Territory* t = TerritoryItem.Get()) t->SetDirty();
}

// --- buildings ------------------------------------------------------------------------

// Constant time: the maps and the store forget their contents, not their room.
void TerritoryManager::ClearKingdom(KingdomData& kingdom) {
  // The maps hold pointers into the store, so all three are emptied together; a map left filled
  // would name buildings the store has taken back.
  kingdom.buildingIds.clear();
  kingdom.buildingPositions.clear();
  kingdom.store.Clear();
}

void TerritoryManager::TakeOut(KingdomData& kingdom, BuildingData* building) {
  // Both keys are read from the building itself, so it goes back to the store last.
  kingdom.buildingIds.erase(building->bid);
  kingdom.buildingPositions.erase(GetGridID(building->x, building->z));
  kingdom.store.Release(building);
}

void TerritoryManager::PutBuilding(KingdomData& kingdom, const BuildingData& data) {
  // A repeated cell or id replaces the earlier building in both maps. One
  // probe a map: the cell's and the id's places are claimed, then filled.
  BuildingData*& atCell = kingdom.buildingPositions.Claim(GetGridID(data.x, data.z));
  // Suppose id 7 stands on this cell and id 9 arrives: id 7 is dropped from the id map and its
  // building released. If the same id arrives again, it is dropped too, and the claim of the id
  // below then finds an empty place.
  if (atCell) {
    kingdom.buildingIds.erase(atCell->bid);
    kingdom.store.Release(atCell);
  }
  BuildingData* building = kingdom.store.Get(data);
  atCell = building;
  BuildingData*& atId = kingdom.buildingIds.Claim(data.bid);
  // Reached when a building has moved: id 7 is known at cell 30 and now arrives for cell 45. Cell
  // 30 is emptied and the old building released, then id 7 is pointed at the new one.
  if (atId) {
    // Another cell's building with this id; taking its cell out may move this
    // one's slot, value and all, so nothing refers to that slot after.
    kingdom.buildingPositions.erase(GetGridID(atId->x, atId->z));
    kingdom.store.Release(atId);
  }
  atId = building;
}

// An add creates a kingdom not seen before, while a remove or an update for an unknown kingdom
// does nothing.
void TerritoryManager::ApplyAdd(int32_t kid, const BuildingData& data) { PutBuilding(GetOrCreateKingdom(kid), data); }

bool TerritoryManager::ApplyRemove(int32_t kid, int32_t x, int32_t z) {
  KingdomData* kingdom = FindKingdom(kid);
  if (!kingdom) return false;
  auto it = kingdom->buildingPositions.find(GetGridID(x, z));
  if (it == kingdom->buildingPositions.end()) return false;
  TakeOut(*kingdom, it->second);
  return true;
}

bool TerritoryManager::ApplyUpdate(int32_t kid, int32_t x, int32_t z, uint8_t state) {
  KingdomData* kingdom = FindKingdom(kid);
  if (!kingdom) return false;
  auto it = kingdom->buildingPositions.find(GetGridID(x, z));
  if (it == kingdom->buildingPositions.end()) return false;
  // Changed in place: the state is part of neither key, so both maps stay as they are.
  it->second->state = state;
  return true;
}

void TerritoryManager::ApplyWaits(int32_t kid) {
  auto it = m_waitBuildings.find(kid);
  if (it == m_waitBuildings.end()) return;
  // The queue is moved out and its entry erased even if none of its changes finds a building;
  // ApplyAllWaits loops until the map is empty and depends on this. The kingdom id is taken by
  // value, since the caller reads it from the very entry erased here.
  std::deque<WaitBuildingData> queue = std::move(it->second);
  m_waitBuildings.erase(it);
  for (const WaitBuildingData& w : queue) {
    switch (w.operate) {
      case WaitOperateType::ADD:
        ApplyAdd(kid, w);
        break;
      case WaitOperateType::REMOVE:
        ApplyRemove(kid, w.x, w.z);
        break;
      case WaitOperateType::UPDATE:
        ApplyUpdate(kid, w.x, w.z, w.state);
        break;
    }
  }
}

void TerritoryManager::ApplyAllWaits() {
  while (!m_waitBuildings.empty()) ApplyWaits(m_waitBuildings.begin()->first);
}

// --- the parse routine ------------------------------------------------------------------

// Reading stops at the block's end: a building running past it is not added.
// A loop whose step consumed no bytes would only repeat that step (every
// width it reads is 0), so its remaining steps are skipped.
engine::Routine TerritoryManager::ParseRoutine() {
  // Locked for the whole run, over all waiting blocks, and unlocked after the last one or by
  // SetTerritoryData when it stops the run.
  if (Territory* t = TerritoryItem.Get()) t->SetLocked(true);
  m_filledCount = 0;
  while (!m_waits.empty()) {
    // Moved into the routine's own frame, so blocks that arrive during a yield can change the
    // queue without touching the bytes being read.
    WaitFillData wait = std::move(m_waits.front());
    m_waits.pop_front();
    m_currentFillKid = wait.kid;
    KingdomData& kingdom = GetOrCreateKingdom(wait.kid);
    ClearKingdom(kingdom);
    const std::span<const uint8_t> bytes = wait.bytes;
    // A copy, so that SetDataFieldSize called between two frames cannot shift the fields in the
    // middle of a block.
    const DataFieldSize f = m_fieldSize;
    int index = 0;
    uint64_t v = 0;
    // The block nests counts: alliances, then for each an id and its groups, then for each group a
    // type and its buildings. With the default widths the heads take 2, 4 and 3 bytes and a
    // building 8, so one alliance with one group of two buildings is 2 + 4 + 3 + 16 = 25 bytes.
    bool ended = !Read(bytes, index, f.aCount, v);
    const auto aCount = static_cast<int32_t>(v);
    for (int32_t a = 0; a < aCount && !ended; ++a) {
      const int allianceStart = index;
      uint64_t aidValue = 0, gValue = 0;
      if (!Read(bytes, index, f.aid, aidValue) || !Read(bytes, index, f.gCount, gValue)) {
        ended = true;
        break;
      }
      const auto aid = static_cast<int64_t>(aidValue);
      const auto gCount = static_cast<int32_t>(gValue);
      for (int32_t g = 0; g < gCount && !ended; ++g) {
        const int groupStart = index;
        uint64_t typeValue = 0, countValue = 0;
        if (!Read(bytes, index, f.buildingType, typeValue) || !Read(bytes, index, f.buildingCount, countValue)) {
          ended = true;
          break;
        }
        const auto type = static_cast<uint8_t>(typeValue);
        const auto count = static_cast<int32_t>(countValue);
        for (int32_t i = 0; i < count; ++i) {
          const int buildingStart = index;
          uint64_t bid = 0, x = 0, z = 0, state = 0;
          if (!Read(bytes, index, f.bid, bid) || !Read(bytes, index, f.x, x) || !Read(bytes, index, f.z, z) ||
              !Read(bytes, index, f.state, state)) {
            // This leaves only the innermost loop; the two outer ones stop because they test ended
            // in their conditions.
            ended = true;
            break;
          }
          BuildingData b;
          b.aid = aid;
          b.bid = static_cast<uint32_t>(bid);
          b.buildingType = type;
          b.x = static_cast<int16_t>(x);
          b.z = static_cast<int16_t>(z);
          b.state = static_cast<uint8_t>(state);
          PutBuilding(kingdom, b);
          // The count runs on from one block to the next: with a batch of 500, 300 buildings of
          // one kingdom and 200 of the following one fill a single frame's share.
          if (++m_filledCount >= FillCountPreBatch) {
            m_filledCount = 0;
            // Between frames the scripts' calls may run: single changes are queued, and a new
            // block for this same kingdom stops the routine at this point.
            co_yield nullptr;
          }
          // Tested after the building was put in, so when all four widths are 0 a count of 60000
          // adds one building with id 0 at cell (0, 0) and stops.
          if (index == buildingStart) break;
        }
        if (index == groupStart && gCount > 0) break;
      }
      if (index == allianceStart) break;
    }
    if (ended) {
      Debuger::LogError(fmt::format(
          "TerritoryManager: the territory block of kingdom {} ends inside its counts; the buildings before stay",
          wait.kid));
    }
    // Applied after the block, so changes that arrived during its parsing win over what it says.
    ApplyWaits(wait.kid);
  }
  // What remains belongs to kingdoms without a block in this run. It has to be applied before
  // m_parsing is cleared, as later changes no longer queue and would otherwise overtake it.
  ApplyAllWaits();
  m_parsing = false;
  m_parseRoutine = {};
  m_currentFillKid = 0;
  if (Territory* t = TerritoryItem.Get()) t->SetLocked(false);
  // One call covers the blocks and the queued changes of the whole run, since the Apply methods do
  // not mark the masks themselves.
  SetDirty();
}

}  // namespace Lumora::GameFramework
