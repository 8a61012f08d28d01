// The world map's scene component: loads the world's map configuration,
// wires its managers together and drives them every late frame (zoom and
// level of detail, visible area, kingdom tiles, map items, territory,
// kingdom labels, then a requested floating-origin fix). It is also the
// scripts' facade of the world map: level handlers, the Lua functions that
// answer kingdom questions, territory calls and cell queries.
//
// Index: handler types; Config; lifecycle; exported operations; kingdom
// queries; per-frame steps.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Transform.h"
#include "engine/Vector.h"
#include "luabind/Delegate.h"
#include "luabind/LuaFunction.h"
#include "worldmap/core/MapRefreshArea.h"
#include "worldmap/world/MapLod.h"

namespace Lumora::GameFramework {

class MapItemConfig;
class MapItemManager;
class MapSetting;
class TerritoryManager;
class WorldMaskManager;
class WorldTerrainManager;

using LodChangeHandler = std::function<void(MapLodType lod)>;
using LodEnterLeaveHandler = std::function<void(MapLodType lod, bool enter)>;

class WorldMapController : public engine::Behaviour {
 public:
  struct Config {
    engine::Ref<engine::Camera> MapCamera;   // orthographic; its size is the zoom
    engine::Ref<engine::Transform> CameraRoot;  // under MapRoot; its local position is the camera in map cells
    engine::Ref<engine::Transform> MapRoot;
    engine::Ref<WorldTerrainManager> TerrainMgr;
    engine::Ref<TerritoryManager> TerritoryMgr;
    engine::Ref<MapItemManager> ItemMgr;
    engine::Ref<WorldMaskManager> MaskMgr;

    void Transfer(engine::Serializer& s);
  };

  // The controller of the loaded world scene; null elsewhere.
  static inline WorldMapController* Instance = nullptr;

  WorldMapController();
  ~WorldMapController() override;
  std::string TypeName() const override { return "WorldMapController"; }
  void Transfer(engine::Serializer& s) override;

  // Builds the map; also run at start. A repeated call first disposes the
  // previous build (the managers, then the item configuration and its terrain
  // stream) and keeps the level registries, the scripts' registrations and the
  // cached kingdom offsets. A world whose setting is missing or rejected
  // (width 0) logs one error and the controller does no per-frame work.
  void Init();
  bool InCameraArea(int32_t x, int32_t z) const { return m_area.Inside(x, z); }
  // The fix runs at the end of the next late frame; several requests give one fix.
  void FixPosition() { m_fixPosition = true; }
  int32_t GetGridMask(int32_t x, int32_t z) const;
  int32_t GetTerrainType(int32_t x, int32_t z) const;
  void ShowResource(bool visible);
  void SetItemVisible(int32_t x, int32_t z, bool visible);
  int32_t GetCurrentLod() const { return static_cast<int32_t>(m_currentLod); }
  MapLodType CurrentLod() const { return m_currentLod; }
  // A later registration for a level that has a handler is ignored.
  void RegisterLodEnterLeave(int32_t lod, LodEnterLeaveHandler handler);
  void RegisterLodChange(LodChangeHandler handler) { m_onLodChange.Add(std::move(handler)); }
  void UnregisterLodChange(const LodChangeHandler& handler) { m_onLodChange.Remove(handler); }
  void RefreshFogStatus();
  void RefreshKingdomState();

  void SetTerritoryStateFillPriority(int32_t state, int32_t priority);
  void SetTerritoryDataFieldSize(int32_t aCount, int32_t aid, int32_t gCount, int32_t buildingType,
                                 int32_t buildingCount, int32_t bid, int32_t x, int32_t z, int32_t state);
  void SetTerritoryData(int32_t kid, int32_t x, int32_t z, std::span<const uint8_t> bytes);
  void AddTerritory(int32_t kid, int64_t aid, uint32_t bid, int32_t buildingType, int32_t state, int32_t x, int32_t z);
  void RemoveTerritory(int32_t kid, int32_t x, int32_t z);
  void UpdateTerritory(int32_t kid, int32_t x, int32_t z, int32_t state);
  void SelectTerritory(int32_t kid, int32_t x, int32_t z);
  void UnselectTerritory();
  void ShowTerritoryDynamic(int32_t buildingType, bool showPlaceable);
  void HideTerritoryDynamic();
  void UpdateTerritoryDynamic(int32_t x, int32_t z, int32_t state);
  void UpdateTerritoryDynamicInner(int32_t x, int32_t z);
  bool IsTerritoryDynamicIntact();
  bool InTerritoryPlaceable(int32_t x, int32_t z);
  int64_t GetTerritoryAlliance(int32_t kid, int32_t x, int32_t z, int32_t& state);

  // Stores it, then refreshes the kingdom labels at once.
  void RegisterGetKingdomInfo(std::shared_ptr<LuaFunction> f);
  void RegisterGetKingdomIdFromOffset(std::shared_ptr<LuaFunction> f) { m_onGetKingdomId = std::move(f); }
  void RegisterGetKingdomOffsetFromId(std::shared_ptr<LuaFunction> f) { m_onGetKingdomOffset = std::move(f); }
  void RegisterGetKingdomHasFogFromId(std::shared_ptr<LuaFunction> f) { m_onGetKingdomHasFog = std::move(f); }
  void RegisterGetKingdomFogStatusFromId(std::shared_ptr<LuaFunction> f) { m_onGetKingdomFogStatus = std::move(f); }
  void RegisterUpdateTerritory(std::shared_ptr<LuaFunction> f) { m_onUpdateTerritory = std::move(f); }
  void RegisterGetKingdomState(std::shared_ptr<LuaFunction> f) { m_onGetKingdomState = std::move(f); }

  // Kingdom queries: the scripts' answer, or the default without a function.
  void GetKingdomInfo(int32_t ox, int32_t oz, std::string& kingdomName, std::string& kingdomFlag) const;
  // 1 for (0, 0), else 0 by default.
  int32_t GetKingdomId(int32_t ox, int32_t oz) const;
  // Asked once per kingdom: only the scripts' answers are kept; the default
  // (0, 0) is not, so a kingdom asked before the function came is asked again.
  void GetKingdomOffset(int32_t kid, int32_t& ox, int32_t& oz);
  bool GetKingdomHasFog(int32_t kid) const;
  int32_t GetKingdomFogStatus(int32_t kid) const;
  int32_t GetKingdomState(int32_t kid) const;
  void UpdateTerritory();

  const MapSetting* Setting() const { return m_setting.get(); }
  MapItemConfig* ItemConfig() const { return m_itemConfig.get(); }
  float Size() const { return m_size; }
  const engine::Vector3& PosTemp() const { return m_posTemp; }
  const MapRefreshArea& Area() const { return m_area; }
  bool Ready() const { return m_ready; }

  Config config;

 protected:
  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void DisposeBuild();
  void UpdateZoom();
  void UpdateLod(float size);
  void DoFixPosition();

  std::unique_ptr<MapSetting> m_setting;
  std::unique_ptr<MapItemConfig> m_itemConfig;
  float m_size = 0.0f;
  engine::Vector3 m_posTemp;
  MapRefreshArea m_area;
  bool m_fixPosition = false;
  MapLodType m_currentLod = MapLodType::Lod_0;
  cobalt::lua::Multicast<void(MapLodType)> m_onLodChange;
  std::map<MapLodType, LodEnterLeaveHandler> m_onLodEnterLeaves;
  std::shared_ptr<LuaFunction> m_onGetKingdomInfo;
  std::shared_ptr<LuaFunction> m_onGetKingdomOffset;
  std::shared_ptr<LuaFunction> m_onGetKingdomId;
  std::shared_ptr<LuaFunction> m_onGetKingdomHasFog;
  std::shared_ptr<LuaFunction> m_onGetKingdomFogStatus;
  std::shared_ptr<LuaFunction> m_onUpdateTerritory;
  std::shared_ptr<LuaFunction> m_onGetKingdomState;
  std::map<int32_t, std::array<int32_t, 2>> m_kingdomOffsets;
  bool m_built = false;  // Init has built managers that a repeated Init disposes
  bool m_ready = false;  // the world has a setting: the per-frame work runs
  bool m_counted = false;
};

}  // namespace Lumora::GameFramework
