// The platform wrappers' contract: what every platform's wrapper provides to
// the facades. The Android wrappers (QbAndroidWrappers.h) are the only ones;
// they serve every platform here, since the Java bridge behind them is the
// headless one on Linux.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/sdk/QbDelegates.h"
#include "platform/sdk/QbLanguage.h"
#include "platform/sdk/QbSession.h"

namespace qbgame::Abstract {

class BaseAccountWrapper {
 public:
  virtual ~BaseAccountWrapper() = default;
  virtual void SetDelegate(std::shared_ptr<QbAccountDelegate> callback) = 0;
  virtual void Login() = 0;
  virtual void Logout() = 0;
};

class BaseSdkWrapper {
 public:
  virtual ~BaseSdkWrapper() = default;
  virtual void SetDelegate(std::shared_ptr<QbSdkDelegate> callback) = 0;
  virtual void Install() = 0;
  virtual void SetDebug(bool isDebug) = 0;
  virtual void SetGameLanguage(QbLanguage language) = 0;
  virtual bool IsSdkInstalled() = 0;
  virtual void startGameServer() = 0;
  virtual void endGameServer() = 0;
  virtual void traceData(const std::string& nameEvent, const std::string& paramJson, int32_t switchDataChannel) = 0;
  virtual void LogUserLogin(const std::string& uid) = 0;
  virtual void LogNewUser(const std::string& uid) = 0;
  virtual void LogUserLogout() = 0;
  virtual void LogUserInfoUpdate(const std::string& serverId, const std::string& userId, const std::string& userName,
                                 const std::string& userLevel, const std::string& userVipLevel, bool isPaidUser) = 0;
  virtual void SetGameUserData(const GameUserData* userData) = 0;
  virtual void LogPayment(const std::string& productId, const std::string& throughCargo,
                          const std::string& purchaseData) = 0;
};

class BaseHelpshiftWrapper {
 public:
  virtual ~BaseHelpshiftWrapper() = default;
  virtual void SetDelegate(std::shared_ptr<QbHelpshiftDelegate> callback) = 0;
  virtual void ShowConversation() = 0;
  virtual void ShowFAQs() = 0;
  virtual void SetCustomTags(const std::string& tagsJson) = 0;
};

class BasePaymentWrapper {
 public:
  virtual ~BasePaymentWrapper() = default;
  virtual void SetDelegate(std::shared_ptr<QbPaymentDelegate> callback) = 0;
  // Null: no ids.
  virtual void StartHelper(const std::vector<std::string>* productIds) = 0;
  virtual void Buy(const std::string& productId, const std::string& throughCargo) = 0;
  virtual std::string GetCurrencyInfoCNY(const std::string& /*currency*/, const std::string& /*amount*/) { return {}; }
};

}  // namespace qbgame::Abstract
