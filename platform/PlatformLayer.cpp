#include "platform/PlatformLayer.h"

#include "core/NativeHelper.h"
#include "core/ProcessState.h"
#include "engine/ComponentRegistry.h"
#include "engine/video/MoviePlayer.h"
#include "platform/SDKHelper.h"
#include "platform/sdk/QbSdk.h"
#include "platform/sdk/headless/HeadlessSdk.h"
#include "platform/sound/CameraDistanceSoundControl.h"
#include "platform/sound/SoundItem.h"
#include "platform/sound/SoundModule.h"
#include "platform/video/CacheMovie.h"
#include "platform/video/CustomVideoPlayer.h"
#include "platform/video/VideoPlayerFromAsset.h"
#include "ui/ButtonEx.h"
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
  ProcessState::AddReset("CustomVideoPlayer", [] { CustomVideoPlayer::VideoUnderGameView = true; });
  ProcessState::AddReset("MoviePlayer", [] { engine::MoviePlayer::ResetInfo(); });
  ProcessState::AddReset("QbSdk", [] {
    qbgame::Headless::HeadlessSdk::Uninstall();
    qbgame::ResetSdkFacades();
  });
  // Button clicks play their cues on whichever sound module is registered then.
  ButtonEx::playSound = [](const std::string& name) {
    if (SoundModule* sound = SoundModule::Instance()) sound->Play(name);
  };
  ToggleGroupEx::playSound = [](const std::string& name) {
    if (SoundModule* sound = SoundModule::Instance()) sound->Play(name);
  };
}

}  // namespace Lumora::GameFramework
