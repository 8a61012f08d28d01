/*
 * Runs the SDK install as a loop of events: Init adds the listeners, hands over the delegates and
 * starts the install, and the outcome comes back through TandrelSdkDelegate's static events.
 * Success clears the failure count and sets m_bInit; an error counts up and schedules
 * RetryInstall, whose outcome returns by the same path. UnInit takes the listeners and any pending
 * retry away again.
 */
#include "platform/sdk/SDKModule.h"

#include <fmt/format.h>

#include <algorithm>

#include "core/GameConfig.h"
#include "core/TimerModule.h"
#include "core/ViewDefine.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "platform/sdk/LmUtilsDelegate.h"
#include "platform/sdk/QbSdk.h"
#include "platform/sdk/QbSdkUtils.h"
#include "platform/sdk/SDKHelper.h"
#include "platform/sdk/SDKTraceDataHelper.h"
#include "platform/sdk/TandrelAccountDelegate.h"
#include "platform/sdk/TandrelHelpshiftDelegate.h"
#include "platform/sdk/TandrelPaymentDelegate.h"
#include "platform/sdk/TandrelSdkDelegate.h"
#include "ui/UIModule.h"

namespace Lumora::GameFramework {

// One failure gives 1 s, then 2, 4, 8 and 16; the sixth reaches 32 in the loop and is cut to 30.
// The loop stops once the pause passes 30, so a large count costs no more. Zero also gives 1 s.
float SDKModule::RetryPause(int failures) {
  float pause = 1.0f;
  for (int i = 1; i < failures && pause < 30.0f; ++i) pause *= 2.0f;
  return std::min(pause, 30.0f);
}

void SDKModule::Init() {
  // The lambdas hold this, so they must be gone before the module is; UnInit drops them through
  // CleanEvent.
  TandrelSdkDelegate::OnSdkInstallSuccessEvent.AddListener([this](const std::string& c) { OnSdkInstallSuccess(c); });
  TandrelSdkDelegate::OnSdkInstallErrorEvent.AddListener(
      [this](std::shared_ptr<qbgame::QbError> e) { OnSDkInstallError(std::move(e)); });
  LmUtilsDelegate::OnFetchCountryCodeResultEvent.AddListener(
      [this](const std::string& code) { OnFetchCountryCodeResult(code); });

  qbgame::QbSdk& sdk = qbgame::QbSdk::Instance();
  if (sdk.IsSdkInstalled()) {
    m_bInit = true;
    return;
  }
  // The delegates go in before Install, since results reach the static events only through them.
  // The country code comes by way of the utilities delegate, not the SDK one.
  sdk.SetDelegate(TandrelSdkDelegate::Instance());
  qbgame::QbAccount::Instance().SetDelegate(TandrelAccountDelegate::Instance());
  qbgame::QbHelpshift::Instance().SetDelegate(TandrelHelpshiftDelegate::Instance());
  qbgame::QbPayment::Instance().SetDelegate(TandrelPaymentDelegate::Instance());
  qbgame::QbSdkUtils::Instance().SetUtilDelegate(LmUtilsDelegate::Instance());
  m_failures = 0;
  sdk.Install();
}

void SDKModule::UnInit() {
  m_bInit = false;
  StopRetry();
  // This empties the whole lists, including listeners that others added.
  TandrelSdkDelegate::CleanEvent();
  TandrelAccountDelegate::CleanEvent();
  TandrelHelpshiftDelegate::CleanEvent();
  TandrelPaymentDelegate::CleanEvent();
  LmUtilsDelegate::CleanEvent();
}

void SDKModule::StartGame() {
  const qbgame::QbLanguage language = SDKHelper::GetSDKLanguageEnum(GameConfig::Language);
  qbgame::QbSdk::Instance().setGameLanguage(language);
  engine::Debug::LogFormat("SDKModule: SDK language set to {} for game language '{}'",
                           qbgame::QbSdkUtils::GetLanguageCode(language), GameConfig::Language);
}

void SDKModule::OnSdkInstallSuccess(const std::string& /*config*/) {
  // Drops a retry still waiting, so an installed SDK is not installed again.
  StopRetry();
  m_failures = 0;
  engine::Debug::Log("SDKModule: SDK installed");
  SDKTraceDataHelper::TraceData_FirstGameStart();
  SDKTraceDataHelper::TraceData_SDKInstallSuccess();
  if (UIModule* ui = UIModule::Instance()) {
    if (ViewBase* view = ui->GetOrCreateView(ViewID::MAINTAINNOTICE, false); view && reportMaintainNoticeTrace) {
      reportMaintainNoticeTrace(*view);
    }
  }
  m_bInit = true;
}

void SDKModule::OnSDkInstallError(std::shared_ptr<qbgame::QbError> error) {
  ++m_failures;
  const float pause = RetryPause(m_failures);
  engine::Debug::LogWarning(fmt::format("SDK install failed (error {}); installing again in {} s",
                                        error ? error->ErrorCode : 0, pause));
  TimerModule* timer = TimerModule::Instance();
  // With no timer module there is nothing to wait on, so the next install starts at once.
  if (!timer) {
    qbgame::QbSdk::Instance().Install();
    return;
  }
  timer->AddClock(TimerModule::TimerHandler::Of(this, &SDKModule::RetryInstall), pause, 1);
}

void SDKModule::RetryInstall() { qbgame::QbSdk::Instance().Install(); }

void SDKModule::StopRetry() {
  if (TimerModule* timer = TimerModule::Instance()) timer->Remove(TimerModule::TimerHandler::Of(this, &SDKModule::RetryInstall));
}

void SDKModule::OnFetchCountryCodeResult(const std::string& code) {
  GameConfig::CountryCode = code;
  engine::PlayerPrefs::SetString(kCountryCodeKey, code);
}

}  // namespace Lumora::GameFramework
