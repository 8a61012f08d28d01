#include "platform/sdk/QbSdk.h"

#include <nlohmann/json.hpp>

#include "engine/Application.h"
#include "engine/Scene.h"
#include "platform/sdk/QbAndroidWrappers.h"
#include "platform/sdk/QbRequestUtil.h"
#include "platform/sdk/QbSdkUtils.h"
#include "platform/sdk/QbStorageUtils.h"

namespace qbgame {
namespace {

void Broadcast(const char* action) {
  nlohmann::json message = {{"lmid_acion", action}};
  QbSdkUtils::Instance().SendBroadCastAction(message.dump());
}

}  // namespace

void QbSdkMono::Update() { QbSdkUtils::Instance().ExcuitMainThreadCallback(); }

// ---- QbSdk

QbSdk::QbSdk() {
  engine::GameObject* object = engine::GameObject::Create("QBSDKGO");
  engine::SceneManager::DontDestroyOnLoad(object);
  object->AddComponent<Internal::QbRequestUtil>();
  QbSdkMB = object->AddComponent<QbSdkMono>();
  m_object = object;
}

QbSdk::~QbSdk() = default;

void QbSdk::SetDebug(bool debugable) {
  Debugable = debugable;
  QbSdkUtils::Instance().setDebugEnable(Debugable);
  Android::QbSdkAndroid::Instance().SetDebug(debugable);
}

QbSdk& QbSdk::SetDelegate(std::shared_ptr<IDelegate> sdkDelegate) {
  if (!sdkDelegate) {
    LogE("`sdkDelegate` must not be null.");
    return Instance();
  }
  s_delegate = sdkDelegate;
  Broadcast("lmid_install");
  Android::QbSdkAndroid::Instance().SetDelegate(std::move(sdkDelegate));
  return Instance();
}

void QbSdk::Install() {
  if (!s_delegate) {
    LogE(" Delegate not set, please call QbSdk.SetDelegate() first.");
    return;
  }
  Android::QbSdkAndroid::Instance().Install();
}

void QbSdk::setGameLanguage(QbLanguage language) {
  const std::string code = QbSdkUtils::GetLanguageCode(language);
  Internal::QbStorageUtils::Save(Internal::QbStorageUtils::QB_LANGUAGE, code);
  Broadcast("lmsdk_language_modify");
  Android::QbSdkAndroid::Instance().SetGameLanguage(language);
}

bool QbSdk::IsSdkInstalled() {
  if (!s_delegate) return false;
  return Android::QbSdkAndroid::Instance().IsSdkInstalled();
}

void QbSdk::LogUserLogin(const std::string& uid) {
  if (uid.empty()) {
    LogE("LogUserLogin uid is null");
    return;
  }
  Android::QbSdkAndroid::Instance().LogUserLogin(uid);
}

void QbSdk::startGameServer() { Android::QbSdkAndroid::Instance().startGameServer(); }
void QbSdk::endGameServer() { Android::QbSdkAndroid::Instance().endGameServer(); }

void QbSdk::LogNewUser(const std::string& uid) {
  if (uid.empty()) {
    LogE("LogNewUser uid is null");
    return;
  }
  Android::QbSdkAndroid::Instance().LogNewUser(uid);
}

void QbSdk::LogUserLogout() { Android::QbSdkAndroid::Instance().LogUserLogout(); }

void QbSdk::LogUserInfoUpdate(const std::string& serverId, const std::string& userId, const std::string& userName,
                              const std::string& userLevel, const std::string& userVipLevel, bool isPaidUser) {
  Android::QbSdkAndroid::Instance().LogUserInfoUpdate(serverId, userId, userName, userLevel, userVipLevel,
                                                      isPaidUser);
}

void QbSdk::SetGameUserData(const GameUserData* userData) {
  Android::QbSdkAndroid::Instance().SetGameUserData(userData);
}

void QbSdk::LogPayment(const std::string& productId, const std::string& throughCargo,
                       const std::string& purchaseData) {
  if (engine::Application::Platform() != engine::RuntimePlatform::Android) return;
  Android::QbSdkAndroid::Instance().LogPayment(productId, throughCargo, purchaseData);
}

void QbSdk::TraceData(const std::string& eventName, const std::string& paramJson, int32_t switchDataChannel) {
  if (eventName.empty()) {
    LogE("TraceData eventName is null");
    return;
  }
  Android::QbSdkAndroid::Instance().traceData(eventName, paramJson, switchDataChannel);
}

void QbSdk::MainThreadEnqueue(std::function<void()> action) {
  QbSdkUtils::Instance().MainThreadEnqueue(std::move(action));
}

// ---- QbAccount

QbAccount& QbAccount::SetDelegate(std::shared_ptr<IDelegate> sdkDelegate) {
  if (!sdkDelegate) {
    LogE(" `sdkDelegate` must not be null.");
    return *this;
  }
  s_delegate = sdkDelegate;
  Android::QbAccountAndroid::Instance().SetDelegate(std::move(sdkDelegate));
  return *this;
}

void QbAccount::Login() {
  LogE(" QbAccount Login.");
  Android::QbAccountAndroid::Instance().Login();
}

void QbAccount::Logout() { Android::QbAccountAndroid::Instance().Logout(); }

// ---- QbHelpshift

QbHelpshift& QbHelpshift::SetDelegate(std::shared_ptr<IDelegate> sdkDelegate) {
  if (!sdkDelegate) {
    LogE("sdkDelegate must not be null.");
    return *this;
  }
  Android::QbHelpshiftAndroid::Instance().SetDelegate(std::move(sdkDelegate));
  return *this;
}

void QbHelpshift::ShowConversation() { Android::QbHelpshiftAndroid::Instance().ShowConversation(); }
void QbHelpshift::ShowFAQs() { Android::QbHelpshiftAndroid::Instance().ShowFAQs(); }

void QbHelpshift::SetCustomTags(const std::string& tagsJson) {
  if (tagsJson.empty()) {
    LogE("SetCustomTags tagsJson is null");
    return;
  }
  Android::QbHelpshiftAndroid::Instance().SetCustomTags(tagsJson);
}

// ---- QbPayment

QbPayment& QbPayment::SetDelegate(std::shared_ptr<IDelegate> sdkDelegate) {
  if (!sdkDelegate) {
    LogE(" `sdkDelegate` must not be null.");
    return Instance();
  }
  Android::QbPaymentCNAndroid::Instance().SetDelegate(std::move(sdkDelegate));
  return Instance();
}

void QbPayment::StartHelper(const std::vector<std::string>* productIds) {
  LogD(" Trying to start payment helper.");
  Android::QbPaymentCNAndroid::Instance().StartHelper(productIds);
}

void QbPayment::Buy(const std::string& productId, const std::string& throughCargo) {
  if (productId.empty()) {
    LogW(" `productId` must not be empty.");
    return;
  }
  if (throughCargo.empty()) LogW(" `throughCargo` is empty, is this really what you want?");
  Android::QbPaymentCNAndroid::Instance().Buy(productId, throughCargo);
}

std::string QbPayment::GetCurrencyInfoCNY(const std::string& currency, const std::string& amount) {
  return Android::QbPaymentCNAndroid::Instance().GetCurrencyInfoCNY(currency, amount);
}

// ---- process reset

void ResetSdkFacades() {
  Internal::LockedInstance<QbSdk>::Reset();
  Internal::LockedInstance<QbAccount>::Reset();
  Internal::LockedInstance<QbHelpshift>::Reset();
  Internal::LockedInstance<QbPayment>::Reset();
  QbSdk::s_delegate.reset();
  QbAccount::s_delegate.reset();
  Android::ResetWrappers();
  Internal::QbRequestUtil::ResetForProcess();
  QbSdkUtils::ResetForProcess();
}

}  // namespace qbgame
