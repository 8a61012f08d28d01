// The device-utility wrapper's contract: what every platform's wrapper
// provides to QbSdkUtils, in slot order. Three have bodies here (a platform
// without them answers "" or does nothing).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/sdk/QbUtilTypes.h"

namespace qbgame::Abstract {

class BaseSdkUtilsWrapper {
 public:
  enum class LogKind : int32_t { Error = 0, Warn = 1, Debug = 2 };
  virtual ~BaseSdkUtilsWrapper() = default;

  virtual void SetDelegate(std::shared_ptr<QbUtilDelegate> callback) = 0;
  virtual std::string GetTotalMemory() = 0;
  virtual std::string GetAvailableMemory() = 0;
  virtual std::string GetDeviceName() = 0;
  virtual std::string GetOsName() = 0;
  virtual std::string GetOsVersion() = 0;
  virtual std::string GetLanguage() = 0;
  virtual std::string GetCountry() = 0;
  virtual std::string GetDeviceType() = 0;
  virtual std::string GetScreenSize() = 0;
  virtual std::string GetScreenOrientation() = 0;
  virtual std::string GetScreenDensity() = 0;
  virtual std::string GetDisplayWidth() = 0;
  virtual std::string GetDisplayHeight() = 0;
  virtual std::string GetAcc() = 0;
  virtual std::optional<std::string> GetIDFA() = 0;
  virtual std::optional<std::string> GetIDFV() = 0;
  virtual std::string GetGAID() = 0;
  virtual std::string GetAndroidID() = 0;
  virtual std::string GetSeID() = 0;
  virtual double GetBrightness() = 0;
  virtual void SetBrightness(double brightness) = 0;
  virtual double GetBatteryLevel() = 0;
  virtual bool GetBatteryStateCharging() = 0;
  virtual int32_t GetNetworkType() = 0;
  virtual int32_t GetPLayAudioType() = 0;
  virtual bool HasIDFA() = 0;
  virtual int32_t GetIDFATrackingAuthorization() = 0;
  virtual void RequestIDFATrackingAuthorization() = 0;
  virtual bool CheckSelfPermission(const std::string& permission) = 0;
  virtual void RequestPermissions(const std::string& permission) = 0;
  virtual bool ShouldShowRequestPermissionRationale(const std::string& permission) = 0;
  virtual bool IsAppInstalled(const std::string& schemaOrPkgName) = 0;
  virtual uint64_t GetFreeDiskSpaceBytes(bool inside) = 0;
  virtual void OpenSystemSettingsHome() = 0;
  virtual void OpenSystemSettingsStorage() = 0;
  virtual void OpenSystemSettingsApp() = 0;
  virtual void Log(LogKind type, std::string_view tag, std::string_view msg) = 0;
  virtual void hideBottomUIMenu() = 0;
  virtual void ExitGame() = 0;
  virtual std::string getMetaData(const std::string& datakey) = 0;
  virtual void GotoApplicationStore(const std::string& appid) = 0;
  virtual void launchPick() = 0;
  virtual void launchCamera() = 0;
  virtual void setCropParam(int32_t aspectX, int32_t aspectY, int32_t outputX, int32_t outputY) = 0;
  virtual void ShowWebView(const std::string& webUrl) = 0;
  virtual void QueryDeviceLevel(const std::string& json) = 0;
  virtual std::string GetStringResource(const std::string& key) = 0;
  virtual std::string GetSubChannelId() = 0;
  virtual void FetchRegionInfo() = 0;
  virtual std::string FetchClientIP() { return {}; }
  virtual void SetLaunchRequestTimeout(int32_t) {}
  virtual void SetPassportRequestTimeout(int32_t) {}
  virtual QbThermalState RequestThermalHeadroomStatus(float headroom) = 0;
  virtual QbThermalState getCurrentThermalStatus() = 0;
  virtual float requestThermalHeadroom(int32_t forecastSeconds) = 0;
  virtual void addThermalStateChangeObserver() = 0;
  virtual std::string GetCurrentTimeZone() = 0;
};

}  // namespace qbgame::Abstract
