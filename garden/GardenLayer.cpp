/*
 * Enters the garden's component classes and three data asset types in the engine's registries,
 * each under a string name. Scenes and templates refer to a component by that string, and data
 * assets are found by their type name, so the call has to come before such content is loaded. The
 * entries do not depend on each other; the one step that is not a type registration is the fog's
 * own pass set-up.
 */
#include "garden/GardenLayer.h"

#include "engine/BundleAssets.h"
#include "engine/ComponentRegistry.h"
#include "garden/GardenBuildingWater.h"
#include "garden/GardenFog.h"
#include "garden/GardenGird.h"
#include "garden/GardenItemManager.h"
#include "garden/GardenMapController.h"
#include "garden/GardenMask.h"
#include "garden/TextureCoordConfig.h"
#include "garden/TileConfig.h"
#include "garden/TileCreater.h"
#include "garden/pathfinding/AreaMask.h"
#include "garden/pathfinding/PathAgent.h"
#include "garden/pathfinding/PathMask.h"
#include "garden/scenes/CityBuilding.h"
#include "garden/scenes/CityFog.h"
#include "garden/scenes/CityMapController.h"
#include "garden/scenes/CitySurvivor.h"
#include "garden/scenes/ExpertCityRoomRootTool.h"
#include "garden/scenes/ExpertCityWallAnimMark.h"
#include "garden/scenes/ExpertCityWallAnimTransformSetter.h"
#include "garden/scenes/KnifeHitLevelConfig.h"
#include "garden/scenes/PlaneShadowEx.h"
#include "garden/scenes/SnowCleanCoalRotateController.h"
#include "garden/scenes/SnowCleanDebugger.h"
#include "garden/scenes/SnowCleanMarkers.h"
#include "garden/scenes/SnowCleanSector.h"

namespace Lumora::GameFramework {

// Nothing is returned, so a forgotten entry does not show here. A new garden component needs both
// its include above and a line below.
void RegisterGardenLayer() {
  // Scenes and templates carry the garden components.
  engine::ComponentRegistry::Register<GardenMapController>("GardenMapController");
  // The string is the key and the compiler does not tie it to the class: a mistyped name still
  // builds. The class may be renamed while its string stays, but changing the string cuts off
  // content that was saved under it.
  engine::ComponentRegistry::Register<GardenMask>("GardenMask");
  engine::ComponentRegistry::Register<GardenGird>("GardenGird");
  engine::ComponentRegistry::Register<GardenItemManager>("GardenItemManager");
  engine::ComponentRegistry::Register<GardenFog>("GardenFog");
  // A static call, so it needs no fog component to exist yet.
  GardenFog::RegisterSmoothPasses();
  engine::ComponentRegistry::Register<PathAgent>("PathAgent");
  engine::ComponentRegistry::Register<PathMask>("PathMask");
  engine::ComponentRegistry::Register<AreaMask>("AreaMask");
  engine::ComponentRegistry::Register<GardenBuildingWater>("GardenBuildingWater");
  engine::ComponentRegistry::Register<TileCreater>("TileCreater");
  engine::ComponentRegistry::Register<CityMapController>("CityMapController");
  engine::ComponentRegistry::Register<CityFog>("CityFog");
  engine::ComponentRegistry::Register<CityBuilding>("CityBuilding");
  engine::ComponentRegistry::Register<CitySurvivor>("CitySurvivor");
  engine::ComponentRegistry::Register<PlaneShadowEx>("PlaneShadowEx");
  engine::ComponentRegistry::Register<ExpertCityRoomRootTool>("ExpertCityRoomRootTool");
  engine::ComponentRegistry::Register<ExpertCityWallAnimMark>("ExpertCityWallAnimMark");
  engine::ComponentRegistry::Register<ExpertCityWallAnimTransformSetter>("ExpertCityWallAnimTransformSetter");
  // Several of the classes from here on have no header of their own name among the includes; they
  // come in through the other headers, so an include that seems unrelated may still be needed.
  engine::ComponentRegistry::Register<SnowCleanEntityExport>("SnowCleanEntityExport");
  engine::ComponentRegistry::Register<SnowCleanColliderSwitchComp>("SnowCleanColliderSwitchComp");
  engine::ComponentRegistry::Register<SnowCleanBoxComp>("SnowCleanBoxComp");
  engine::ComponentRegistry::Register<SnowCleanElkComp>("SnowCleanElkComp");
  engine::ComponentRegistry::Register<SnowCleanItemComp>("SnowCleanItemComp");
  engine::ComponentRegistry::Register<SnowCleanMonsterComp>("SnowCleanMonsterComp");
  engine::ComponentRegistry::Register<SnowCleanPlayerComp>("SnowCleanPlayerComp");
  engine::ComponentRegistry::Register<SnowCleanSnowmanComp>("SnowCleanSnowmanComp");
  engine::ComponentRegistry::Register<SnowCleanExcludeSnowComp>("SnowCleanExcludeSnowComp");
  engine::ComponentRegistry::Register<SnowCleanIceCarvingComp>("SnowCleanIceCarvingComp");
  engine::ComponentRegistry::Register<SnowCleanDestroyEffectComp>("SnowCleanDestroyEffectComp");
  engine::ComponentRegistry::Register<SnowCleanViewSwitchComp>("SnowCleanViewSwitchComp");
  engine::ComponentRegistry::Register<SnowCleanHealthViewSwitchComp>("SnowCleanHealthViewSwitchComp");
  engine::ComponentRegistry::Register<SnowCleanEditorSaveItem>("SnowCleanEditorSaveItem");
  engine::ComponentRegistry::Register<SnowCleanGridSnowType>("SnowCleanGridSnowType");
  engine::ComponentRegistry::Register<SnowCleanDebugger>("SnowCleanDebugger");
  engine::ComponentRegistry::Register<SnowCleanCoalRotateController>("SnowCleanCoalRotateController");
  engine::ComponentRegistry::Register<SnowCleanSector>("SnowCleanSector");
  // The garden's data assets load by their type names.
  engine::BundleAssets::RegisterDataType("TileConfig", typeid(TileConfig), [](const std::string& name, const engine::Json& data) {
    // The cast gives the lambda the return type engine::Object*, the common base in which the
    // three loaders hand over their results.
    return static_cast<engine::Object*>(TileConfig::FromJson(name, data));
  });
  // The loader's result is a plain engine::Object*, so the typeid passed beside the name is what
  // states the concrete type without loading anything.
  engine::BundleAssets::RegisterDataType(
      "TextureCoordConfig", typeid(TextureCoordConfig), [](const std::string& name, const engine::Json& data) {
        return static_cast<engine::Object*>(TextureCoordConfig::FromJson(name, data));
      });
  // Like the two above, this loader captures nothing: it works from its arguments alone and can be
  // called long after this function has returned.
  engine::BundleAssets::RegisterDataType(
      "KnifeHitLevelConfig", typeid(KnifeHitLevelConfig), [](const std::string& name, const engine::Json& data) {
        return static_cast<engine::Object*>(KnifeHitLevelConfig::FromJson(name, data));
      });
}

}  // namespace Lumora::GameFramework
