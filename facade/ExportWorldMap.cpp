// The world map's exported types: the world data and fog state, the levels
// of detail (objects, cameras and their registry), the world map controller
// and its level handlers.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/GameObject.h"
#include "luabind/ClassBuilder.h"
#include "luabind/LuaFunction.h"
#include "facade/Exports.h"
#include "facade/ObjectMembers.h"
#include "worldmap/world/MapLod.h"
#include "worldmap/world/WorldMapController.h"
#include "worldmap/world/WorldDataHelper.h"

namespace Lumora::GameFramework::LuaExport {

using cobalt::lua::BinderTable;

void ExportWorldMap(BinderTable& b) {
  b.StaticClass<WorldDataHelper>("Lumora.GameFramework.WorldDataHelper", [](auto& c) {
    using W = WorldDataHelper;
    c.template Method<&W::SetKingdomId>("SetKingdomId")
        .template Method<&W::SetAllianceId>("SetAllianceId")
        .template Method<&W::SetBuildingInfo>("SetBuildingInfo")
        .template Method<&W::SetFogData>("SetFogData")
        .template Method<&W::UpdateFogGroup>("UpdateFogGroup")
        .template Method<&W::ClearFogArea>("ClearFogArea")
        .template Method<[](const std::vector<uint8_t>& data, bool immediate) {
          W::SetFogBuildingData(data, immediate);
        }>("SetFogBuildingData")
        .template Method<&W::AddFogBuilding>("AddFogBuilding")
        .template Method<&W::RemoveFogBuilding>("RemoveFogBuilding")
        .template Method<&W::ClearFogBuilding>("ClearFogBuilding")
        .template Method<&W::ClearAllFogBuilding>("ClearAllFogBuilding")
        .template Method<&W::HasFog>("HasFog")
        .template Method<&W::IsNeedExplore>("IsNeedExplore")
        .template Method<&W::IsCanExplore>("IsCanExplore")
        .template Method<&W::IsAllClear>("IsAllClear")
        .template StaticGetter<&W::IsNeedFog>("IsNeedFog");
  });

  // Listed without a base: each carries the component members itself.
  b.Class<MapLodBase>("Lumora.GameFramework.MapLodBase", [](auto& c) {
    BindComponentMembers(c);
    c.template Method<[](MapLodBase& o, int lod) { o.SetCurrentLod(static_cast<MapLodType>(lod)); }>(
        "SetCurrentLod");
  });
  b.Class<MapLodObject>("Lumora.GameFramework.MapLodObject", [](auto& c) {
    using O = MapLodObject;
    BindComponentMembers(c);
    c.template Method<&O::Init>("Init")
        .template Method<&O::SetLodRange>("SetLodRange")
        .template Method<&O::SetShowHideType>("SetShowHideType")
        .template Method<&O::SetActive>("SetActive")
        .template Getter<&O::IsShow>("IsShow")
        .template Method<[](const O& o, int32_t& zoomMin, int32_t& zoomMax) { o.GetZoomRange(zoomMin, zoomMax); }>(
            "GetZoomRange")
        .template Method<[](const O& o, float& scaleMin, float& scaleMax) { o.GetScaleRange(scaleMin, scaleMax); }>(
            "GetScaleRange")
        .template Method<[](engine::GameObject* go) { return O::Get(go); }>("Get")
        .template Method<[](engine::GameObject* go) {
          const MapLodRange r = O::GetRange(go);
          return std::vector<int32_t>{static_cast<int32_t>(r.min), static_cast<int32_t>(r.max)};
        }>("GetRange")
        .template Method<[](engine::GameObject* go, int32_t& zoomMin, int32_t& zoomMax) {
          return O::GetZoomRange(go, zoomMin, zoomMax);
        }>("GetZoomRange");
  });
  b.Class<MapLodCamera>("Lumora.GameFramework.MapLodCamera", [](auto& c) {
    BindComponentMembers(c);
    c.template Field<&MapLodCamera::mask>("mask").template Field<&MapLodCamera::curIndex>("curIndex");
  });
  b.Class<MapLodObjectManager>("Lumora.GameFramework.MapLodObjectManager", [](auto& c) {
    using M = MapLodObjectManager;
    c.template StaticGetter<[] { return &M::Instance(); }>("Instance")
        .template Method<[](M& m, int lod) { m.SetCurrentLod(static_cast<MapLodType>(lod)); }>("SetCurrentLod")
        .template Method<[](const M& m) { return static_cast<int>(m.GetCurrentLod()); }>("GetCurrentLod")
        .template Method<[](const M& m, int32_t lodMin, int32_t lodMax, int32_t& zoomMin, int32_t& zoomMax) {
          m.GetZoomRangeFromLodRange(lodMin, lodMax, zoomMin, zoomMax);
        }>("GetZoomRangeFromLodRange")
        .template Method<[](const M& m, int32_t lodMin, int32_t lodMax, float& scaleMin, float& scaleMax) {
          m.GetScaleRangeFromLodRange(lodMin, lodMax, scaleMin, scaleMax);
        }>("GetScaleRangeFromLodRange")
        .template Method<&M::Clear>("Clear");
  });
  b.StaticClass<Singleton<MapLodObjectManager>>("Lumora.GameFramework.Singleton_Lumora_GameFramework_MapLodObjectManager",
                                                [](auto& c) {
                                                  c.template StaticGetter<[] { return &MapLodObjectManager::Instance(); }>(
                                                      "Instance");
                                                });

  b.Delegate<void(MapLodType)>("Lumora.GameFramework.LodChangeHandler");
  b.Delegate<void(MapLodType, bool)>("Lumora.GameFramework.LodEnterLeaveHandler");
  b.Class<WorldMapController>("Lumora.GameFramework.WorldMapController", [](auto& c) {
    using C = WorldMapController;
    using Fn = std::shared_ptr<LuaFunction>;
    BindComponentMembers(c);
    c.template Method<&C::Init>("Init")
        .template Method<&C::InCameraArea>("InCameraArea")
        .template Method<&C::FixPosition>("FixPosition")
        .template Method<&C::GetGridMask>("GetGridMask")
        .template Method<&C::GetTerrainType>("GetTerrainType")
        .template Method<&C::ShowResource>("ShowResource")
        .template Method<&C::SetItemVisible>("SetItemVisible")
        .template Method<&C::GetCurrentLod>("GetCurrentLod")
        .template Method<[](C& o, int32_t lod, LodEnterLeaveHandler h) { o.RegisterLodEnterLeave(lod, std::move(h)); }>(
            "RegisterLodEnterLeave")
        .template Method<[](C& o, LodChangeHandler h) { o.RegisterLodChange(std::move(h)); }>("RegisterLodChange")
        .template Method<[](C& o, const LodChangeHandler& h) { o.UnregisterLodChange(h); }>("UnregisterLodChange")
        .template Method<&C::RefreshFogStatus>("RefreshFogStatus")
        .template Method<&C::SetTerritoryStateFillPriority>("SetTerritoryStateFillPriority")
        .template Method<&C::SetTerritoryDataFieldSize>("SetTerritoryDataFieldSize")
        .template Method<[](C& o, int32_t kid, int32_t x, int32_t z, const std::vector<uint8_t>& bytes) {
          o.SetTerritoryData(kid, x, z, bytes);
        }>("SetTerritoryData")
        .template Method<&C::AddTerritory>("AddTerritory")
        .template Method<&C::RemoveTerritory>("RemoveTerritory")
        .template Method<[](C& o, int32_t kid, int32_t x, int32_t z, int32_t state) {
          o.UpdateTerritory(kid, x, z, state);
        }>("UpdateTerritory")
        .template Method<&C::SelectTerritory>("SelectTerritory")
        .template Method<&C::UnselectTerritory>("UnselectTerritory")
        .template Method<&C::ShowTerritoryDynamic>("ShowTerritoryDynamic")
        .template Method<&C::HideTerritoryDynamic>("HideTerritoryDynamic")
        .template Method<&C::UpdateTerritoryDynamic>("UpdateTerritoryDynamic")
        .template Method<&C::UpdateTerritoryDynamicInner>("UpdateTerritoryDynamicInner")
        .template Method<&C::IsTerritoryDynamicIntact>("IsTerritoryDynamicIntact")
        .template Method<&C::InTerritoryPlaceable>("InTerritoryPlaceable")
        .template Method<&C::GetTerritoryAlliance>("GetTerritoryAlliance")
        .template Method<&C::RefreshKingdomState>("RefreshKingdomState")
        .template Method<[](C& o, Fn f) { o.RegisterGetKingdomInfo(std::move(f)); }>("RegisterGetKingdomInfo")
        .template Method<[](C& o, Fn f) { o.RegisterGetKingdomIdFromOffset(std::move(f)); }>(
            "RegisterGetKingdomIdFromOffset")
        .template Method<[](C& o, Fn f) { o.RegisterGetKingdomOffsetFromId(std::move(f)); }>(
            "RegisterGetKingdomOffsetFromId")
        .template Method<[](C& o, Fn f) { o.RegisterGetKingdomHasFogFromId(std::move(f)); }>(
            "RegisterGetKingdomHasFogFromId")
        .template Method<[](C& o, Fn f) { o.RegisterGetKingdomFogStatusFromId(std::move(f)); }>(
            "RegisterGetKingdomFogStatusFromId")
        .template Method<[](C& o, Fn f) { o.RegisterUpdateTerritory(std::move(f)); }>("RegisterUpdateTerritory")
        .template Method<[](C& o, Fn f) { o.RegisterGetKingdomState(std::move(f)); }>("RegisterGetKingdomState")
        .template Getter<[](const C& o) { return static_cast<int32_t>(o.CurrentLod()); }>("CurrentLod");
  });
}

}  // namespace Lumora::GameFramework::LuaExport
