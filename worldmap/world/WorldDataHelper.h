// The world state the scripts hand to the native world map: kingdom, alliance,
// building sizes and the fog of war, kept as 4 bits per fog chunk (explored,
// alliance-revealed, army-revealed, and a bit that is always set). A chunk is
// fogged only while all four bits are set. Static, main thread only; the
// process reset empties it.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <vector>

#include "engine/ui/UIEvent.h"
#include "luabind/LuaTable.h"

namespace Lumora::GameFramework {

enum class FogLayer : int32_t { Clear = 1, Alliance = 2, Army = 4 };
enum class FogUpdateFlag : int32_t { Mask = 1, Effect = 2, All = -1 };

struct WorldBuildingInfo {
  int32_t buildingSize = 0;
  int32_t fogSize = 0;
  int32_t fogHalfSize = 0;
  int32_t areaHalfSize = 0;
  int32_t areaSize = 0;
};

class WorldData {
 public:
  int32_t KingdomId = 0;
  int64_t AllianceId = 0;
  int32_t MapWidth = 0;
  int32_t FogCountPreLine = 0;
  int32_t FogGridPreLine = 0;
  int32_t FogLineCount = 0;
  // Empty until the first InitData; FogMasksCreated tells a 0-chunk grid from none.
  std::vector<uint32_t> FogMasks;
  bool FogMasksCreated = false;
  std::map<int32_t, std::set<int32_t>> Buildings;  // type → cell ids (x + z × MapWidth, wrapped)
  std::map<int32_t, WorldBuildingInfo> BuildingInfo;

  // The chunk's 4-bit value; 0 outside the grid or before the masks exist.
  uint32_t ChunkValue(int32_t cx, int32_t cz) const;
  bool InGrid(int32_t cx, int32_t cz) const {
    return FogMasksCreated && cx >= 0 && cz >= 0 && cx < FogLineCount && cz < FogLineCount;
  }
};

struct FogChunkRange {
  int32_t xMin = 0, zMin = 0, xMax = -1, zMax = -1;  // inclusive; empty when max < min
};

class WorldDataDefine {
 public:
  using OnUpdateFog = engine::UIEvent<int32_t, int32_t, bool, FogUpdateFlag, bool>;
  static inline engine::UIEvent<> onKingdomChange;
  static inline engine::UIEvent<> onAllianceChange;
  static inline engine::UIEvent<> onFogInit;
  // cx, cz, dissolve, what to update, check the final state at the frame's end.
  static inline OnUpdateFog onFogUpdate;
  // Child origins of the fog table's quadtree, by key − 1.
  static constexpr int32_t DataOffSet[4][2] = {{1, 1}, {0, 1}, {0, 0}, {1, 0}};
};

class WorldDataHelper {
 public:
  static inline WorldData Data;
  static inline bool m_isFogInited = false;
  static inline bool m_isFogAllClear = false;
  static inline int32_t m_fogCount = 0;
  static inline std::set<int32_t> m_delayClearBuildingTypes;
  // Live world map controllers; deferred building clears need one.
  static inline int32_t worldMapControllerCount = 0;
  // The restore delay of a deferred ClearFogBuilding, in seconds.
  static constexpr float kDelayClearBuildingSeconds = 0.5f;

  static void SetKingdomId(int32_t kid);
  static void SetAllianceId(int64_t aid);
  static void SetBuildingInfo(int32_t buildingType, int32_t buildingSize, int32_t fogSize, int32_t territorySize);
  static WorldBuildingInfo GetBuildingInfo(int32_t buildingType);
  static bool IsNeedFog() { return m_isFogInited && !m_isFogAllClear && m_fogCount > 0; }

  // Throws std::invalid_argument for a gridPreLine of 0 or less (nothing created).
  // The first call's sizes stay for the run; every call fogs everything again.
  static void InitData(int32_t gridPreLine, int32_t countPreLine);
  static void SetFogData(int32_t gridPreLine, int32_t countPreLine, const std::shared_ptr<LuaTable>& data);
  static void UpdateFogGroup(int32_t x, int32_t z, int32_t mask);
  static void ClearFogArea(int32_t xMin, int32_t zMin, int32_t xMax, int32_t zMax);

  // Throws std::out_of_range when the bytes are fewer than their counts; what was read stays applied.
  static void SetFogBuildingData(std::span<const uint8_t> data, bool immediate);
  static void AddFogBuilding(int32_t buildingType, int32_t x, int32_t z);
  static void RemoveFogBuilding(int32_t buildingType, int32_t x, int32_t z);
  static void ClearFogBuilding(int32_t buildingType, bool immediate);
  static void ClearAllFogBuilding(bool immediate);
  static void OnDelayClearBuildingFog();

  static void SetFog(int32_t cx, int32_t cz, bool hasFog, FogLayer layer, bool isInit);
  static void SetChunkMask(int32_t x, int32_t z, int32_t mask, FogLayer layer, bool isInit);
  static bool HasFog(int32_t x, int32_t z);
  static bool IsNeedExplore(int32_t, int32_t) { return false; }
  static bool IsCanExplore(int32_t x, int32_t z);
  static bool IsAllClear() { return !IsNeedFog(); }

  static FogChunkRange CalcFogArea(int32_t xMin, int32_t zMin, int32_t xMax, int32_t zMax);
  static FogChunkRange BuildingFogArea(int32_t buildingType, int32_t x, int32_t z);

  // Back to the state of a new process (listeners of the events included).
  static void Reset();

 private:
  // Stack slots of the field names the fog table's nodes are read by.
  struct FogKeys {
    int allClear, grids, nodes;
  };
  static void ParseFogTable(const std::shared_ptr<LuaTable>& data);
  static void ParseNode(lua_State* L, const FogKeys& keys, int node, int32_t depth, int32_t x, int32_t z);
  static void SetAreaLayer(const FogChunkRange& range, bool hasFog, FogLayer layer, bool isInit);
  static void SetTypeFog(int32_t buildingType, bool hasFog, bool isInit);
  static std::set<int32_t> CollectOwnChunks(int32_t buildingType);
  static bool CoveredByOtherType(int32_t buildingType, int32_t cx, int32_t cz);
  static int32_t CellId(int32_t x, int32_t z);
  // The fog square of a listed building, from its cell id: the one rule for placing,
  // removing, clearing and re-applying, so that a cell beyond the width (wrapped into the
  // map by its id) is revealed and fogged again in the same place.
  static FogChunkRange CellFogArea(int32_t buildingType, int32_t id);
  // The width of the world map's setting file; 0 when it is missing or rejected (logged).
  static int32_t WorldWidth();
  static void CancelDelayedRestore();
};

}  // namespace Lumora::GameFramework
