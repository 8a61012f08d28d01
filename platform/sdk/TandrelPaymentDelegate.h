// The store's results as static events (see TandrelSdkDelegate.h).
#pragma once

#include <memory>
#include <string>

#include "platform/sdk/QbDelegates.h"
#include "platform/sdk/SDKEvent.h"

// Passes the store's start-up and purchase results on to static events, which outlive any one
// listener. The shared instance, made on first use, is what the payment facade is given; it holds
// no data of its own, so its methods only choose the event to raise.
class TandrelPaymentDelegate : public qbgame::QbPaymentDelegate {
 public:
  static std::shared_ptr<TandrelPaymentDelegate> Instance() {
    if (!_instance) _instance = std::make_shared<TandrelPaymentDelegate>();
    return _instance;
  }

  static inline SDKEvent::SDKListProductEvent OnInitializeSuccessEvent;
  static inline SDKEvent::SDKErrorEvent OnInitializeErrorEvent;
  static inline SDKEvent::SDKStringStringEvent OnPurchaseSuccessEvent;
  static inline SDKEvent::SDKErrorEvent OnPurchaseErrorEvent;

  // A new event must be added here as well, or its listeners survive the clean-up.
  static void CleanEvent() {
    OnInitializeSuccessEvent.RemoveAllListeners();
    OnInitializeErrorEvent.RemoveAllListeners();
    OnPurchaseSuccessEvent.RemoveAllListeners();
    OnPurchaseErrorEvent.RemoveAllListeners();
  }

  void OnInitializeSuccess(qbgame::QbProductList products) override {
    OnInitializeSuccessEvent.Invoke(std::move(products));
  }
  void OnInitializeError(std::shared_ptr<qbgame::QbError> error) override {
    OnInitializeErrorEvent.Invoke(std::move(error));
  }
  void OnPurchaseSuccess(const std::string& productId, const std::string& throughCargo) override {
    // Product id first, cargo second: both are strings, so the compiler would not notice a swap.
    OnPurchaseSuccessEvent.Invoke(productId, throughCargo);
  }
  void OnPurchaseError(std::shared_ptr<qbgame::QbError> error) override {
    OnPurchaseErrorEvent.Invoke(std::move(error));
  }

 private:
  static inline std::shared_ptr<TandrelPaymentDelegate> _instance;
};
