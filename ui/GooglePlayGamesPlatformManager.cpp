#include "ui/GooglePlayGamesPlatformManager.h"

#include "engine/DevicePlatform.h"

namespace Lumora::GameFramework {

GooglePlayGamesPlatformManager& GooglePlayGamesPlatformManager::instance() {
  static GooglePlayGamesPlatformManager manager;
  return manager;
}

bool GooglePlayGamesPlatformManager::IsAnyValidPlatform() const {
  return engine::DevicePlatform::Current().IsPCEditionOrChromeOS();
}

}  // namespace Lumora::GameFramework
