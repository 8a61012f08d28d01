// The four wrappers over the SDK's Java bridge classes ("QbSdkWrapper",
// "QbAccountWrapper", "QbHelpshiftWrapper", "QbPaymentCNWrapper"). Calls go
// out on the caller's thread (the main thread). Answers come back as one JSON
// text per event through each wrapper's callback proxy, on a platform
// thread: the proxy only logs (masked) and enqueues; parsing and every
// delegate call happen in the main thread's drain, dispatched on the text's
// "callback_function_name" (exact).
//
// Index: kJava* names, CallbackDispatch, QbSdkAndroid, QbAccountAndroid,
// QbHelpshiftAndroid, QbPaymentCNAndroid.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/javabridge/JavaBridge.h"
#include "platform/sdk/BaseWrappers.h"
#include "platform/sdk/LockedInstance.h"

namespace qbgame::Android {

inline constexpr std::string_view kJavaSdkClass = "QbSdkWrapper";
inline constexpr std::string_view kJavaAccountClass = "QbAccountWrapper";
inline constexpr std::string_view kJavaHelpshiftClass = "QbHelpshiftWrapper";
inline constexpr std::string_view kJavaPaymentClass = "QbPaymentCNWrapper";
// The engine's Java player class, whose static "currentActivity" the SDK needs.
inline constexpr std::string_view kJavaPlayerClass = "GamePlayer";
// The bridge's callback interface and its one method.
inline constexpr std::string_view kJavaCallbackInterface = "QbCommonCallback";
inline constexpr std::string_view kJavaCallbackMethod = "onCommonResult";

// The two halves of a callback proxy. Public for the tests and fuzzing.
namespace CallbackDispatch {
// Platform thread: one masked log line, then the dispatch is queued.
void Enter(std::string_view classWord, std::string result, std::function<void(const std::string&)> dispatch);
// Main thread. A text that is no JSON object, lacks its name or an entry
// its row reads throws (ending the drain); an unknown name does nothing.
void Sdk(QbSdkDelegate& listener, const std::string& text);
void Account(QbAccountDelegate& listener, const std::string& text);
void Helpshift(const std::string& text);
void Payment(QbPaymentDelegate& listener, const std::string& text);
}  // namespace CallbackDispatch

class QbSdkAndroid : public Abstract::BaseSdkWrapper {
 public:
  static QbSdkAndroid& Instance() { return Internal::LockedInstance<QbSdkAndroid>::Get(); }

  void SetDelegate(std::shared_ptr<QbSdkDelegate> callback) override;
  void Install() override;
  void SetDebug(bool isDebug) override;
  void SetGameLanguage(QbLanguage language) override;
  bool IsSdkInstalled() override;
  void startGameServer() override;
  void endGameServer() override;
  void traceData(const std::string& nameEvent, const std::string& paramJson, int32_t switchDataChannel) override;
  void LogUserLogin(const std::string& uid) override;
  void LogNewUser(const std::string& uid) override;
  void LogUserLogout() override;
  void LogUserInfoUpdate(const std::string& serverId, const std::string& userId, const std::string& userName,
                         const std::string& userLevel, const std::string& userVipLevel, bool isPaidUser) override;
  void SetGameUserData(const GameUserData* userData) override;
  void LogPayment(const std::string& productId, const std::string& throughCargo,
                  const std::string& purchaseData) override;

  // A Java failure is logged and swallowed; no class: logged, no call.
  void CallSdkWrapperStatic(std::string_view methodName, std::vector<engine::javabridge::JavaValue> args);

 private:
  friend class Internal::LockedInstance<QbSdkAndroid>;
  QbSdkAndroid();
  std::optional<engine::javabridge::AndroidJavaClass> m_sdkWrapper;
  std::optional<engine::javabridge::AndroidJavaClass> m_player;
  engine::javabridge::JavaValue m_currentActivity;
  std::shared_ptr<engine::javabridge::JavaProxy> m_listenerAdapter;
};

class QbAccountAndroid : public Abstract::BaseAccountWrapper {
 public:
  static QbAccountAndroid& Instance() { return Internal::LockedInstance<QbAccountAndroid>::Get(); }
  void SetDelegate(std::shared_ptr<QbAccountDelegate> callback) override;
  void Login() override;
  void Logout() override;

 private:
  friend class Internal::LockedInstance<QbAccountAndroid>;
  QbAccountAndroid();
  std::optional<engine::javabridge::AndroidJavaClass> m_accountWrapper;
  std::shared_ptr<engine::javabridge::JavaProxy> m_listenerAdapter;
};

class QbHelpshiftAndroid : public Abstract::BaseHelpshiftWrapper {
 public:
  static QbHelpshiftAndroid& Instance() { return Internal::LockedInstance<QbHelpshiftAndroid>::Get(); }
  void SetDelegate(std::shared_ptr<QbHelpshiftDelegate> callback) override;
  void ShowConversation() override;
  void ShowFAQs() override;
  void SetCustomTags(const std::string& tagsJson) override;

 private:
  friend class Internal::LockedInstance<QbHelpshiftAndroid>;
  QbHelpshiftAndroid();
  std::optional<engine::javabridge::AndroidJavaClass> m_helpshiftWrapper;
  std::shared_ptr<engine::javabridge::JavaProxy> m_listenerAdapter;
};

class QbPaymentCNAndroid : public Abstract::BasePaymentWrapper {
 public:
  static QbPaymentCNAndroid& Instance() { return Internal::LockedInstance<QbPaymentCNAndroid>::Get(); }
  void SetDelegate(std::shared_ptr<QbPaymentDelegate> callback) override;
  void StartHelper(const std::vector<std::string>* productIds) override;
  void Buy(const std::string& productId, const std::string& throughCargo) override;
  std::string GetCurrencyInfoCNY(const std::string& currency, const std::string& amount) override;

 private:
  friend class Internal::LockedInstance<QbPaymentCNAndroid>;
  QbPaymentCNAndroid();
  std::optional<engine::javabridge::AndroidJavaClass> m_paymentCNWrapper;
  std::shared_ptr<engine::javabridge::JavaProxy> m_listenerAdapter;
};

// A fresh process: the wrappers go, with their handles and proxies.
void ResetWrappers();

}  // namespace qbgame::Android
