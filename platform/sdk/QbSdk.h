// The platform SDK's facades: QbSdk (install, analytics, language; owns the
// persistent object "QBSDKGO" whose QbSdkMono drains the main-thread queue),
// QbAccount (login), QbHelpshift (help desk) and QbPayment (store). Each
// checks its arguments, logs, and forwards to its Android wrapper. Created on
// first use, double-checked under the class's lock; QbSdk touches engine
// objects and so is created on the main thread (the SDK module does so first).
//
// Index: QbSdkMono, QbSdk, QbAccount, QbHelpshift, QbPayment.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "luabind/Delegate.h"
#include "platform/sdk/LockedInstance.h"
#include "platform/sdk/QbDelegates.h"
#include "platform/sdk/QbLanguage.h"
#include "platform/sdk/QbSession.h"

namespace qbgame {

// Once a frame it drains the SDK's main-thread queue.
class QbSdkMono : public engine::Behaviour {
 public:
  void Update() override;
};

class QbSdk {
 public:
  using IDelegate = QbSdkDelegate;
  static QbSdk& Instance() { return Internal::LockedInstance<QbSdk>::Get(); }
  static bool Exists() { return Internal::LockedInstance<QbSdk>::Existing() != nullptr; }
  ~QbSdk();

  // For the scripts; nothing native reads them.
  std::string GameId;
  std::string GameKey;
  std::string OffLineConfig;
  bool Debugable = false;
  engine::Ref<QbSdkMono> QbSdkMB;

  void SetDebug(bool debugable);
  QbSdk& SetDelegate(std::shared_ptr<IDelegate> sdkDelegate);
  std::shared_ptr<IDelegate> Delegate() const { return s_delegate; }
  void InitBugly(const std::string& /*buglyId*/) {}
  void Install();
  void setGameLanguage(QbLanguage language);
  bool IsSdkInstalled();
  void LogUserLogin(const std::string& uid);
  void startGameServer();
  void endGameServer();
  void LogNewUser(const std::string& uid);
  void LogUserLogout();
  void LogUserInfoUpdate(const std::string& serverId, const std::string& userId, const std::string& userName,
                         const std::string& userLevel, const std::string& userVipLevel, bool isPaidUser);
  void SetGameUserData(const GameUserData* userData);
  // Forwarded only when the running platform is Android.
  void LogPayment(const std::string& productId, const std::string& throughCargo, const std::string& purchaseData);
  void TraceData(const std::string& eventName, const std::string& paramJson, int32_t switchDataChannel);
  static void MainThreadEnqueue(std::function<void()> action);

  engine::GameObject* SdkObject() const { return m_object.Get(); }

 private:
  friend class Internal::LockedInstance<QbSdk>;
  QbSdk();
  engine::Ref<engine::GameObject> m_object;
  static inline std::shared_ptr<IDelegate> s_delegate;
  friend void ResetSdkFacades();
};

class QbAccount {
 public:
  using IDelegate = QbAccountDelegate;
  static QbAccount& Instance() { return Internal::LockedInstance<QbAccount>::Get(); }

  // The last successful login's session; null before.
  std::shared_ptr<QbSession> Session;

  QbAccount& SetDelegate(std::shared_ptr<IDelegate> sdkDelegate);
  std::shared_ptr<IDelegate> GetDelegate() const { return s_delegate; }
  void Login();
  void Logout();
  std::shared_ptr<QbSession> GetSession() const { return Session; }

 private:
  friend class Internal::LockedInstance<QbAccount>;
  QbAccount() = default;
  static inline std::shared_ptr<IDelegate> s_delegate;
  friend void ResetSdkFacades();
};

class QbHelpshift {
 public:
  using IDelegate = QbHelpshiftDelegate;
  using OnRequestUnreadMessageCountWithWebViewDelegate = std::function<void(const std::string&, std::shared_ptr<QbError>)>;
  static constexpr const char* TdHelpshiftDefaultTheme = "lm_helpshift_reset_theme";
  static QbHelpshift& Instance() { return Internal::LockedInstance<QbHelpshift>::Get(); }

  // The scripts' unread-count event (Lua functions as handlers, main
  // thread); nothing native raises it.
  cobalt::lua::Multicast<void(const std::string&, std::shared_ptr<QbError>)> OnRequestUnreadWithWebView;

  QbHelpshift& SetDelegate(std::shared_ptr<IDelegate> sdkDelegate);
  void ShowConversation();
  void ShowFAQs();
  void SetCustomTags(const std::string& tagsJson);

 private:
  friend class Internal::LockedInstance<QbHelpshift>;
  QbHelpshift() = default;
};

class QbPayment {
 public:
  using IDelegate = QbPaymentDelegate;
  static QbPayment& Instance() { return Internal::LockedInstance<QbPayment>::Get(); }

  QbPayment& SetDelegate(std::shared_ptr<IDelegate> sdkDelegate);
  void StartHelper(const std::vector<std::string>* productIds);
  void Buy(const std::string& productId, const std::string& throughCargo);
  std::string GetCurrencyInfoCNY(const std::string& currency, const std::string& amount);

 private:
  friend class Internal::LockedInstance<QbPayment>;
  QbPayment() = default;
};

// A fresh process: facades, delegates, wrappers and the queue go.
void ResetSdkFacades();

}  // namespace qbgame
