/*
 * Plays the Java side of the SDK from a script, so the C++ wrappers can run without a device.
 * Bridge classes registered by Install forward each static call to the current HeadlessSdk, which
 * returns a value directly or queues a callback text. One worker thread delivers the queued texts,
 * after the script's delay, to the proxy registered through setDelegate. m_mutex guards the queue,
 * the proxies, the failures and the state flags, and is never held while a proxy runs.
 */
#include "platform/sdk/headless/HeadlessSdk.h"

#include <set>

#include <nlohmann/json.hpp>

#include "engine/Application.h"
#include "engine/DevicePlatform.h"
#include "engine/SystemInfo.h"
#include "platform/sdk/QbAndroidWrappers.h"
#include "platform/sdk/QbSdkUtilsAndroid.h"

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
    // Looked up on each call instead of kept, so a bridge class still held after Uninstall throws
    // here and does not reach a destroyed SDK.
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
    // The activity is only a named object to pass around; other fields give an empty value.
    if (field == "currentActivity") return std::make_shared<const JavaObject>(JavaObject{"HeadlessActivity"});
    return {};
  }
};

// Null when the argument is absent or is not a string. The pointer leads into args and must not
// outlive it.
const std::string* StringArg(const std::vector<JavaValue>& args, size_t i) {
  return i < args.size() ? std::get_if<std::string>(&args[i]) : nullptr;
}

std::string Callback(const char* name) { return nlohmann::json{{"callback_function_name", name}}.dump(); }

// The value is stored as a JSON string. When it is itself JSON text, it ends up escaped inside the
// outer text, and the receiver has to parse twice.
std::string Callback(const char* name, const char* key, const std::string& value) {
  return nlohmann::json{{"callback_function_name", name}, {key, value}}.dump();
}

// Methods accepted and ignored. A name that is neither here nor handled in Call throws
// NoSuchMethodError.
const std::set<std::string, std::less<>> kSdkVoidMethods = {
    "setDebug",      "setGameLanguage", "startGameServer",   "endGameServer",   "logUserLogin", "logNewUser",
    "logUserLogout", "logUserInfoUpdate", "setGameUserData", "logPayment",      "traceData"};

}  // namespace

HeadlessSdk& HeadlessSdk::Install(HeadlessSdkScript script) {
  // Any earlier SDK is stopped first, so there is never more than one. The script is set before
  // the classes are registered, so a call coming through them finds it ready. The returned
  // reference lasts until the next Install or Uninstall.
  Uninstall();
  Slot().reset(new HeadlessSdk());
  Slot()->m_script = std::move(script);
  for (std::string_view name : {Android::kJavaSdkClass, Android::kJavaAccountClass, Android::kJavaHelpshiftClass,
                                Android::kJavaPaymentClass, Android::kJavaUtilsClass}) {
    JavaBridge::Register(std::string(name), std::make_shared<BridgeClass>(std::string(name)));
  }
  JavaBridge::Register(std::string(Android::kJavaPlayerClass), std::make_shared<PlayerClass>());
  return *Slot();
}

void HeadlessSdk::Uninstall() {
  if (!Slot()) return;
  for (std::string_view name : {Android::kJavaSdkClass, Android::kJavaAccountClass, Android::kJavaHelpshiftClass,
                                Android::kJavaPaymentClass, Android::kJavaUtilsClass, Android::kJavaPlayerClass}) {
    JavaBridge::Register(std::string(name), nullptr);
  }
  // Stop runs while the slot is still filled, so a delivery in progress that calls back still
  // finds Current(). Leaving it to the destructor would be too late, as reset() empties the slot
  // first. Do not call this from inside a delivery: the worker would have to join itself.
  Slot()->Stop();
  Slot().reset();
}

HeadlessSdk* HeadlessSdk::Current() { return Slot().get(); }

HeadlessSdk::~HeadlessSdk() { Stop(); }

void HeadlessSdk::Stop() {
  {
    std::lock_guard lock(m_mutex);
    // Answers still queued are dropped; one already being delivered is finished, because the join
    // waits for it. Once m_stop is set, Send starts no new worker.
    m_stop = true;
    m_answers.clear();
  }
  m_wake.notify_all();
  // The lock is released by now, as the worker needs it to leave Run. On a second call the thread
  // is no longer joinable, so Stop can be repeated.
  if (m_worker.joinable()) m_worker.join();
  m_idle.notify_all();
}

void HeadlessSdk::FailMethod(std::string_view className, std::string_view method, std::string message) {
  std::lock_guard lock(m_mutex);
  // The key is class and method joined by a dot, as Call builds it. A second message for the same
  // method replaces the first.
  m_failures[std::string(className) + "." + std::string(method)] = std::move(message);
}

void HeadlessSdk::Push(std::string_view className, std::string text) { Send(className, std::move(text)); }

bool HeadlessSdk::Installed() const {
  std::lock_guard lock(m_mutex);
  return m_installed;
}

void HeadlessSdk::WaitIdle() {
  std::unique_lock lock(m_mutex);
  // An empty queue is not enough: the last answer leaves the queue before it is delivered, and
  // m_delivering covers that gap. A stopped SDK also ends the wait.
  m_idle.wait(lock, [this] { return m_stop || (m_answers.empty() && !m_delivering); });
}

void HeadlessSdk::Send(std::string_view className, std::string text) {
  std::lock_guard lock(m_mutex);
  auto it = m_proxies.find(className);
  // Java drops what no listener is registered for.
  if (it == m_proxies.end() || !it->second || m_stop) return;
  // The proxy is taken now, so a later setDelegate does not redirect an answer already queued. The
  // time is read under the lock and the delay is the same for all, so the queue stays in order of
  // due time.
  m_answers.push_back({std::chrono::steady_clock::now() + m_script.delay, it->second, std::move(text)});
  // The worker starts with the first answer that has a listener.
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
      // Only a stop needs to cut this wait short: later answers are due no earlier than the front
      // one. The loop then checks the time again.
      m_wake.wait_until(lock, due, [this] { return m_stop; });
      continue;
    }
    Answer answer = std::move(m_answers.front());
    m_answers.pop_front();
    m_delivering = true;
    // The listener may call back into the SDK, and Call and Send take this same mutex, so holding
    // it here would deadlock.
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
    // Scripted failures come before everything else, so even setDelegate can be made to fail. The
    // lock ends with this block because Send, used further down, takes it again.
    auto failure = m_failures.find(std::string(className) + "." + std::string(method));
    if (failure != m_failures.end()) throw JavaException(failure->second);
  }
  if (method == "setDelegate") {
    // A missing argument, or one that is not a proxy, stores null, and Send then drops the answers
    // for that class.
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
          // Set before the callback is queued, so isSdkInstalled already answers true when the
          // success arrives. The block ends before Send, which needs the mutex.
          m_installed = true;
        }
        Send(className, Callback("OnSdkInstallSuccess"));
        if (m_script.countryCode) {
          // This goes to the utilities class's listener, so it is lost unless that delegate was
          // set before the install. SDKModule::Init sets it in time.
          Send(Android::kJavaUtilsClass, Callback("onFetchCountryCodeResult", "countryCode", *m_script.countryCode));
        }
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
        // The session is JSON text inside the callback's JSON, so "session" holds an escaped
        // string and not an object.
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
        // The arguments are echoed back, so the listener can match the result to its purchase. One
        // that is missing or not a string becomes an empty string.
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
  } else if (className == Android::kJavaUtilsClass) {
    return CallUtils(method, args);
  }
  // Reached by unknown classes and by known classes with an unknown method, so a misspelt call
  // shows up as an exception.
  throw JavaException("java.lang.NoSuchMethodError: " + std::string(className) + "." + std::string(method));
}

JavaValue HeadlessSdk::CallUtils(std::string_view method, const std::vector<JavaValue>& args) {
  engine::DevicePlatform& device = engine::DevicePlatform::Current();
  const engine::SystemInfoValues& info = engine::SystemInfo::Current();
  const std::string* arg0 = StringArg(args, 0);
  // Without a string argument the lookups below use the empty name.
  const std::string text0 = arg0 ? *arg0 : std::string();
  if (method == "getTotalMemory") return std::to_string(device.GetTotalMemory());
  // Total less used: 8000 and 3000 give "5000". Sizes here are returned as decimal text, not as
  // numbers.
  if (method == "getAvailableMemory") return std::to_string(device.GetTotalMemory() - device.GetUsageMemory());
  if (method == "getDeviceName") return device.GetDeviceName();
  if (method == "getOsName") return std::string("Linux");
  if (method == "getOsVersion") return info.operatingSystem;
  if (method == "getLanguage") return device.GetLocaleDefaultLanguage();
  if (method == "getCountry") return device.GetCountry();
  if (method == "getDeviceType") return device.GetDeviceModel();
  if (method == "getScreenSize") {
    return std::to_string(engine::Screen::Width()) + "x" + std::to_string(engine::Screen::Height());
  }
  if (method == "getScreenOrientation") {
    // A square screen counts as landscape.
    return std::string(engine::Screen::Width() >= engine::Screen::Height() ? "landscape" : "portrait");
  }
  if (method == "getScreenDensity") return std::to_string(engine::Screen::Dpi());
  if (method == "getDisplayWidth") return std::to_string(engine::Screen::Width());
  if (method == "getDisplayHeight") return std::to_string(engine::Screen::Height());
  if (method == "getAcc" || method == "getGAID" || method == "getAndroidID" || method == "getSubChannelId" ||
      method == "fetchClientIP") {
    return std::string();
  }
  if (method == "getQbSeid") return info.deviceUniqueIdentifier;
  if (method == "getCurrentTimeZone") return std::string("UTC");
  if (method == "GetBrightness") return 1.0;
  if (method == "GetBatteryLevel") return 1.0;
  if (method == "GetBatteryStateCharging") return true;
  // JavaValue is a variant, so the type is part of the answer: int32_t is written out here and
  // int64_t for the disk space, and a reader must ask for the same one.
  if (method == "GetPLayAudioType") return int32_t{0};
  if (method == "GetNetworkType") {
    // A scripted type wins over the device's. Otherwise Wifi gives 1, Mobile 4 and no connection
    // 0.
    if (m_script.networkType) return *m_script.networkType;
    switch (device.GetNetworkType()) {
      case engine::NetworkType::Wifi: return int32_t{1};
      case engine::NetworkType::Mobile: return int32_t{4};
      case engine::NetworkType::NotReachable: break;
    }
    return int32_t{0};
  }
  if (method == "checkSelfPermission" || method == "shouldShowRequestPermissionRationale") {
    auto it = m_script.permissions.find(text0);
    const bool granted = it != m_script.permissions.end() && it->second;
    // The rationale is the opposite of the grant: a permission that is not listed, or listed as
    // false, answers false to the check and true to the rationale.
    return method == "checkSelfPermission" ? granted : !granted;
  }
  if (method == "requestPermissions") {
    auto it = m_script.permissions.find(text0);
    // Asking changes nothing in the script: the answer repeats what the check would say. For "cam"
    // listed as true, the permissions field holds the text {"cam":true}, again as an escaped
    // string.
    const nlohmann::json answer = {{text0, it != m_script.permissions.end() && it->second}};
    Send(Android::kJavaUtilsClass, Callback("OnRequestPermissionResult", "permissions", answer.dump()));
    return {};
  }
  if (method == "isAppInstalled") return false;
  if (method == "GetFreeDiskSpaceBytes") return static_cast<int64_t>(device.GetAvailableDiskSize());
  if (method == "getMetaData" || method == "getStringResource") {
    const auto& table = method == "getMetaData" ? m_script.metaData : m_script.stringResources;
    auto it = table.find(text0);
    return it == table.end() ? std::string() : it->second;
  }
  if (method == "launchPick" || method == "launchCamera") {
    const bool pick = method == "launchPick";
    if (m_script.photoError) {
      // The gallery uses one callback name for both outcomes, and the key, "error" or "path",
      // tells them apart. The camera has a name for each outcome.
      Send(Android::kJavaUtilsClass, pick ? Callback("openGalleryCallback", "error", *m_script.photoError)
                                          : Callback("clipPhotoPathFailed", "error", *m_script.photoError));
    } else {
      Send(Android::kJavaUtilsClass, pick ? Callback("openGalleryCallback", "path", m_script.photoPath)
                                          : Callback("clipPhotoPathSuccess", "path", m_script.photoPath));
    }
    return {};
  }
  if (method == "quaryDeviceLevel") {
    if (m_script.deviceLevel) {
      Send(Android::kJavaUtilsClass, Callback("OnQueryDeviceLevelSuccess", "query_result", *m_script.deviceLevel));
    } else {
      Send(Android::kJavaUtilsClass, Callback("OnQueryDeviceLevelFail"));
    }
    return {};
  }
  if (method == "fetchRegionInfo") {
    if (m_script.regionError) {
      // One callback name serves both outcomes here too: "error" or "infoDict" tells which it is.
      Send(Android::kJavaUtilsClass, Callback("OnFetchRegionInfo", "error", *m_script.regionError));
    } else {
      Send(Android::kJavaUtilsClass, Callback("OnFetchRegionInfo", "infoDict", m_script.regionInfo));
    }
    return {};
  }
  if (method == "getCurrentThermalStatus" || method == "requestThermalHeadroomStatus") {
    return m_script.thermalStatus;
  }
  if (method == "requestThermalHeadroom") return m_script.thermalHeadroom;
  // Accepted without effect. A new utilities method needs an entry here or a branch above, or the
  // call ends in the exception below.
  static const std::set<std::string, std::less<>> kVoid = {
      "SetBrightness",     "OpenSystemSettingsHome", "OpenSystemSettingsStorage",   "OpenSystemSettingsApp",
      "hideBottomUIMenu",  "exitGame",               "gotoGooglePlayStore",         "setCropParam",
      "ShowWebViewDialog", "setLaunchRequestTimeout", "setPassportRequestTimeout", "addThermalStateChangeObserver"};
  if (kVoid.contains(method)) return {};
  throw JavaException("java.lang.NoSuchMethodError: " + std::string(Android::kJavaUtilsClass) + "." +
                      std::string(method));
}

}  // namespace qbgame::Headless
