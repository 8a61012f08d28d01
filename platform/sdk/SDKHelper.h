// SDKHelper: the static facade through which the scripts and the launch
// screens reach the platform SDK. Short forwards to the SDK facades, a few
// fixed answers and empty hooks; results of asynchronous calls come back as
// the SDK delegates' events. The permission and picture calls are guarded:
// an SDK failure is logged (one warning with the operation's name) and the
// call answers false where it has a result. Main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/sdk/QbLanguage.h"
#include "platform/sdk/QbUtilTypes.h"

namespace Lumora::GameFramework {

class SDKHelper {
 public:
  static void SDKLogin();
  static void SDKLogout() {}
  static void SDKGetBindInfo() {}
  static void SetSDKLanguage(qbgame::QbLanguage language);
  static void StartGameServer();
  static void EndGameServer();
  static void TraceData(const std::string& /*eventName*/, const std::string& /*json*/, int32_t /*channelType*/) {}
  static void LogUserInfoUpdate(const std::string& serverId, const std::string& userId, const std::string& userName,
                                const std::string& userLevel, const std::string& userVipLevel, bool isPaidUser);
  static void LogNewUser(const std::string& uid);
  static bool SetGradualRolloutTag(bool /*isGradualRollout*/) { return false; }
  static void ShowConversation();
  static void ShowFAQs();
  static void RequestUnreadMessagesCount(bool /*isRemote*/) {}
  static void RequestAndroidWebUnreadMessagesCount() {}
  // The game's language code, matched exactly; anything unknown is English.
  static qbgame::QbLanguage GetSDKLanguageEnum(const std::string& lan);
  static void StartHelper(const std::vector<std::string>& productIds);
  static void Buy(const std::string& productId, const std::string& throughCargo);
  static std::string GetCurrencyInfoCNY(const std::string& currency, const std::string& amount);
  static uint64_t GetFreeDiskSpaceBytesIOS();
  static float getBatteryLevel();
  static bool getBatteryStateCharging();
  static qbgame::QbNetworkType getNetworkType();
  static std::string GetCountry();
  static std::string GetClientIP();
  static void OpenSystemSettingsStorage();
  static void OpenSystemSettingsApp();
  static bool CheckSelfPermission(const std::string& permission);
  static void RequestPermissions(const std::string& permission);
  static int32_t CheckSelfIOSPermission() { return 2; }
  static void RequestIOSPermissions() {}
  static bool ShouldShowRequestPermissionRationale(const std::string& permission);
  static void LaunchCamera();
  static void LaunchPick();
  static void SetCropParam(int32_t aspectX, int32_t aspectY, int32_t outputX, int32_t outputY);
  static bool SupportsCustomAvatarUpload() { return true; }
  // No survey is opened: the callback gets "WJX_SDK_UNAVAILABLE" before
  // this returns, and the key it was registered under is gone again.
  static void OpenWjxSurvey(const std::string& code, const std::string& questionParams,
                            std::function<void(std::string)> wjxDelegate, int32_t& funcKey);

 private:
  static void LogAvatarNativeCallFailure(const std::string& method, const std::exception& e);
};

}  // namespace Lumora::GameFramework
