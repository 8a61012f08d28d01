// The device-services facade's enumerations and the listener of its
// asynchronous results (registered once by the SDK module; main thread).
#pragma once

#include <any>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/sdk/QbError.h"

namespace qbgame {

enum class QbNetworkType : int32_t {
  QbNetworkTypeNone = 0,
  QbNetworkTypeWifi = 1,
  QbNetworkTypeWWAN2G = 2,
  QbNetworkTypeWWAN3G = 3,
  QbNetworkTypeWWAN4G = 4,
  QbNetworkTypeWWAN5G = 5,
  QbNetworkTypeUnknown = 99,
};

enum class QbIDFAAuthorizationStatus : int32_t {
  Unkown = 0,
  NotDetermined = 1,
  SystemLoweriOS14 = 2,
  Denied = 3,
  Authorized = 4,
};

enum class QbThermalState : int32_t {
  Unknown = 0,
  None = 1,
  Light = 2,
  Moderate = 3,
  Severe = 4,
  Critical = 5,
  Emergency = 6,
  Shutdown = 7,
};

std::string_view QbThermalStateName(QbThermalState state);
// The platform's thermal status 0..6 is None..Shutdown; anything else Unknown.
QbThermalState ThermalStateFromPlatform(int64_t status);

// A JSON object the SDK answered, its values as plain values (nested
// objects and arrays as their JSON text).
using QbDictionary = std::map<std::string, std::any>;

// A missing text entry reaches the listener as the empty text.
struct QbUtilDelegate {
  virtual ~QbUtilDelegate() = default;
  // No value when the SDK's text was not a JSON object.
  virtual void OnRequestPermissionResult(const std::optional<QbDictionary>& result) = 0;
  virtual void clipPhotoPathSuccess(const std::string& path) = 0;
  virtual void clipPhotoPathFailed(std::shared_ptr<QbError> error) = 0;
  virtual void compressedPictureResult(std::shared_ptr<QbError> error, const std::string& path,
                                       const std::string& size) = 0;
  virtual void showPictureCallback(std::shared_ptr<QbError> error) = 0;
  virtual void openGalleryCallback(std::shared_ptr<QbError> error, const std::string& path) = 0;
  virtual void OnQueryDeviceLevelSuccess(const std::string& message) = 0;
  virtual void OnQueryDeviceLevelFail() = 0;
  virtual void OnFetchCountryCodeResult(const std::string& countryCode) = 0;
};

}  // namespace qbgame
