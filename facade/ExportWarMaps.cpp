// The world map's exported types of the war maps and the map's periphery:
// the war-zone and triangle-war map controllers with the war-zone level
// handlers, the dynamic layer behaviour, the map flyer item, and the map
// camera follower.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "engine/Vector.h"
#include "facade/Exports.h"
#include "facade/ObjectMembers.h"
#include "luabind/ClassBuilder.h"
#include "worldmap/core/MapDynamicLayerBehaviour.h"
#include "worldmap/motion/MapFlyerItem.h"
#include "worldmap/scene/MapCameraFollow.h"
#include "worldmap/world/TriangleWarMapController.h"
#include "worldmap/world/WarZoneMapController.h"

namespace Lumora::GameFramework::LuaExport {

using cobalt::lua::BinderTable;

namespace {

// The members both war map controllers export.
template <typename C, typename Change, typename EnterLeave, typename Builder>
void BindWarMapMembers(Builder& c) {
  BindComponentMembers(c);
  c.template Method<&C::InCameraArea>("InCameraArea")
      .template Method<&C::GetGridMask>("GetGridMask")
      .template Method<&C::GetTerrainType>("GetTerrainType")
      .template Method<&C::SetItemVisible>("SetItemVisible")
      .template Method<&C::GetCurrentLod>("GetCurrentLod")
      .template Method<[](C& o, int32_t lod, EnterLeave h) { o.RegisterLodEnterLeave(lod, std::move(h)); }>(
          "RegisterLodEnterLeave")
      .template Method<[](C& o, Change h) { o.RegisterLodChange(std::move(h)); }>("RegisterLodChange")
      .template Method<[](C& o, const Change& h) { o.UnregisterLodChange(h); }>("UnregisterLodChange")
      .template Getter<[](const C& o) { return static_cast<int32_t>(o.CurrentLod()); }>("CurrentLod");
}

}  // namespace

void ExportWarMaps(BinderTable& b) {
  b.Delegate<void(MapLodType)>("Lumora.GameFramework.WarZoneMapController.LodChangeHandler");
  b.Delegate<void(MapLodType, bool)>("Lumora.GameFramework.WarZoneMapController.LodEnterLeaveHandler");
  b.Class<WarZoneMapController>("Lumora.GameFramework.WarZoneMapController", [](auto& c) {
    using C = WarZoneMapController;
    BindWarMapMembers<C, C::LodChangeHandler, C::LodEnterLeaveHandler>(c);
    c.template Method<&C::ShowMiniMap>("ShowMiniMap");
  });
  b.Class<TriangleWarMapController>("Lumora.GameFramework.TriangleWarMapController", [](auto& c) {
    using C = TriangleWarMapController;
    BindWarMapMembers<C, WarMapState::LodChange, WarMapState::LodEnterLeave>(c);
  });
  b.Class<MapDynamicLayerBehaviour>("Lumora.GameFramework.MapDynamicLayerBehaviour", [](auto& c) {
    using B = MapDynamicLayerBehaviour;
    BindComponentMembers(c);
    c.template Method<&B::Init>("Init")
        .template Method<[](B& o, const engine::Vector3& position) { return o.InPositionVisible(position); }>(
            "InPositionVisible")
        .template Getter<&B::IsVisible>("IsVisible");
  });
  b.Class<MapFlyerItem>("Lumora.GameFramework.MapFlyerItem", [](auto& c) {
    using F = MapFlyerItem;
    BindComponentMembers(c);
    c.template Method<&F::Init>("Init")
        .template Method<&F::Remove>("Remove")
        .template Method<&F::SetScale>("SetScale")
        .template Method<[](const engine::Vector3& position, const std::string& curveName, float ratio,
                            bool centerOnly) { return F::IsPositionValid(position, curveName, ratio, centerOnly); }>(
            "IsPositionValid")
        .template Method<[](const engine::Vector3& position) { return F::IsPositionValid(position); }>(
            "IsPositionValid")
        .template Method<[](CallbackDefine::SimpleCallbackHandler onRemove) {
          F::SetRemoveCallback(std::move(onRemove));
        }>("SetRemoveCallback");
  });
  b.Class<MapCameraFollow>("MapCameraFollow", [](auto& c) {
    using F = MapCameraFollow;
    BindComponentMembers(c);
    c.template Method<&F::StartFollow>("StartFollow")
        .template Method<&F::StopFollow>("StopFollow")
        .template Field<&F::m_Follow>("m_Follow")
        .template Field<&F::m_IsFollow>("m_IsFollow")
        .template Field<&F::m_IsLocal>("m_IsLocal");
  });
}

}  // namespace Lumora::GameFramework::LuaExport
