// The listener interfaces through which the SDK's results reach the game,
// always on the main thread. The game registers them once (shared: the
// callback proxies keep the one they were made with).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/sdk/QbError.h"
#include "platform/sdk/QbSession.h"

namespace qbgame {

struct QbSdkDelegate {
  virtual ~QbSdkDelegate() = default;
  virtual void OnSdkInstallSuccess(const std::string& config) = 0;
  virtual void OnSdkInstallError(std::shared_ptr<QbError> error) = 0;
};

struct QbAccountDelegate {
  virtual ~QbAccountDelegate() = default;
  virtual void OnLoginSuccess(std::shared_ptr<QbSession> session) = 0;
  virtual void OnLoginError(std::shared_ptr<QbError> error) = 0;
  virtual void OnLogout() = 0;
};

// The help desk reports nothing through its delegate.
struct QbHelpshiftDelegate {
  virtual ~QbHelpshiftDelegate() = default;
};

using QbProductList = std::shared_ptr<std::vector<std::shared_ptr<QbProduct>>>;

struct QbPaymentDelegate {
  virtual ~QbPaymentDelegate() = default;
  virtual void OnInitializeSuccess(QbProductList products) = 0;
  virtual void OnInitializeError(std::shared_ptr<QbError> error) = 0;
  virtual void OnPurchaseSuccess(const std::string& productId, const std::string& throughCargo) = 0;
  virtual void OnPurchaseError(std::shared_ptr<QbError> error) = 0;
};

}  // namespace qbgame
