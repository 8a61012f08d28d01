#include "platform/sdk/headless/HeadlessSdk.h"

#include <set>

#include <nlohmann/json.hpp>

#include "platform/sdk/QbAndroidWrappers.h"

namespace qbgame::Headless {

using engine::javabridge::JavaBridge;
using engine::javabridge::JavaException;
using engine::javabridge::JavaNull;
using engine::javabridge::JavaObject;
using engine::javabridge::JavaProxy;
using engine::javabridge::JavaValue;

namespace {

std::unique_ptr<HeadlessSdk>& Slot() {
  static std::unique_ptr<HeadlessSdk> sdk;
  return sdk;
}

// One bridge class: its calls go to the current headless SDK.
class BridgeClass : public engine::javabridge::HeadlessJavaClass {
 public:
  explicit BridgeClass(std::string name) : m_name(std::move(name)) {}
  JavaValue CallStatic(std::string_view method, const std::vector<JavaValue>& args) override {
    HeadlessSdk* sdk = HeadlessSdk::Current();
    if (!sdk) throw JavaException("java.lang.IllegalStateException: no SDK");
    return sdk->Call(m_name, method, args);
  }

 private:
  std::string m_name;
};

class PlayerClass : public engine::javabridge::HeadlessJavaClass {
 public:
  JavaValue CallStatic(std::string_view method, const std::vector<JavaValue>&) override {
    throw JavaException("java.lang.NoSuchMethodError: " + std::string(method));
  }
  JavaValue GetStaticField(std::string_view field) override {
    if (field == "currentActivity") return std::make_shared<const JavaObject>(JavaObject{"HeadlessActivity"});
    return {};
  }
};

const std::string* StringArg(const std::vector<JavaValue>& args, size_t i) {
  return i < args.size() ? std::get_if<std::string>(&args[i]) : nullptr;
}

std::string Callback(const char* name) { return nlohmann::json{{"callback_function_name", name}}.dump(); }

std::string Callback(const char* name, const char* key, const std::string& value) {
  return nlohmann::json{{"callback_function_name", name}, {key, value}}.dump();
}

const std::set<std::string, std::less<>> kSdkVoidMethods = {
    "setDebug",      "setGameLanguage", "startGameServer",   "endGameServer",   "logUserLogin", "logNewUser",
    "logUserLogout", "logUserInfoUpdate", "setGameUserData", "logPayment",      "traceData"};

}  // namespace

HeadlessSdk& HeadlessSdk::Install(HeadlessSdkScript script) {
  Uninstall();
  Slot().reset(new HeadlessSdk());
  Slot()->m_script = std::move(script);
  for (std::string_view name : {Android::kJavaSdkClass, Android::kJavaAccountClass, Android::kJavaHelpshiftClass,
                                Android::kJavaPaymentClass}) {
    JavaBridge::Register(std::string(name), std::make_shared<BridgeClass>(std::string(name)));
  }
  JavaBridge::Register(std::string(Android::kJavaPlayerClass), std::make_shared<PlayerClass>());
  return *Slot();
}

void HeadlessSdk::Uninstall() {
  if (!Slot()) return;
  for (std::string_view name : {Android::kJavaSdkClass, Android::kJavaAccountClass, Android::kJavaHelpshiftClass,
                                Android::kJavaPaymentClass, Android::kJavaPlayerClass}) {
    JavaBridge::Register(std::string(name), nullptr);
  }
  Slot()->Stop();
  Slot().reset();
}

HeadlessSdk* HeadlessSdk::Current() { return Slot().get(); }

HeadlessSdk::~HeadlessSdk() { Stop(); }

void HeadlessSdk::Stop() {
  {
    std::lock_guard lock(m_mutex);
    m_stop = true;
    m_answers.clear();
  }
  m_wake.notify_all();
  if (m_worker.joinable()) m_worker.join();
  m_idle.notify_all();
}

void HeadlessSdk::FailMethod(std::string_view className, std::string_view method, std::string message) {
  std::lock_guard lock(m_mutex);
  m_failures[std::string(className) + "." + std::string(method)] = std::move(message);
}

void HeadlessSdk::Push(std::string_view className, std::string text) { Send(className, std::move(text)); }

bool HeadlessSdk::Installed() const {
  std::lock_guard lock(m_mutex);
  return m_installed;
}

void HeadlessSdk::WaitIdle() {
  std::unique_lock lock(m_mutex);
  m_idle.wait(lock, [this] { return m_stop || (m_answers.empty() && !m_delivering); });
}

void HeadlessSdk::Send(std::string_view className, std::string text) {
  std::lock_guard lock(m_mutex);
  auto it = m_proxies.find(className);
  // Java drops what no listener is registered for.
  if (it == m_proxies.end() || !it->second || m_stop) return;
  m_answers.push_back({std::chrono::steady_clock::now() + m_script.delay, it->second, std::move(text)});
  if (!m_worker.joinable()) m_worker = std::thread([this] { Run(); });
  m_wake.notify_all();
}

void HeadlessSdk::Run() {
  std::unique_lock lock(m_mutex);
  for (;;) {
    m_wake.wait(lock, [this] { return m_stop || !m_answers.empty(); });
    if (m_stop) return;
    const auto due = m_answers.front().due;
    if (std::chrono::steady_clock::now() < due) {
      m_wake.wait_until(lock, due, [this] { return m_stop; });
      continue;
    }
    Answer answer = std::move(m_answers.front());
    m_answers.pop_front();
    m_delivering = true;
    lock.unlock();
    answer.proxy->Invoke(Android::kJavaCallbackMethod, {answer.text});
    lock.lock();
    m_delivering = false;
    if (m_answers.empty()) m_idle.notify_all();
  }
}

JavaValue HeadlessSdk::Call(std::string_view className, std::string_view method, const std::vector<JavaValue>& args) {
  {
    std::lock_guard lock(m_mutex);
    auto failure = m_failures.find(std::string(className) + "." + std::string(method));
    if (failure != m_failures.end()) throw JavaException(failure->second);
  }
  if (method == "setDelegate") {
    std::shared_ptr<JavaProxy> proxy;
    if (!args.empty()) {
      if (auto* p = std::get_if<std::shared_ptr<JavaProxy>>(&args[0])) proxy = *p;
    }
    std::lock_guard lock(m_mutex);
    m_proxies[std::string(className)] = std::move(proxy);
    return {};
  }
  if (className == Android::kJavaSdkClass) {
    if (method == "install") {
      if (m_script.installError) {
        Send(className, Callback("OnSdkInstallError", "error", *m_script.installError));
      } else {
        {
          std::lock_guard lock(m_mutex);
          m_installed = true;
        }
        Send(className, Callback("OnSdkInstallSuccess"));
      }
      return {};
    }
    if (method == "isSdkInstalled") return Installed();
    if (kSdkVoidMethods.contains(method)) return {};
  } else if (className == Android::kJavaAccountClass) {
    if (method == "login") {
      if (m_script.loginError) {
        Send(className, Callback("OnLoginError", "error", *m_script.loginError));
      } else {
        const std::string session =
            nlohmann::json{{"tdid", m_script.tdid}, {"session_key", m_script.sessionKey}}.dump();
        Send(className, Callback("OnLoginSuccess", "session", session));
      }
      return {};
    }
    if (method == "logout") {
      Send(className, Callback("OnLogout"));
      return {};
    }
  } else if (className == Android::kJavaHelpshiftClass) {
    if (method == "showConversation" || method == "showFAQs" || method == "setCustomTags") return {};
  } else if (className == Android::kJavaPaymentClass) {
    if (method == "startHelper") {
      if (m_script.storeInitError) {
        Send(className, Callback("OnPaymentInitializeError", "error", *m_script.storeInitError));
      } else {
        Send(className, Callback("OnPaymentInitializeSuccess"));
      }
      return {};
    }
    if (method == "buy") {
      if (m_script.purchaseError) {
        Send(className, Callback("OnPaymentPurchaseError", "error", *m_script.purchaseError));
      } else {
        const std::string* product = StringArg(args, 0);
        const std::string* cargo = StringArg(args, 1);
        nlohmann::json text = {{"callback_function_name", "OnPaymentPurchaseSuccess"},
                               {"product_id", product ? *product : std::string()},
                               {"through_cargo", cargo ? *cargo : std::string()}};
        Send(className, text.dump());
      }
      return {};
    }
    if (method == "getCurrencyInfoCNY") return m_script.currencyInfo;
  }
  throw JavaException("java.lang.NoSuchMethodError: " + std::string(className) + "." + std::string(method));
}

}  // namespace qbgame::Headless
