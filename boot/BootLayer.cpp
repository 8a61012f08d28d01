/*
 * Connects the start-up code to the layers that must not depend on it directly: hooks in the map,
 * post-processing, sound and SDK code are pointed at functions defined here, and the launch views
 * are registered by name. It then adds resets that undo the launch state. The order of those
 * resets is part of the contract, because the launch queue and its factories depend on each other.
 */
#include "boot/BootLayer.h"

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
#include "core/ProcessState.h"
#include "engine/ComponentRegistry.h"
#include "platform/sdk/SDKModule.h"
#include "platform/sound/CameraDistanceSoundControl.h"
#include "render/postprocess/PostProcessHandle.h"
#include "worldmap/core/MapConfigHelper.h"

namespace Lumora::GameFramework {
namespace {

void RegisterLaunchComponentTypes() {
  using engine::ComponentRegistry;
  ComponentRegistry::Register<NewLaunchPanel>("NewLaunchPanel");
  ComponentRegistry::Register<NewLaunchBg>("NewLaunchBg");
  ComponentRegistry::Register<LaunchTipPopupPanel>("LaunchTipPopupPanel");
  ComponentRegistry::Register<LaunchSwitchPanel>("LaunchSwitchPanel");
  ComponentRegistry::Register<NewLaunchTransitionPanel>("NewLaunchTransitionPanel");
  ComponentRegistry::Register<AppUpdateNoticeView>("AppUpdateNoticeView");
  ComponentRegistry::Register<MainTainNoticeView>("MainTainNoticeView");
  ComponentRegistry::Register<PrepareView>("PrepareView");
}

// Looks at the instance on each call, so the hooks follow GameMain as it comes and goes.
bool EntryComponentRuns() { return GameMain::Instance() != nullptr; }

}  // namespace

void RegisterBootLayer() {
  ModuleManager::InstallLookup();
  MapConfigHelper::entryComponentExists = &EntryComponentRuns;
  PostProcessHandle::entryComponentExists = &EntryComponentRuns;
  RegisterLaunchComponentTypes();
  SDKModule::reportMaintainNoticeTrace = [](ViewBase& view) {
    // The hook receives any ViewBase; one that is not a MainTainNoticeView fails the cast and is
    // ignored.
    if (auto* notice = dynamic_cast<MainTainNoticeView*>(&view)) notice->TraceData_MainTainNotice();
  };
  CameraDistanceSoundControl::gameRunning = &EntryComponentRuns;
  ProcessState::AddReset("CameraDistanceSoundControl", [] { CameraDistanceSoundControl::gameRunning = nullptr; });
  ProcessState::AddReset("ModuleManager", [] { ModuleManager::DestroyInstance(); });
  // The task and screen factories that tests put in go after the queue that used them.
  ProcessState::AddReset("CheckAppVersion", [] { CheckAppVersion::CreateVersionWork = nullptr; });
  // Added before the LaunchManager reset below, and the factories are meant to go after the queue,
  // so keep these AddReset calls in this order.
  ProcessState::AddReset("LaunchManager.factories", [] {
    LaunchManager::SetUIFactory(nullptr);
    LaunchManager::CreateTasks = nullptr;
  });
  ProcessState::AddReset("LaunchManager", [] { LaunchManager::DestroyInstance(); });
}

}  // namespace Lumora::GameFramework
