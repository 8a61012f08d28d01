/*
 * Assembles the client by registering its layers and then joining them where one needs something
 * from another. The joins are function hooks, through which map, rendering, sound, UI and Lua code
 * reach the entry component, the resolution scale or the export binder. Launch views are
 * registered by name as well. Last come the process resets, whose order matters for the launch
 * queue and the factories it uses.
 */
#include "boot/ClientLayers.h"

#include "assets/AssetsLayer.h"
#include "boot/GameMain.h"
#include "boot/LaunchManager.h"
#include "boot/ModuleManager.h"
#include "boot/launch/AppUpdateNoticeView.h"
#include "boot/launch/CheckAppVersion.h"
#include "boot/launch/LaunchSwitchPanel.h"
#include "boot/launch/LaunchTipPopupPanel.h"
#include "boot/launch/MainTainNoticeView.h"
#include "boot/launch/NewLaunchBg.h"
#include "boot/launch/NewLaunchPanel.h"
#include "boot/launch/NewLaunchTransitionPanel.h"
#include "boot/launch/PrepareView.h"
#include "core/CoreLayer.h"
#include "core/ProcessState.h"
#include "devtools/DevtoolsLayer.h"
#include "engine/ComponentRegistry.h"
#include "fx/FxLayer.h"
#include "garden/GardenLayer.h"
#include "lua/LuaLayer.h"
#include "lua/LuaModule.h"
#include "lua/export/LuaBinder.h"
#include "lua/helper/EngineExtension.h"
#include "net/NetLayer.h"
#include "platform/PlatformLayer.h"
#include "platform/sdk/SDKModule.h"
#include "platform/sound/CameraDistanceSoundControl.h"
#include "render/RenderLayer.h"
#include "render/postprocess/PostProcessHandle.h"
#include "ui/Interactive3D.h"
#include "ui/UiLayer.h"
#include "worldmap/WorldmapLayer.h"
#include "worldmap/core/MapConfigHelper.h"

namespace Lumora::GameFramework {
namespace {

// The launch panels and notice views that the view table and the launch
// templates name.
void RegisterLaunchComponentTypes() {
  using engine::ComponentRegistry;
  // The string is the key under which the type is looked up, so renaming a class must leave it
  // unchanged unless the tables and templates change too.
  ComponentRegistry::Register<NewLaunchPanel>("NewLaunchPanel");
  ComponentRegistry::Register<NewLaunchBg>("NewLaunchBg");
  ComponentRegistry::Register<LaunchTipPopupPanel>("LaunchTipPopupPanel");
  ComponentRegistry::Register<LaunchSwitchPanel>("LaunchSwitchPanel");
  ComponentRegistry::Register<NewLaunchTransitionPanel>("NewLaunchTransitionPanel");
  ComponentRegistry::Register<AppUpdateNoticeView>("AppUpdateNoticeView");
  ComponentRegistry::Register<MainTainNoticeView>("MainTainNoticeView");
  ComponentRegistry::Register<PrepareView>("PrepareView");
}

}  // namespace

void RegisterClientLayers() {
  // The layers are registered before the hooks below are set, so a hook that a layer also set
  // would end with the value given here.
  RegisterCoreLayer();
  RegisterAssetsLayer();
  RegisterLuaLayer();
  RegisterUiLayer();
  RegisterPlatformLayer();
  RegisterRenderLayer();
  RegisterFxLayer();
  RegisterNetLayer();
  RegisterWorldmapLayer();
  RegisterGardenLayer();
  RegisterDevtoolsLayer();

  ModuleManager::InstallLookup();
  // Only the address of the binder is stored here; the binding itself runs when the hook is
  // called.
  LuaModule::bindExports = &LuaBinder::Bind;
  // The lambda captures nothing and reads the instance when asked, so the answer is false before
  // GameMain exists and changes once it does.
  MapConfigHelper::entryComponentExists = [] { return GameMain::Instance() != nullptr; };
  PostProcessHandle::entryComponentExists = [] { return GameMain::Instance() != nullptr; };
  // Reads the scale at each call, so later changes to it are seen; storing the number here would
  // freeze it at its start-up value.
  BeautyInteractive::resolutionScale = [] { return PostProcessHandle::ResolutionScale; };
  RegisterLaunchComponentTypes();
  SDKModule::reportMaintainNoticeTrace = [](ViewBase& view) {
    // Views of other types give a null cast and are passed over without a trace.
    if (auto* notice = dynamic_cast<MainTainNoticeView*>(&view)) notice->TraceData_MainTainNotice();
  };
  CameraDistanceSoundControl::gameRunning = [] { return GameMain::Instance() != nullptr; };
  ProcessState::AddReset("CameraDistanceSoundControl", [] { CameraDistanceSoundControl::gameRunning = nullptr; });
  ProcessState::AddReset("ModuleManager", [] { ModuleManager::DestroyInstance(); });
  // The task and screen factories that tests put in go after the queue that used them.
  ProcessState::AddReset("CheckAppVersion", [] { CheckAppVersion::CreateVersionWork = nullptr; });
  // Clears both the screen factory and the task factory in one step. Its place before the
  // LaunchManager reset goes with the rule in the note above, so do not reorder the two.
  ProcessState::AddReset("LaunchManager.factories", [] {
    LaunchManager::SetUIFactory(nullptr);
    LaunchManager::CreateTasks = nullptr;
  });
  ProcessState::AddReset("LaunchManager", [] { LaunchManager::DestroyInstance(); });
  ProcessState::AddReset("EngineExtension", [] { EngineExtension::ResetState(); });
}

}  // namespace Lumora::GameFramework
