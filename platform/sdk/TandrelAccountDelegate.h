// The SDK's login results as static events (see TandrelSdkDelegate.h).
#pragma once

#include <memory>

#include "platform/sdk/QbDelegates.h"
#include "platform/sdk/SDKEvent.h"

// Passes the SDK's login, login error and logout calls on to static events, so listeners can
// subscribe without holding the delegate. The instance is made on first use and kept in a static
// pointer.
class TandrelAccountDelegate : public qbgame::QbAccountDelegate {
 public:
  static std::shared_ptr<TandrelAccountDelegate> Instance() {
    if (!_instance) _instance = std::make_shared<TandrelAccountDelegate>();
    return _instance;
  }

  static inline SDKEvent::SDKSessionEvent OnLoginSuccessEvent;
  static inline SDKEvent::SDKErrorEvent OnLoginErrorEvent;
  static inline SDKEvent::SDKEmptyEvent OnLogoutEvent;

  // Every listener goes, whoever added it; the events stay usable and can be subscribed to again.
  static void CleanEvent() {
    OnLoginSuccessEvent.RemoveAllListeners();
    OnLoginErrorEvent.RemoveAllListeners();
    OnLogoutEvent.RemoveAllListeners();
  }

  void OnLoginSuccess(std::shared_ptr<qbgame::QbSession> session) override {
    // This is the last use of the session here, so the pointer is moved on.
    OnLoginSuccessEvent.Invoke(std::move(session));
  }
  void OnLoginError(std::shared_ptr<qbgame::QbError> error) override { OnLoginErrorEvent.Invoke(std::move(error)); }
  void OnLogout() override { OnLogoutEvent.Invoke(); }

 private:
  static inline std::shared_ptr<TandrelAccountDelegate> _instance;
};
