// The export areas: each adds the binders of its native types (by their full
// Lua names in the manifest) to the process-wide binder table. One
// translation unit per area, so that a change to one area rebuilds only it.
#pragma once

namespace cobalt::lua {
class BinderTable;
}

namespace Lumora::GameFramework::LuaExport {

void ExportEngine(cobalt::lua::BinderTable& binders);        // engine scene: objects, components, transforms
void ExportEngineData(cobalt::lua::BinderTable& binders);    // engine rendering and data types
void ExportEngineDevice(cobalt::lua::BinderTable& binders);  // engine application, time, input, preferences
void ExportEngineUI(cobalt::lua::BinderTable& binders);      // engine UI controls
void ExportUI(cobalt::lua::BinderTable& binders);            // the program's UI controls and text helpers
void ExportImageButton(cobalt::lua::BinderTable& binders);   // the extended image and button, frame animations
void ExportTextWidgets(cobalt::lua::BinderTable& binders);   // countdowns, typewriter, flip text, tweened numbers
void ExportEngineEvents(cobalt::lua::BinderTable& binders);  // event system, UI events, web requests
void ExportCore(cobalt::lua::BinderTable& binders);          // configuration, log fronts, helpers, callbacks
void ExportAssets(cobalt::lua::BinderTable& binders);        // load priorities, content networks, module callbacks
void ExportSystem(cobalt::lua::BinderTable& binders);        // language-library delegates and lists
void ExportLuaHost(cobalt::lua::BinderTable& binders);       // the Lua host's own types and value holders
void ExportLuaHelper(cobalt::lua::BinderTable& binders);     // the native facade LuaHelper
void ExportEffects(cobalt::lua::BinderTable& binders);       // particle systems, trail resets, effect clock
void ExportPlatform(cobalt::lua::BinderTable& binders);      // the platform services: sound
void ExportWeb(cobalt::lua::BinderTable& binders);           // the scripts' WebSocket proxy
void ExportChat(cobalt::lua::BinderTable& binders);          // the chat facade and the chat data types
void ExportSdk(cobalt::lua::BinderTable& binders);           // the platform SDK's facades and records
void ExportListeners(cobalt::lua::BinderTable& binders);     // pointer listeners, the event trigger listener, the long-press button
void ExportAnimation(cobalt::lua::BinderTable& binders);     // animator, proxies, clip-event controllers
void ExportTweens(cobalt::lua::BinderTable& binders);        // tweens, UI tween components, Bezier paths, followers
void ExportEngineExtension(cobalt::lua::BinderTable& binders);  // the extension helpers, layout types
void ExportUIFollow(cobalt::lua::BinderTable& binders);      // world-following UI, the screen monitor
void ExportWorldMap(cobalt::lua::BinderTable& binders);  // world data and fog, map levels of detail
void ExportGarden(cobalt::lua::BinderTable& binders);    // the garden map controller
void ExportInput(cobalt::lua::BinderTable& binders);     // keyboard, mouse and gesture input, the PC platform
void ExportControls(cobalt::lua::BinderTable& binders);  // input fields, dropdowns, toggles, sliders, tabs
void ExportSchemes(cobalt::lua::BinderTable& binders);   // scheme presets, rectangle and offset controllers, colour groups
void ExportRender(cobalt::lua::BinderTable& binders);    // post-process effects, the split layer
void ExportGallery(cobalt::lua::BinderTable& binders);   // carousels, story sections, unfolding view, pinball
void ExportSdkGame(cobalt::lua::BinderTable& binders);   // the SDK facade, trace points, delegates, device utilities
void ExportUIGraphics(cobalt::lua::BinderTable& binders);    // self-drawn UI graphics and effects
void ExportTerritory(cobalt::lua::BinderTable& binders);  // the territory and fog markers of the world map
void ExportMarch(cobalt::lua::BinderTable& binders);  // rounded paths, march movers, distance sensor, flight tweens
void ExportScene(cobalt::lua::BinderTable& binders);  // sprite directions, snow, tiling and material setters, click pass-through
void ExportLights(cobalt::lua::BinderTable& binders);        // the day/night light and building lights
void ExportSprites(cobalt::lua::BinderTable& binders);       // sprite crowds: frame animations, sprite and lod avatars
void ExportVisibility(cobalt::lua::BinderTable& binders);  // hide reasons, visibility controllers, instances, batch marks
void ExportSceneEffects(cobalt::lua::BinderTable& binders);  // render marks, render settings, the material modifier, the hot map
void ExportWarMaps(cobalt::lua::BinderTable& binders);  // war maps, dynamic layers, flyers, map cameras
void ExportPathfinding(cobalt::lua::BinderTable& binders);  // the garden's path manager, agents and debug views
void ExportBattleEffects(cobalt::lua::BinderTable& binders);  // battle effects, round trips, path lines, effect controllers
void ExportGPUAnim(cobalt::lua::BinderTable& binders);     // the vertex-texture animation controller
void ExportTimeline(cobalt::lua::BinderTable& binders);    // the director, timeline controllers, markers, camera moves
void ExportAvatarPlayer(cobalt::lua::BinderTable& binders);  // the playable-graph clip player
void ExportCurveMotion(cobalt::lua::BinderTable& binders);  // the curve move and transform controllers
void ExportGardenScenes(cobalt::lua::BinderTable& binders);  // water pieces and tiling, city fog, expert-city walls, mini-games
void ExportUIHierarchy(cobalt::lua::BinderTable& binders);  // the view framework's named parts and their lists
void ExportEngineEnums(cobalt::lua::BinderTable& binders);  // the engine's enumerations scripts compare with, TweenType
void ExportEngineSettings(cobalt::lua::BinderTable& binders);  // lights, shaders, render and quality settings, colliders
void ExportEngineUtility(cobalt::lua::BinderTable& binders);  // ranges, HTML colours, async loads, tweens, profiler sample

// Every area's binders, made on first use.
const cobalt::lua::BinderTable& Binders();

}  // namespace Lumora::GameFramework::LuaExport
