/*
 * Hooks the map code into two process-wide services: ProcessState receives labelled callbacks that
 * put static map state back, and ComponentRegistry receives a name for each map component type. No
 * reset runs here and no component is created; the calls only hand over callbacks and types for
 * later use. The resets deal with state that lives outside the components: a static offset,
 * caches, singleton managers and the views of two kinds of data asset. The fog processor registers
 * its compute kernel along the way.
 */
#include "worldmap/WorldmapLayer.h"

#include "core/ProcessState.h"
#include "engine/ComponentRegistry.h"
#include "worldmap/core/MapDefine.h"
#include "worldmap/core/MapDynamicLayerBehaviour.h"
#include "worldmap/core/MapHelper.h"
#include "worldmap/core/MapInstancingBase.h"
#include "worldmap/core/MapItemManager.h"
#include "worldmap/core/MapMaskCodeParser.h"
#include "worldmap/fog/FogProcessor.h"
#include "worldmap/fog/WorldFog.h"
#include "worldmap/fog/WorldFogArmy.h"
#include "worldmap/motion/BezierCurveConfig.h"
#include "worldmap/motion/BezierFlyerRatio.h"
#include "worldmap/motion/BezierFlyerStep.h"
#include "worldmap/motion/BezierPath.h"
#include "worldmap/motion/CloudShadowManager.h"
#include "core/DataAssetView.h"
#include "worldmap/motion/LinearTween.h"
#include "worldmap/motion/MapFlyerItem.h"
#include "worldmap/motion/MarchBezierMoverTest.h"
#include "worldmap/motion/MarchBezierUniformSpeedMover.h"
#include "worldmap/motion/MarchBezierVariableSpeedMover.h"
#include "worldmap/motion/MarchDistanceSensor.h"
#include "worldmap/motion/MarchRoundedPathMover.h"
#include "worldmap/motion/OrthographicCameraFollow.h"
#include "worldmap/motion/ParabolaTween.h"
#include "worldmap/motion/RoundedPath.h"
#include "worldmap/motion/RoundedPathConfig.h"
#include "worldmap/scene/ArenaPosterCamera.h"
#include "worldmap/scene/CameraController.h"
#include "worldmap/scene/ColliderGroup.h"
#include "worldmap/scene/DrawToRenderTexture.h"
#include "worldmap/scene/FightCameraController.h"
#include "worldmap/scene/MapAttachesItem.h"
#include "worldmap/scene/MapCameraFollow.h"
#include "worldmap/scene/MapCoverGridItem.h"
#include "worldmap/scene/MapCoverGridRoot.h"
#include "worldmap/scene/MapItemObject.h"
#include "worldmap/scene/TerrainMaterialSwitcher.h"
#include "worldmap/territory/Territory.h"
#include "worldmap/territory/TerritoryBomb.h"
#include "worldmap/territory/TerritoryBuilding.h"
#include "worldmap/territory/TerritoryDynamic.h"
#include "worldmap/territory/TerritoryManager.h"
#include "worldmap/territory/TerritoryPlaceable.h"
#include "worldmap/territory/TerritoryStronghold.h"
#include "worldmap/world/MapLod.h"
#include "worldmap/world/TriangleWarMapController.h"
#include "worldmap/world/WarZoneCameraController.h"
#include "worldmap/world/WarZoneMapController.h"
#include "worldmap/world/WarZoneMapMask.h"
#include "worldmap/world/WorldDataHelper.h"
#include "worldmap/world/WorldMapController.h"
#include "worldmap/world/WorldMaskManager.h"
#include "worldmap/world/WorldTerrain.h"
#include "worldmap/world/WorldTerrainManager.h"

namespace Lumora::GameFramework {

// A lookup by name can succeed only once the name is registered, so this has to run before the
// first scene or template with map components is loaded.
void RegisterWorldmapLayer() {
  // The lambdas in this function capture nothing, so they hold no pointer to a map object and stay
  // valid whatever has been destroyed when a reset runs. This one reads the start constant at that
  // moment and writes it over the changed offset.
  ProcessState::AddReset("MapDefine.CameraViewOffset",
                         [] { MapDefine::CameraViewOffset = MapDefine::kCameraViewOffsetStart; });
  ProcessState::AddReset("MapHelper", [] { MapHelper::ResetCaches(); });
  ProcessState::AddReset("MapMaskCodeParserHelper", [] { MapMaskCodeParserHelper::Reset(); });
  // Called on the class, not on a drawer: the batch pool is shared static state and needs a single
  // entry. The part of the label after the dot names the piece of state being reset, as with
  // CameraViewOffset above.
  ProcessState::AddReset("MapInstancingBase.BatchPool", [] { MapInstancingBase::ClearBatchPool(); });
  ProcessState::AddReset("WorldDataHelper", [] { WorldDataHelper::Reset(); });
  // This manager and the two after it are singletons that are destroyed instead of cleared. A
  // pointer to an instance taken before a reset must not be used after it.
  ProcessState::AddReset("MapLodObjectManager", [] { MapLodObjectManager::DestroyInstance(); });
  ProcessState::AddReset("MapScaleObjectManager", [] { MapScaleObjectManager::DestroyInstance(); });
  ProcessState::AddReset("MapScaleUIManager", [] { MapScaleUIManager::DestroyInstance(); });
  // Scenes and templates carry the map components.
  engine::ComponentRegistry::Register<MapItemManager>("MapItemManager");
  // The template argument gives the C++ type, the string the name it is found by. Renaming the
  // class leaves the string as it is, while changing the string breaks data that still holds the
  // old name.
  engine::ComponentRegistry::Register<MapLodObject>("MapLodObject");
  engine::ComponentRegistry::Register<MapLodCamera>("MapLodCamera");
  engine::ComponentRegistry::Register<MapScaleObject>("MapScaleObject");
  engine::ComponentRegistry::Register<MapScaleUI>("MapScaleUI");
  engine::ComponentRegistry::Register<MapScale3DUI>("MapScale3DUI");
  engine::ComponentRegistry::Register<WorldMapController>("WorldMapController");
  engine::ComponentRegistry::Register<WorldTerrainManager>("WorldTerrainManager");
  engine::ComponentRegistry::Register<WorldTerrain>("WorldTerrain");
  engine::ComponentRegistry::Register<WorldMaskManager>("WorldMaskManager");
  engine::ComponentRegistry::Register<TerritoryManager>("TerritoryManager");
  // A registration covers just the type named in its template argument, so each kind of territory
  // has its own line; registering Territory does not bring in the others.
  engine::ComponentRegistry::Register<Territory>("Territory");
  engine::ComponentRegistry::Register<TerritoryPlaceable>("TerritoryPlaceable");
  engine::ComponentRegistry::Register<TerritoryDynamic>("TerritoryDynamic");
  engine::ComponentRegistry::Register<TerritoryBuilding>("TerritoryBuilding");
  engine::ComponentRegistry::Register<TerritoryBomb>("TerritoryBomb");
  engine::ComponentRegistry::Register<TerritoryStronghold>("TerritoryStronghold");
  engine::ComponentRegistry::Register<WorldFog>("WorldFog");
  engine::ComponentRegistry::Register<WorldFogArmy>("WorldFogArmy");
  engine::ComponentRegistry::Register<MapDynamicLayerBehaviour>("MapDynamicLayerBehaviour");
  engine::ComponentRegistry::Register<WarZoneMapController>("WarZoneMapController");
  engine::ComponentRegistry::Register<TriangleWarMapController>("TriangleWarMapController");
  engine::ComponentRegistry::Register<WarZoneMapMask>("WarZoneMapMask");
  engine::ComponentRegistry::Register<WarZoneCameraController>("WarZoneCameraController");
  engine::ComponentRegistry::Register<BezierFlyerRatio>("BezierFlyerRatio");
  engine::ComponentRegistry::Register<BezierFlyerStep>("BezierFlyerStep");
  engine::ComponentRegistry::Register<MapFlyerItem>("MapFlyerItem");
  engine::ComponentRegistry::Register<CloudShadowManager>("CloudShadowManager");
  // No include above is named after this type, nor after BezierCategory or MarchBezierMover
  // further down; they arrive through other headers. An include that looks unneeded may therefore
  // be the one that declares a registered type.
  engine::ComponentRegistry::Register<CloudShadow>("CloudShadow");
  engine::ComponentRegistry::Register<OrthographicCameraFollow>("OrthographicCameraFollow");
  // The compiler does not check that the type and the string agree. When a line is copied for a
  // new component, both have to be changed, or the new name will refer to the old type.
  engine::ComponentRegistry::Register<CameraController>("CameraController");
  engine::ComponentRegistry::Register<MapCameraFollow>("MapCameraFollow");
  engine::ComponentRegistry::Register<DrawToRenderTexture>("DrawToRenderTexture");
  engine::ComponentRegistry::Register<ArenaPosterCamera>("ArenaPosterCamera");
  engine::ComponentRegistry::Register<FightCameraController>("FightCameraController");
  engine::ComponentRegistry::Register<TerrainMaterialSwitcher>("TerrainMaterialSwitcher");
  engine::ComponentRegistry::Register<ColliderGroup>("ColliderGroup");
  engine::ComponentRegistry::Register<MapItemObject>("MapItemObject");
  engine::ComponentRegistry::Register<MapAttachesItem>("MapAttachesItem");
  engine::ComponentRegistry::Register<MapCoverGridItem>("MapCoverGridItem");
  engine::ComponentRegistry::Register<MapCoverGridRoot>("MapCoverGridRoot");
  // Not a component: the fog processor's own class does the registering, so the details of the
  // kernel stay there and are not repeated here.
  FogComputeShaderProcessor::RegisterKernel();
  // Curves, rounded paths, march movers and flight tweens.
  ProcessState::AddReset("BezierCurveConfig views", [] { DataAssetView<BezierCurveConfig>::Reset(); });
  // Each instantiation of DataAssetView has its own static state, so resetting the
  // BezierCurveConfig views does not touch these. Another config type read through such views
  // would need an entry of its own.
  ProcessState::AddReset("RoundedPathConfig views", [] { DataAssetView<RoundedPathConfig>::Reset(); });
  engine::ComponentRegistry::Register<BezierCategory>("BezierCategory");
  engine::ComponentRegistry::Register<BezierPath>("BezierPath");
  engine::ComponentRegistry::Register<MarchBezierMover>("MarchBezierMover");
  engine::ComponentRegistry::Register<MarchBezierUniformSpeedMover>("MarchBezierUniformSpeedMover");
  engine::ComponentRegistry::Register<MarchBezierVariableSpeedMover>("MarchBezierVariableSpeedMover");
  // The registered name leaves out the Test namespace, so a class of the same name in another
  // namespace would need a different string.
  engine::ComponentRegistry::Register<Test::MarchBezierMoverTest>("MarchBezierMoverTest");
  engine::ComponentRegistry::Register<RoundedPath>("RoundedPath");
  engine::ComponentRegistry::Register<MarchRoundedPathMover>("MarchRoundedPathMover");
  engine::ComponentRegistry::Register<MarchDistanceSensor>("MarchDistanceSensor");
  engine::ComponentRegistry::Register<LinearTween>("LinearTween");
  // A component missing from this list still compiles; the gap shows only when something looks up
  // its name.
  engine::ComponentRegistry::Register<ParabolaTween>("ParabolaTween");
}

}  // namespace Lumora::GameFramework
