#include "platform/PlatformLayer.h"

#include "core/NativeHelper.h"
#include "platform/SDKHelper.h"
#include "platform/SoundModule.h"
#include "ui/ButtonEx.h"

namespace Lumora::GameFramework {

void RegisterPlatformLayer() {
  NativeHelper::openSystemSettingsStorage = &SDKHelper::OpenSystemSettingsStorage;
  // Button clicks play their cues on whichever sound module is registered then.
  ButtonEx::playSound = [](const std::string& name) {
    if (SoundModule* sound = SoundModule::Instance()) sound->Play(name);
  };
}

}  // namespace Lumora::GameFramework
