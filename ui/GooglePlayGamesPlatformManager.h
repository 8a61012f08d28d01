// Whether the application runs as the store's PC edition or on ChromeOS;
// decides whether the PC input module is registered. The device bridge
// answers (a setting, off by default on Linux).
#pragma once

namespace Lumora::GameFramework {

class GooglePlayGamesPlatformManager {
 public:
  static GooglePlayGamesPlatformManager& instance();
  bool IsAnyValidPlatform() const;
};

}  // namespace Lumora::GameFramework
