// The SDK on the headless bridge, with delegates that record what reached
// them and on which thread.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/CoreFixture.h"
#include "engine/javabridge/JavaBridge.h"
#include "platform/sdk/QbSdk.h"
#include "platform/sdk/QbSdkUtils.h"
#include "platform/sdk/headless/HeadlessSdk.h"

namespace sdk_testing {

// Every delegate call as one line, e.g. "OnLoginError 9999".
struct Recorder {
  // The two lists grow together: threads[i] is the thread that made calls[i]. There is no lock, so
  // delegate calls must not overlap.
  std::vector<std::string> calls;
  std::vector<std::thread::id> threads;
  void Add(std::string call) {
    calls.push_back(std::move(call));
    threads.push_back(std::this_thread::get_id());
  }
};

struct SdkDelegate : qbgame::QbSdkDelegate {
  // Only a reference is kept, so the recorder has to outlive the delegate, which the SDK's
  // singletons hold through a shared pointer.
  explicit SdkDelegate(Recorder& r) : rec(r) {}
  void OnSdkInstallSuccess(const std::string& config) override { rec.Add("OnSdkInstallSuccess '" + config + "'"); }
  void OnSdkInstallError(std::shared_ptr<qbgame::QbError> e) override {
    rec.Add("OnSdkInstallError " + std::to_string(e->ErrorCode));
  }
  Recorder& rec;
};

struct AccountDelegate : qbgame::QbAccountDelegate {
  explicit AccountDelegate(Recorder& r) : rec(r) {}
  void OnLoginSuccess(std::shared_ptr<qbgame::QbSession> s) override {
    // Tells three cases apart: a session with an id, one without ("OnLoginSuccess ?") and no
    // session at all ("OnLoginSuccess null").
    rec.Add(s ? "OnLoginSuccess " + s->Tdid.value_or("?") : "OnLoginSuccess null");
  }
  void OnLoginError(std::shared_ptr<qbgame::QbError> e) override {
    rec.Add("OnLoginError " + std::to_string(e->ErrorCode));
  }
  void OnLogout() override { rec.Add("OnLogout"); }
  Recorder& rec;
};

struct PaymentDelegate : qbgame::QbPaymentDelegate {
  explicit PaymentDelegate(Recorder& r) : rec(r) {}
  void OnInitializeSuccess(qbgame::QbProductList products) override {
    // Only the presence of the list is noted, not its products.
    rec.Add(products ? "OnInitializeSuccess list" : "OnInitializeSuccess null");
  }
  void OnInitializeError(std::shared_ptr<qbgame::QbError> e) override {
    rec.Add("OnInitializeError " + std::to_string(e->ErrorCode));
  }
  void OnPurchaseSuccess(const std::string& productId, const std::string& cargo) override {
    rec.Add("OnPurchaseSuccess " + productId + " " + cargo);
  }
  void OnPurchaseError(std::shared_ptr<qbgame::QbError> e) override {
    rec.Add("OnPurchaseError " + std::to_string(e->ErrorCode));
  }
  Recorder& rec;
};

// Overrides nothing, so Helpshift callbacks leave no line in a recorder.
struct HelpshiftDelegate : qbgame::QbHelpshiftDelegate {};

class SdkTest : public testing_support::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    sdk = &qbgame::Headless::HeadlessSdk::Install();
    // Tests count calls from here, so whatever the set-up itself sent to Java is dropped.
    engine::javabridge::JavaBridge::ClearCalls();
  }

  // Lets the worker hand over what it has, then runs one frame.
  void Deliver(int frames = 1) {
    // Without this wait a frame could run before the worker has queued its answer, and a test's
    // result would hang on timing.
    sdk->WaitIdle();
    Step(frames);
  }

  // Java methods called on the class, in order.
  static std::vector<std::string> Methods(std::string_view className) {
    std::vector<std::string> out;
    for (const auto& call : engine::javabridge::JavaBridge::Calls()) {
      // Field reads are recorded in the same list and are left out here, though LastCall does not
      // filter them.
      if (call.className == className && !call.fieldRead) out.push_back(call.method);
    }
    return out;
  }
  static const engine::javabridge::JavaCall* LastCall(std::string_view className, std::string_view method) {
    const engine::javabridge::JavaCall* found = nullptr;
    for (const auto& call : engine::javabridge::JavaBridge::Calls()) {
      // The loop runs on after a match, so the latest call wins; null means there was none. The
      // result points into the bridge's list, so read it before making or clearing calls.
      if (call.className == className && call.method == method) found = &call;
    }
    return found;
  }
  // The log lines holding the text.
  size_t LinesWith(std::string_view text) const {
    size_t n = 0;
    // A line counts once, however often it holds the text.
    for (const auto& e : m_log.Entries()) n += e.message.find(text) != std::string::npos;
    return n;
  }

  // The captured lines, for a failure message.
  std::string AllLines() const {
    std::string out;
    for (const auto& e : m_log.Entries()) out += e.message + "\n";
    return out;
  }

  // Not owned, and null until SetUp has run.
  qbgame::Headless::HeadlessSdk* sdk = nullptr;
  Recorder rec;
};

}  // namespace sdk_testing
