// Feeds arbitrary bytes to the SDK's callback dispatch, as each of the five
// proxies would hand them over. A text may be refused (the dispatch throws,
// which ends a frame's drain), but nothing may crash, and a delegate is
// called at most once per text.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "engine/Log.h"
#include "platform/sdk/QbAndroidWrappers.h"
#include "platform/sdk/QbSdk.h"
#include "platform/sdk/QbSdkUtils.h"
#include "platform/sdk/QbSdkUtilsAndroid.h"

namespace {

struct Counting : qbgame::QbSdkDelegate, qbgame::QbAccountDelegate, qbgame::QbPaymentDelegate {
  int calls = 0;
  void OnSdkInstallSuccess(const std::string&) override { ++calls; }
  void OnSdkInstallError(std::shared_ptr<qbgame::QbError> e) override { Check(e); }
  void OnLoginSuccess(std::shared_ptr<qbgame::QbSession> s) override {
    if (!s || !s->SessionKey) __builtin_trap();
    ++calls;
  }
  void OnLoginError(std::shared_ptr<qbgame::QbError> e) override { Check(e); }
  void OnLogout() override { ++calls; }
  void OnInitializeSuccess(qbgame::QbProductList products) override {
    if (products) __builtin_trap();
    ++calls;
  }
  void OnInitializeError(std::shared_ptr<qbgame::QbError> e) override { Check(e); }
  void OnPurchaseSuccess(const std::string&, const std::string&) override { ++calls; }
  void OnPurchaseError(std::shared_ptr<qbgame::QbError> e) override { Check(e); }
  void Check(const std::shared_ptr<qbgame::QbError>& e) {
    if (!e) __builtin_trap();
    ++calls;
  }
};

struct CountingUtils : qbgame::QbUtilDelegate {
  int calls = 0;
  void OnRequestPermissionResult(const std::optional<qbgame::QbDictionary>&) override { ++calls; }
  void clipPhotoPathSuccess(const std::string&) override { ++calls; }
  void clipPhotoPathFailed(std::shared_ptr<qbgame::QbError> e) override {
    if (!e) __builtin_trap();
    ++calls;
  }
  void compressedPictureResult(std::shared_ptr<qbgame::QbError>, const std::string&, const std::string&) override {
    ++calls;
  }
  void showPictureCallback(std::shared_ptr<qbgame::QbError>) override { ++calls; }
  void openGalleryCallback(std::shared_ptr<qbgame::QbError>, const std::string&) override { ++calls; }
  void OnQueryDeviceLevelSuccess(const std::string&) override { ++calls; }
  void OnQueryDeviceLevelFail() override { ++calls; }
  void OnFetchCountryCodeResult(const std::string&) override { ++calls; }
};

template <typename F>
void Guarded(F&& dispatch) {
  try {
    dispatch();
  } catch (const std::runtime_error&) {
    // Refused: the drain logs it and goes on next frame.
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Logger::SetStderrEnabled(false);
  engine::Logger::SetFilter(engine::LogType::Exception);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  namespace dispatch = qbgame::Android::CallbackDispatch;
  Counting sdk;
  Guarded([&] { dispatch::Sdk(sdk, text); });
  Counting account;
  Guarded([&] { dispatch::Account(account, text); });
  Counting payment;
  Guarded([&] { dispatch::Payment(payment, text); });
  Guarded([&] { dispatch::Helpshift(text); });
  CountingUtils utils;
  Guarded([&] { dispatch::Utils(utils, text); });
  // Thermal and region results are queued once more: at most one action.
  auto& facade = qbgame::QbSdkUtils::Instance();
  if (facade.PendingCount() > 1) __builtin_trap();
  facade.ExcuitMainThreadCallback();
  if (sdk.calls > 1 || account.calls > 1 || payment.calls > 1 || utils.calls > 1) __builtin_trap();
  // A login success always leaves a session with a key; a failed one none.
  const auto& session = qbgame::QbAccount::Instance().Session;
  if (session && !session->SessionKey) __builtin_trap();
  qbgame::QbAccount::Instance().Session.reset();
  return 0;
}
