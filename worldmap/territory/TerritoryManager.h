// The world map's territory: kingdom by kingdom, the alliance buildings the
// scripts send (whole kingdoms as byte blocks, parsed 500 buildings a frame,
// and single changes, queued while a block is parsed), the colour rules of
// the territory masks, and the three masks it drives: the territory of all
// alliances (Territory), the placeable area of the own alliance
// (TerritoryPlaceable) and the preview of one building (TerritoryDynamic).
// The world map controller initialises it, refreshes it every late frame and
// forwards the scripts' territory calls here.
//
// Index: data types; lifecycle; the scripts' calls; colours and priorities;
// cell helpers; the parse routine.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/Vector.h"
#include "worldmap/territory/BuildingIndex.h"
#include "worldmap/territory/TerritoryState.h"

namespace Lumora::GameFramework {

class MapItemConfig;
class MapSetting;
class Territory;
class TerritoryDynamic;
class TerritoryPlaceable;

class TerritoryManager : public engine::Behaviour {
 public:
  enum class WaitOperateType : int32_t { ADD = 0, REMOVE = 1, UPDATE = 2 };

  class BuildingData {
   public:
    int64_t aid = 0;
    uint32_t bid = 0;
    int16_t x = 0;
    int16_t z = 0;
    uint8_t buildingType = 0;
    uint8_t state = 0;
  };
  class WaitBuildingData : public BuildingData {
   public:
    WaitOperateType operate = WaitOperateType::ADD;
  };
  struct WaitFillData {
    int32_t kid = 0;
    std::vector<uint8_t> bytes;
  };
  // Both maps always hold the same buildings: an id and a cell each name at
  // most one. The buildings live in `store`; a new block clears all three
  // and keeps their capacity.
  struct KingdomData {
    PointerIndex<uint32_t, BuildingData> buildingIds;
    PointerIndex<int32_t, BuildingData> buildingPositions;  // x + z × map width
    BuildingStore<BuildingData> store;
  };
  // Byte widths of the block's fields; 0 or less reads 0 and consumes nothing.
  struct DataFieldSize {
    int32_t aCount = 2;
    int32_t aid = 3;
    int32_t gCount = 1;
    int32_t buildingType = 1;
    int32_t buildingCount = 2;
    int32_t bid = 3;
    int32_t x = 2;
    int32_t z = 2;
    int32_t state = 1;
  };

  TerritoryManager();
  ~TerritoryManager() override;
  std::string TypeName() const override { return "TerritoryManager"; }
  void Transfer(engine::Serializer& s) override;

  // Scene references.
  engine::Ref<Territory> TerritoryItem;
  engine::Ref<TerritoryPlaceable> Placeable;
  engine::Ref<TerritoryDynamic> BuildingItem;
  int32_t FillCountPreBatch = 500;

  // --- lifecycle (the controller's)
  void Init(const MapSetting& setting, MapItemConfig& itemConfig);
  void Dispose();
  // Every late frame: the territory mask, then (when it is not filling) the placeable area.
  void Refresh();
  void UpdateZoom(float size);

  // --- the scripts' calls, through the controller
  void SetStateFillPriority(int32_t state, int32_t priority);
  void SetDataFieldSize(int32_t aCount, int32_t aid, int32_t gCount, int32_t buildingType, int32_t buildingCount,
                        int32_t bid, int32_t x, int32_t z, int32_t state);
  // (cx, cz): the world cell at the centre of the masks.
  void SetTerritoryData(int32_t kid, int32_t cx, int32_t cz, std::span<const uint8_t> bytes);
  void AddBuilding(int32_t kid, int64_t aid, uint32_t bid, int32_t buildingType, int32_t state, int32_t x, int32_t z);
  void RemoveBuilding(int32_t kid, int32_t x, int32_t z);
  void UpdateBuilding(int32_t kid, int32_t x, int32_t z, int32_t state);
  void SelectBuilding(int32_t kid, int32_t x, int32_t z);
  void CreateDynamicBuilding(int32_t buildingType, bool showPlaceable);
  void UpdateDynamicBuilding(int32_t x, int32_t z, int32_t state);
  void DeleteDynamicBuilding();
  // RefreshInner of the building preview.
  void RefreshDynamicInner(int32_t x, int32_t z);
  bool IsDynamicIntact();
  // The footprint side of the previewed building (0 without a preview).
  int32_t DynamicBuildingSize() const;
  bool InPlaceable(int32_t x, int32_t z);
  // The alliance owning the kingdom cell (0: none) and the cell's territory state.
  int64_t GetAlliance(int32_t kid, int32_t x, int32_t z, int32_t& state);

  // --- colours and priorities
  // An Active building of another alliance takes the colour of its id modulo 56 plus 8; a
  // negative id has none there (index None) rather than another band.
  int32_t GetColorIndex(int64_t aid, uint8_t state) const;
  // One warning per alliance id that the colour table cannot hold.
  void WarnUncoloured(int64_t aid, const char* why) const;
  uint8_t GetColorByte(int64_t aid, uint8_t state) const { return static_cast<uint8_t>(GetColorIndex(aid, state) * 4); }
  // The centre of the index's band in a 0..1 channel.
  float GetColorFloat(int64_t aid, uint8_t state) const {
    return (static_cast<float>(GetColorIndex(aid, state)) + 0.5f) / 64.0f;
  }
  engine::Color GetColor(int64_t aid, uint8_t state) const { return {GetColorFloat(aid, state), 0.0f, 0.0f, 0.0f}; }
  static TerritoryState GetStateFromColorIndex(int32_t index);
  static TerritoryState GetStateFromColorValue(uint8_t value) { return GetStateFromColorIndex((value >> 2) & 63); }
  int32_t GetStateFillPriority(TerritoryState state) const;
  int32_t GetStateFillPriority(uint8_t state) const { return GetStateFillPriority(static_cast<TerritoryState>(state)); }

  // --- cells
  bool IsInStronghold(int32_t x, int32_t z, bool excludeTower) const;
  bool IsInMap(int32_t x, int32_t z) const { return x >= 0 && z >= 0 && x < m_mapWidth && z < m_mapWidth; }
  bool IsInMap(int32_t xMin, int32_t xMax, int32_t zMin, int32_t zMax) const {
    return xMin >= 0 && xMax < m_mapWidth && zMin >= 0 && zMax < m_mapWidth;
  }
  // The kingdom's offset minus the floored position: added to a kingdom cell,
  // the pixel of a mask whose corner lies at pos.
  void GetOffset(int32_t kid, const engine::Vector3& pos, int32_t& x, int32_t& z) const;
  static void GetOffset(const engine::Vector3& pos, int32_t kx, int32_t kz, int32_t& x, int32_t& z);
  // The kingdom's offset in the world ((0, 0) without a world map controller).
  static void GetKingdomOffset(int32_t kid, int32_t& kx, int32_t& kz);
  int32_t GetGridID(int32_t x, int32_t z) const { return x + z * m_mapWidth; }
  int32_t MapWidth() const { return m_mapWidth; }
  bool FindKingdom(int32_t kid, const KingdomData*& data) const;
  // Kingdoms in the order they were first seen.
  const std::vector<std::pair<int32_t, std::unique_ptr<KingdomData>>>& KingdomDatas() const { return m_kingdoms; }
  bool InOtherAllianceArea(int32_t kid, int64_t aid, int32_t x, int32_t z);
  void SetPosition(int32_t x, int32_t z);
  void SetPlaceablePosition(int32_t x, int32_t z);
  void SetDirty();

  // --- from the masks
  void OnTerritoryRefreshCompleted();
  void OnPlaceableRefreshCompleted();
  void OnAllianceChange();

  bool IsParsing() const { return m_parsing; }
  // The kingdoms whose blocks wait, in parse order.
  std::vector<int32_t> WaitingKingdoms() const {
    std::vector<int32_t> kids;
    for (const WaitFillData& w : m_waits) kids.push_back(w.kid);
    return kids;
  }
  // Between Init and Dispose.
  bool FollowsAllianceChanges() const { return m_allianceListener >= 0; }
  int32_t CurrentFillKid() const { return m_currentFillKid; }
  float Lerp() const { return m_lerp; }
  const DataFieldSize& FieldSize() const { return m_fieldSize; }

 protected:
  void OnDestroy() override;

 private:
  engine::Routine ParseRoutine();
  KingdomData& GetOrCreateKingdom(int32_t kid);
  KingdomData* FindKingdom(int32_t kid);
  void ClearKingdom(KingdomData& kingdom);
  // Adds a copy under its id and its cell, first taking out whatever either names.
  void PutBuilding(KingdomData& kingdom, const BuildingData& data);
  void TakeOut(KingdomData& kingdom, BuildingData* building);
  void ApplyAdd(int32_t kid, const BuildingData& data);
  bool ApplyRemove(int32_t kid, int32_t x, int32_t z);
  bool ApplyUpdate(int32_t kid, int32_t x, int32_t z, uint8_t state);
  void ApplyWaits(int32_t kid);
  void ApplyAllWaits();
  void Queue(int32_t kid, WaitOperateType op, const BuildingData& data);
  void StopParse();

  const MapSetting* m_setting = nullptr;
  MapItemConfig* m_itemConfig = nullptr;
  int32_t m_mapWidth = 0;
  int32_t m_lodSizeMin = 0;
  int32_t m_lodSizeRange = 0;
  float m_lerp = 0.0f;
  std::map<int32_t, int32_t> m_fillPriority;
  mutable std::unordered_set<int64_t> m_uncoloured;  // warned of once
  std::vector<std::pair<int32_t, std::unique_ptr<KingdomData>>> m_kingdoms;
  std::unordered_map<int32_t, size_t> m_kingdomIndex;
  DataFieldSize m_fieldSize;
  std::deque<WaitFillData> m_waits;
  std::map<int32_t, std::deque<WaitBuildingData>> m_waitBuildings;
  engine::RoutineHandle m_parseRoutine;
  bool m_parsing = false;
  int32_t m_currentFillKid = 0;
  int32_t m_filledCount = 0;
  bool m_showPlaceable = false;
  int m_allianceListener = -1;
};

}  // namespace Lumora::GameFramework
