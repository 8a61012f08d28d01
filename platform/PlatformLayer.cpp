/*
 * Connects the platform classes to the rest of the program in one call. It registers component
 * types under their names, gives ProcessState reset actions for static state, and fills the static
 * hooks through which lower-level and UI code reaches settings and sound. The lambdas capture
 * nothing and work on whatever is current when they run.
 */
#include "platform/PlatformLayer.h"

#include "core/NativeHelper.h"
#include "core/ProcessState.h"
#include "engine/ComponentRegistry.h"
#include "engine/video/MoviePlayer.h"
#include "engine/notify/LocalNotifications.h"
#include "platform/notification/LocalNotification_Android.h"
#include "platform/sdk/LmUtilsDelegate.h"
#include "platform/sdk/QbSdk.h"
#include "platform/sdk/SDKHelper.h"
#include "platform/sdk/TandrelAccountDelegate.h"
#include "platform/sdk/TandrelHelpshiftDelegate.h"
#include "platform/sdk/TandrelPaymentDelegate.h"
#include "platform/sdk/TandrelSdkDelegate.h"
#include "platform/sdk/headless/HeadlessSdk.h"
#include "platform/sound/CameraDistanceSoundControl.h"
#include "platform/sound/SoundItem.h"
#include "platform/sound/SoundModule.h"
#include "platform/video/CacheMovie.h"
#include "platform/video/CustomVideoPlayer.h"
#include "platform/video/VideoPlayerFromAsset.h"
#include "ui/ButtonEx.h"
#include "ui/SoundExSchemeController.h"
#include "ui/ToggleGroupEx.h"

namespace Lumora::GameFramework {

void RegisterPlatformLayer() {
  NativeHelper::openSystemSettingsStorage = &SDKHelper::OpenSystemSettingsStorage;
  engine::ComponentRegistry::Register<SoundItem>("SoundItem");
  engine::ComponentRegistry::Register<CameraDistanceSoundControl>("CameraDistanceSoundControl");
  engine::ComponentRegistry::Register<CustomVideoPlayer>("CustomVideoPlayer");
  engine::ComponentRegistry::Register<CacheMovie>("CacheMovie");
  engine::ComponentRegistry::Register<VideoPlayerFromAsset>("VideoPlayerFromAsset");
  ProcessState::AddReset("SoundItem", [] { SoundItem::SetScenePause(false); });
  // A static switch shared by all players, so a changed value would otherwise outlast the player
  // or scene that set it.
  ProcessState::AddReset("CustomVideoPlayer", [] { CustomVideoPlayer::VideoUnderGameView = true; });
  ProcessState::AddReset("MoviePlayer", [] { engine::MoviePlayer::ResetInfo(); });
  ProcessState::AddReset("QbSdk", [] {
    qbgame::Headless::HeadlessSdk::Uninstall();
    qbgame::ResetSdkFacades();
  });
  // The five delegate classes are cleaned together under one name; another delegate class with
  // static events needs its own line here.
  ProcessState::AddReset("SDKDelegates", [] {
    TandrelSdkDelegate::CleanEvent();
    TandrelAccountDelegate::CleanEvent();
    TandrelHelpshiftDelegate::CleanEvent();
    TandrelPaymentDelegate::CleanEvent();
    LmUtilsDelegate::CleanEvent();
  });
  ProcessState::AddReset("LocalNotifications", [] {
    LocalNotification_Android::ResetForProcess();
    engine::notify::NotificationService::Uninstall();
  });
  // Button clicks play their cues on whichever sound module is registered then.
  ButtonEx::playSound = [](const std::string& name) {
    // The module is looked up at each click rather than kept, so the hook may be set before a
    // module exists and holds no stale pointer. With none registered the click is silent.
    if (SoundModule* sound = SoundModule::Instance()) sound->Play(name);
  };
  ToggleGroupEx::playSound = [](const std::string& name) {
    if (SoundModule* sound = SoundModule::Instance()) sound->Play(name);
  };
  SoundExSchemeController::playSound = [](const std::string& name) {
    if (SoundModule* sound = SoundModule::Instance()) sound->Play(name);
  };
  // Of the three UI classes wired here, this one also gets a stop hook; without a sound module it
  // does nothing.
  SoundExSchemeController::stopSound = [](const std::string& name) {
    if (SoundModule* sound = SoundModule::Instance()) sound->Stop(name);
  };
}

}  // namespace Lumora::GameFramework
