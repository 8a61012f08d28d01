/*
 * Turns static calls into calls on the SDK's singletons for the account, the core, the help desk,
 * payments and utilities. Values asked for are returned at once, while login and purchase results
 * arrive later through the account and payment delegates' events. The permission, picture and crop
 * calls run inside Guarded; in the plain forwards an exception from the SDK reaches the caller.
 * The class keeps no state of its own apart from the language table, which is built on first use.
 */
#include "platform/sdk/SDKHelper.h"

#include <any>
#include <exception>
#include <map>

#include "core/SafeActionHelp.h"
#include "engine/Log.h"
#include "platform/sdk/QbSdk.h"
#include "platform/sdk/QbSdkUtils.h"

namespace Lumora::GameFramework {

using qbgame::QbLanguage;

namespace {

// Runs call; an exception is reported and the fallback answered.
template <typename R, typename F>
R Guarded(const char* method, F&& call, R fallback, void (*report)(const std::string&, const std::exception&)) {
  // The call runs once. Only exceptions derived from std::exception are turned into the fallback;
  // anything else thrown passes through. The reporter comes in as a pointer because the logger is
  // a private member that this free function could not name itself.
  try {
    return call();
  } catch (const std::exception& e) {
    report(method, e);
  }
  return fallback;
}

}  // namespace

// With method "LaunchPick" and an exception saying "no activity" the line reads
// "SDKHelper.LaunchPick failed: no activity".
void SDKHelper::LogAvatarNativeCallFailure(const std::string& method, const std::exception& e) {
  engine::Debug::LogWarning("SDKHelper." + method + " failed: " + e.what());
}

void SDKHelper::SDKLogin() { qbgame::QbAccount::Instance().Login(); }
void SDKHelper::SetSDKLanguage(QbLanguage language) { qbgame::QbSdk::Instance().setGameLanguage(language); }
void SDKHelper::StartGameServer() { qbgame::QbSdk::Instance().startGameServer(); }
void SDKHelper::EndGameServer() { qbgame::QbSdk::Instance().endGameServer(); }

void SDKHelper::LogUserInfoUpdate(const std::string& serverId, const std::string& userId, const std::string& userName,
                                  const std::string& userLevel, const std::string& userVipLevel, bool isPaidUser) {
  qbgame::QbSdk::Instance().LogUserInfoUpdate(serverId, userId, userName, userLevel, userVipLevel, isPaidUser);
}

void SDKHelper::LogNewUser(const std::string& uid) { qbgame::QbSdk::Instance().LogNewUser(uid); }
void SDKHelper::ShowConversation() { qbgame::QbHelpshift::Instance().ShowConversation(); }
void SDKHelper::ShowFAQs() { qbgame::QbHelpshift::Instance().ShowFAQs(); }

QbLanguage SDKHelper::GetSDKLanguageEnum(const std::string& lan) {
  // "zh_cn" gives SimplifiedChinese, while "zh-CN" or "ZH_CN" finds no entry and gives English.
  // "en" has no entry either and reaches English by the same fallback, so a language added to the
  // game needs its exact code here or the SDK stays in English.
  static const std::map<std::string, QbLanguage, std::less<>> kTable = {
      {"arab", QbLanguage::Arabic},      {"nl", QbLanguage::Dutch},
      {"fr", QbLanguage::French},        {"de", QbLanguage::German},
      {"id", QbLanguage::Indonesian},    {"it", QbLanguage::Italian},
      {"ja", QbLanguage::Japanese},      {"ko", QbLanguage::Korean},
      {"pl", QbLanguage::Polish},        {"pt", QbLanguage::Portuguese},
      {"ru", QbLanguage::Russian},       {"zh_cn", QbLanguage::SimplifiedChinese},
      {"es", QbLanguage::Spanish},       {"sv", QbLanguage::Swedish},
      {"th", QbLanguage::Thai},          {"zh_tw", QbLanguage::TraditionalChinese},
      {"tr", QbLanguage::Turkish},       {"vi", QbLanguage::Vietnamese}};
  auto it = kTable.find(lan);
  return it == kTable.end() ? QbLanguage::English : it->second;
}

void SDKHelper::StartHelper(const std::vector<std::string>& productIds) {
  // The list is handed over by address; no copy is made here.
  qbgame::QbPayment::Instance().StartHelper(&productIds);
}

void SDKHelper::Buy(const std::string& productId, const std::string& throughCargo) {
  // Nothing is returned: the outcome comes back as a purchase success or purchase error event of
  // the payment delegate.
  qbgame::QbPayment::Instance().Buy(productId, throughCargo);
}

std::string SDKHelper::GetCurrencyInfoCNY(const std::string& currency, const std::string& amount) {
  return qbgame::QbPayment::Instance().GetCurrencyInfoCNY(currency, amount);
}

uint64_t SDKHelper::GetFreeDiskSpaceBytesIOS() { return qbgame::QbSdkUtils::Instance().GetFreeDiskSpaceBytes(true); }
float SDKHelper::getBatteryLevel() { return static_cast<float>(qbgame::QbSdkUtils::Instance().GetBatteryLevel()); }
bool SDKHelper::getBatteryStateCharging() { return qbgame::QbSdkUtils::Instance().GetBatteryStateCharging(); }
qbgame::QbNetworkType SDKHelper::getNetworkType() { return qbgame::QbSdkUtils::Instance().GetNetworkType(); }
std::string SDKHelper::GetCountry() { return qbgame::QbSdkUtils::Instance().GetCountry(); }
std::string SDKHelper::GetClientIP() { return qbgame::QbSdkUtils::Instance().FetchClientIP(); }
void SDKHelper::OpenSystemSettingsStorage() { qbgame::QbSdkUtils::Instance().OpenSystemSettingsStorage(); }
void SDKHelper::OpenSystemSettingsApp() { qbgame::QbSdkUtils::Instance().OpenSystemSettingsApp(); }

bool SDKHelper::CheckSelfPermission(const std::string& permission) {
  // A failed check answers false, so the caller cannot tell it from a permission that is not
  // granted; only the warning shows the difference.
  return Guarded<bool>(
      "CheckSelfPermission", [&] { return qbgame::QbSdkUtils::Instance().CheckSelfPermission(permission); }, false,
      &LogAvatarNativeCallFailure);
}

void SDKHelper::RequestPermissions(const std::string& permission) {
  // Guarded needs a result type, so the void call is wrapped in a lambda that returns true, and
  // the result is dropped. After a failure the caller learns nothing here, so a screen waiting for
  // the permission event must not count on one. The picture and crop calls below use the same
  // wrapping.
  Guarded<bool>(
      "RequestPermissions",
      [&] {
        qbgame::QbSdkUtils::Instance().RequestPermissions(permission);
        return true;
      },
      false, &LogAvatarNativeCallFailure);
}

bool SDKHelper::ShouldShowRequestPermissionRationale(const std::string& permission) {
  return Guarded<bool>(
      "ShouldShowRequestPermissionRationale",
      [&] { return qbgame::QbSdkUtils::Instance().ShouldShowRequestPermissionRationale(permission); }, false,
      &LogAvatarNativeCallFailure);
}

void SDKHelper::LaunchCamera() {
  Guarded<bool>(
      "LaunchCamera",
      [] {
        qbgame::QbSdkUtils::Instance().launchCamera();
        return true;
      },
      false, &LogAvatarNativeCallFailure);
}

void SDKHelper::LaunchPick() {
  Guarded<bool>(
      "LaunchPick",
      [] {
        qbgame::QbSdkUtils::Instance().launchPick();
        return true;
      },
      false, &LogAvatarNativeCallFailure);
}

void SDKHelper::SetCropParam(int32_t aspectX, int32_t aspectY, int32_t outputX, int32_t outputY) {
  Guarded<bool>(
      "SetCropParam",
      [&] {
        qbgame::QbSdkUtils::Instance().setCropParam(aspectX, aspectY, outputX, outputY);
        return true;
      },
      false, &LogAvatarNativeCallFailure);
}

void SDKHelper::OpenWjxSurvey(const std::string& /*code*/, const std::string& /*questionParams*/,
                              std::function<void(std::string)> wjxDelegate, int32_t& funcKey) {
  // The key is written to the caller's variable before the callback runs, so a callback that reads
  // that variable already finds its own key. The callback is stored as
  // std::function<void(std::string)> inside the std::any; the std::string given to InvokeFunction
  // matches that argument type.
  funcKey = SafeActionHelp::AddFunction({std::any(std::move(wjxDelegate))});
  SafeActionHelp::InvokeFunction<std::string>(funcKey, "WJX_SDK_UNAVAILABLE");
}

}  // namespace Lumora::GameFramework
