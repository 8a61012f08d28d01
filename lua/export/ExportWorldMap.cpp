// The world map's exported types: the world data and fog state, and the
// levels of detail (objects, cameras and their registry).
#include <cstdint>
#include <vector>

#include "engine/GameObject.h"
#include "lua/binding/ClassBuilder.h"
#include "lua/export/Exports.h"
#include "lua/export/ObjectMembers.h"
#include "worldmap/world/MapLod.h"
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
}

}  // namespace Lumora::GameFramework::LuaExport
