#include "platform/PlatformLayer.h"

#include "core/NativeHelper.h"
#include "platform/SDKHelper.h"

namespace Lumora::GameFramework {

void RegisterPlatformLayer() { NativeHelper::openSystemSettingsStorage = &SDKHelper::OpenSystemSettingsStorage; }

}  // namespace Lumora::GameFramework
