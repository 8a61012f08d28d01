// The device-utility wrapper over the SDK bridge's Java class
// "QbSdkUtilsAndroid": each operation calls the static method of its row;
// a Java failure reaches the caller. Answers come back as JSON callback
// texts through the wrapper's proxy and are dispatched on the main thread
// (CallbackDispatch::Utils).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/javabridge/JavaBridge.h"
#include "platform/sdk/BaseSdkUtilsWrapper.h"
#include "platform/sdk/LockedInstance.h"

namespace qbgame::Android {

inline constexpr std::string_view kJavaUtilsClass = "QbSdkUtilsAndroid";

namespace CallbackDispatch {
// Main thread. Unreadable text or a missing required entry throws (ending
// the drain); an unknown name does nothing.
void Utils(QbUtilDelegate& listener, const std::string& text);
}  // namespace CallbackDispatch

class QbSdkUtilsAndroid : public Abstract::BaseSdkUtilsWrapper {
 public:
  static QbSdkUtilsAndroid& Instance() { return Internal::LockedInstance<QbSdkUtilsAndroid>::Get(); }

  // Null registers nothing.
  void SetDelegate(std::shared_ptr<QbUtilDelegate> callback) override;
  std::string GetTotalMemory() override;
  std::string GetAvailableMemory() override;
  std::string GetDeviceName() override;
  std::string GetOsName() override;
  std::string GetOsVersion() override;
  std::string GetLanguage() override;
  std::string GetCountry() override;
  std::string GetDeviceType() override;
  std::string GetScreenSize() override;
  std::string GetScreenOrientation() override;
  std::string GetScreenDensity() override;
  std::string GetDisplayWidth() override;
  std::string GetDisplayHeight() override;
  std::string GetAcc() override;
  std::optional<std::string> GetIDFA() override { return std::nullopt; }
  std::optional<std::string> GetIDFV() override { return std::nullopt; }
  std::string GetGAID() override;
  std::string GetAndroidID() override;
  std::string GetSeID() override;
  double GetBrightness() override;
  void SetBrightness(double brightness) override;
  double GetBatteryLevel() override;
  bool GetBatteryStateCharging() override;
  int32_t GetNetworkType() override;
  int32_t GetPLayAudioType() override;
  bool HasIDFA() override { return false; }
  int32_t GetIDFATrackingAuthorization() override { return 0; }
  void RequestIDFATrackingAuthorization() override {}
  bool CheckSelfPermission(const std::string& permission) override;
  void RequestPermissions(const std::string& permission) override;
  bool ShouldShowRequestPermissionRationale(const std::string& permission) override;
  bool IsAppInstalled(const std::string& schemaOrPkgName) override;
  uint64_t GetFreeDiskSpaceBytes(bool inside) override;
  void OpenSystemSettingsHome() override;
  void OpenSystemSettingsStorage() override;
  void OpenSystemSettingsApp() override;
  void Log(LogKind type, std::string_view tag, std::string_view msg) override;
  void hideBottomUIMenu() override;
  void ExitGame() override;
  std::string getMetaData(const std::string& datakey) override;
  // The store page of this application; the id is not passed on.
  void GotoApplicationStore(const std::string& appid) override;
  void launchPick() override;
  void launchCamera() override;
  void setCropParam(int32_t aspectX, int32_t aspectY, int32_t outputX, int32_t outputY) override;
  // The log line shows the address without its query and fragment, which
  // may carry a token; the web view gets the whole address.
  void ShowWebView(const std::string& webUrl) override;
  void QueryDeviceLevel(const std::string& json) override;
  std::string GetStringResource(const std::string& key) override;
  std::string GetSubChannelId() override;
  void FetchRegionInfo() override;
  std::string FetchClientIP() override;
  void SetLaunchRequestTimeout(int32_t timeout) override;
  void SetPassportRequestTimeout(int32_t timeout) override;
  QbThermalState RequestThermalHeadroomStatus(float headroom) override;
  QbThermalState getCurrentThermalStatus() override;
  float requestThermalHeadroom(int32_t forecastSeconds) override;
  void addThermalStateChangeObserver() override;
  std::string GetCurrentTimeZone() override;

 private:
  friend class Internal::LockedInstance<QbSdkUtilsAndroid>;
  QbSdkUtilsAndroid();
  engine::javabridge::JavaValue Call(std::string_view method, std::vector<engine::javabridge::JavaValue> args = {});
  std::string CallString(std::string_view method);

  std::optional<engine::javabridge::AndroidJavaClass> m_sdkUtilsWrapper;
  std::shared_ptr<engine::javabridge::JavaProxy> m_listenerAdapter;
};

// The address as the log may show it: without query and fragment.
std::string UrlForLog(std::string_view url);

}  // namespace qbgame::Android
