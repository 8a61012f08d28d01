// The platform SDK's utility facade. For now only the storage settings page,
// which this platform does not have: the call is counted and does nothing else.
#pragma once

namespace Lumora::GameFramework {

class SDKHelper {
 public:
  static void OpenSystemSettingsStorage();
  static int OpenSystemSettingsStorageCalls();
};

}  // namespace Lumora::GameFramework
