// SDKModule: installs the platform SDK at start-up and stays not ready until
// the SDK reports a successful install, so that no module's StartGame runs
// before it. It is registered first. An install error is retried after a
// pause (1 s, doubling to at most 30 s) through the timer module, with one
// warning naming the error code; the launch keeps waiting meanwhile. The
// country code the SDK reports goes to GameConfig::CountryCode and the
// preference "__KEY_COUNTRY_CODE__". Main thread.
#pragma once

#include <memory>
#include <string>

#include "core/ModuleBase.h"
#include "platform/sdk/QbError.h"

namespace Lumora::GameFramework {

class ViewBase;

class SDKModule : public Lumora::GameFramework::ModuleBase<SDKModule> {
  COBALT_MODULE_NAME("Lumora.GameFramework.SDKModule")
 public:
  static constexpr const char* kCountryCodeKey = "__KEY_COUNTRY_CODE__";

  // The maintenance-notice view's trace point; the start-up layer, which
  // owns that view, fills it in.
  static inline void (*reportMaintainNoticeTrace)(ViewBase& view) = nullptr;

  // The pause before the next install after this many errors in a row.
  static float RetryPause(int failures);

  void Init() override;
  // Also drops a pending install retry.
  void UnInit() override;
  void StartGame() override;

 private:
  void OnSdkInstallSuccess(const std::string& config);
  void OnSDkInstallError(std::shared_ptr<qbgame::QbError> error);
  void OnFetchCountryCodeResult(const std::string& code);
  void RetryInstall();
  void StopRetry();

  int m_failures = 0;
};

}  // namespace Lumora::GameFramework
