// The device utilities' results as static events (see TandrelSdkDelegate.h).
// The gallery's answer reaches listeners as (path, error).
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/sdk/QbUtilTypes.h"
#include "platform/sdk/SDKEvent.h"

class LmUtilsDelegate : public qbgame::QbUtilDelegate {
 public:
  static std::shared_ptr<LmUtilsDelegate> Instance() {
    if (!_instance) _instance = std::make_shared<LmUtilsDelegate>();
    return _instance;
  }

  static inline SDKEvent::SDKRequestPermissionResultEvent OnRequestPermissionResultEvent;
  static inline SDKEvent::SDKStringEvent clipPhotoPathSuccessEvent;
  static inline SDKEvent::SDKErrorEvent clipPhotoPathFailedEvent;
  static inline SDKEvent::SDKErrorStringStringEvent compressedPictureResultEvent;
  static inline SDKEvent::SDKErrorEvent showPictureCallbackEvent;
  static inline SDKEvent::SDKStringErrorEvent openGalleryCallbackEvent;
  static inline SDKEvent::SDKStringEvent OnQueryDeviceLevelSuccessEvent;
  static inline SDKEvent::SDKEmptyEvent OnQueryDeviceLevelFailEvent;
  static inline SDKEvent::SDKStringEvent OnFetchCountryCodeResultEvent;

  static void CleanEvent() {
    OnRequestPermissionResultEvent.RemoveAllListeners();
    clipPhotoPathSuccessEvent.RemoveAllListeners();
    clipPhotoPathFailedEvent.RemoveAllListeners();
    compressedPictureResultEvent.RemoveAllListeners();
    showPictureCallbackEvent.RemoveAllListeners();
    openGalleryCallbackEvent.RemoveAllListeners();
    OnQueryDeviceLevelSuccessEvent.RemoveAllListeners();
    OnQueryDeviceLevelFailEvent.RemoveAllListeners();
    OnFetchCountryCodeResultEvent.RemoveAllListeners();
  }

  void OnRequestPermissionResult(const std::optional<qbgame::QbDictionary>& result) override {
    OnRequestPermissionResultEvent.Invoke(result);
  }
  void clipPhotoPathSuccess(const std::string& path) override { clipPhotoPathSuccessEvent.Invoke(path); }
  void clipPhotoPathFailed(std::shared_ptr<qbgame::QbError> error) override {
    clipPhotoPathFailedEvent.Invoke(std::move(error));
  }
  void compressedPictureResult(std::shared_ptr<qbgame::QbError> error, const std::string& path,
                               const std::string& size) override {
    compressedPictureResultEvent.Invoke(std::move(error), path, size);
  }
  void showPictureCallback(std::shared_ptr<qbgame::QbError> error) override {
    showPictureCallbackEvent.Invoke(std::move(error));
  }
  void openGalleryCallback(std::shared_ptr<qbgame::QbError> error, const std::string& path) override {
    openGalleryCallbackEvent.Invoke(path, std::move(error));
  }
  void OnQueryDeviceLevelSuccess(const std::string& message) override {
    OnQueryDeviceLevelSuccessEvent.Invoke(message);
  }
  void OnQueryDeviceLevelFail() override { OnQueryDeviceLevelFailEvent.Invoke(); }
  void OnFetchCountryCodeResult(const std::string& countryCode) override {
    OnFetchCountryCodeResultEvent.Invoke(countryCode);
  }

 private:
  static inline std::shared_ptr<LmUtilsDelegate> _instance;
};
