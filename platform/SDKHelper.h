// The platform SDK's utility facade. For now the storage settings page and
// the help-desk conversation, which this platform does not have (the calls
// are counted and do nothing else), and the device's country.
#pragma once

#include <string>

namespace Lumora::GameFramework {

class SDKHelper {
 public:
  static void OpenSystemSettingsStorage();
  static int OpenSystemSettingsStorageCalls();
  // Opens the help-desk conversation.
  static void ShowConversation();
  static int ShowConversationCalls();
  // The device's country code ("TW"); empty when unknown.
  static std::string GetCountry();
};

}  // namespace Lumora::GameFramework
