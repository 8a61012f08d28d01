// The SDK's install results as static events. The instance is what the SDK
// module hands to QbSdk; the events live for the process and only their
// listener lists are emptied (CleanEvent). Main thread.
#pragma once

#include <memory>
#include <string>

#include "platform/sdk/QbDelegates.h"
#include "platform/sdk/SDKEvent.h"

class TandrelSdkDelegate : public qbgame::QbSdkDelegate {
 public:
  static std::shared_ptr<TandrelSdkDelegate> Instance() {
    if (!_instance) _instance = std::make_shared<TandrelSdkDelegate>();
    return _instance;
  }

  static inline SDKEvent::SDKStringEvent OnSdkInstallSuccessEvent;
  static inline SDKEvent::SDKErrorEvent OnSdkInstallErrorEvent;
  // For the scripts; nothing raises it.
  static inline SDKEvent::SDKStringEvent OnReceiveMarketingMessageEvent;

  static void CleanEvent() {
    OnSdkInstallSuccessEvent.RemoveAllListeners();
    OnSdkInstallErrorEvent.RemoveAllListeners();
    OnReceiveMarketingMessageEvent.RemoveAllListeners();
  }

  void OnSdkInstallSuccess(const std::string& config) override { OnSdkInstallSuccessEvent.Invoke(config); }
  void OnSdkInstallError(std::shared_ptr<qbgame::QbError> error) override {
    OnSdkInstallErrorEvent.Invoke(std::move(error));
  }

 private:
  static inline std::shared_ptr<TandrelSdkDelegate> _instance;
};
