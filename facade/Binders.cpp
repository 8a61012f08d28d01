/*
 * Builds the one table of script bindings: the first call to the accessor passes an empty table
 * through each area's export function in turn, and later calls return the finished table.
 */
#include "facade/ExportDevtools.h"
#include "facade/ExportLateAreas.h"
#include "facade/Exports.h"
#include "luabind/ClassBuilder.h"

namespace Lumora::GameFramework::LuaExport {

// The reference stays valid until static destruction, so callers can keep it without copying the
// table.
const cobalt::lua::BinderTable& Binders() {
  // Initialisation of a local static runs once even when threads race here. An exporter must not
  // call Binders() itself, since re-entering the initialiser is undefined behaviour. If one
  // throws, the partly filled b is dropped and the next call starts over.
  static const cobalt::lua::BinderTable table = [] {
    cobalt::lua::BinderTable b;
    b.Reserve(512);  // about the listed types, so that filling it never rehashes
    ExportEngine(b);
    ExportEngineData(b);
    ExportEngineDevice(b);
    ExportEngineUI(b);
    ExportUI(b);
    ExportImageButton(b);
    ExportTextWidgets(b);
    ExportEngineEvents(b);
    ExportCore(b);
    ExportAssets(b);
    ExportSystem(b);
    ExportLuaHost(b);
    ExportLuaHelper(b);
    ExportEffects(b);
    ExportPlatform(b);
    ExportWeb(b);
    ExportChat(b);
    ExportSdk(b);
    ExportListeners(b);
    ExportAnimation(b);
    ExportTweens(b);
    ExportEngineExtension(b);
    ExportUIFollow(b);
    ExportWorldMap(b);
    ExportInput(b);
    ExportControls(b);
    ExportSchemes(b);
    ExportRender(b);
    ExportGallery(b);
    ExportSdkGame(b);
    ExportUIGraphics(b);
    ExportTerritory(b);
    ExportMarch(b);
    ExportScene(b);
    ExportDevtools(b);
    ExportGarden(b);
    ExportLights(b);
    ExportSprites(b);
    ExportVisibility(b);
    ExportSceneEffects(b);
    ExportWarMaps(b);
    ExportPathfinding(b);
    ExportBattleEffects(b);
    ExportGPUAnim(b);
    ExportTimeline(b);
    ExportAvatarPlayer(b);
    ExportCurveMotion(b);
    ExportGardenScenes(b);
    ExportUIHierarchy(b);
    ExportEngineEnums(b);
    ExportEngineSettings(b);
    ExportEngineUtility(b);
    ExportEngineBases(b);
    ExportPackageComponents(b);
    return b;
  }();
  return table;
}

}  // namespace Lumora::GameFramework::LuaExport
