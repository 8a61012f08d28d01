// The platform SDK's Java side, played headless: the bridge classes
// "QbSdkWrapper", "QbAccountWrapper", "QbHelpshiftWrapper",
// "QbPaymentCNWrapper", "QbSdkUtilsAndroid" and the player class with
// "currentActivity",
// registered on the engine's Java bridge. Each answer is one JSON callback
// text handed to the registered proxy's onCommonResult from the SDK's own
// worker thread, as the platform does. What it answers is scripted: install
// success or an error, login with a session or an error, logout, store
// initialisation and purchases, the device utilities' permission, photo,
// device-level, region, country and thermal answers (device facts come
// from the engine's DevicePlatform); any method may be made to fail with a Java
// exception, and answers may be delayed. A method the real side lacks
// raises a Java exception.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/javabridge/JavaBridge.h"

namespace qbgame::Headless {

struct HeadlessSdkScript {
  // Install: success, or this error text (the SDK's error JSON).
  std::optional<std::string> installError;
  // Login: a session, or this error text.
  std::string tdid = "headless-player";
  std::string sessionKey = "headless-session";
  std::optional<std::string> loginError;
  // Store: initialisation success, or this error text; purchases succeed
  // unless purchaseError is set.
  std::optional<std::string> storeInitError;
  std::optional<std::string> purchaseError;
  std::string currencyInfo = "{}";
  // Utilities. The platform's network type (none: the device platform's,
  // Wi-Fi 1, mobile 4, none 0); the thermal status 0..6 (or anything) the
  // platform reports, and its headroom.
  std::optional<int32_t> networkType;
  int32_t thermalStatus = 0;
  float thermalHeadroom = 0.5f;
  // Permissions granted; a request answers whether each asked one is.
  std::map<std::string, bool, std::less<>> permissions;
  // Picked or photographed pictures: this path, or the error text.
  std::string photoPath = "/headless/photo.jpg";
  std::optional<std::string> photoError;
  // The device-level answer, or a failure when unset.
  std::optional<std::string> deviceLevel = std::string("{\"level\":2}");
  // Region: this JSON object text, or the error text.
  std::string regionInfo = "{\"region\":\"headless\"}";
  std::optional<std::string> regionError;
  // Sent as "onFetchCountryCodeResult" after each install success.
  std::optional<std::string> countryCode;
  std::map<std::string, std::string, std::less<>> metaData;
  std::map<std::string, std::string, std::less<>> stringResources;
  // Every answer waits this long on the worker before it is handed over.
  std::chrono::milliseconds delay{0};
};

class HeadlessSdk {
 public:
  // Registers the classes (replacing an earlier headless SDK); the worker
  // starts with the first answer.
  static HeadlessSdk& Install(HeadlessSdkScript script = {});
  // Removes the classes and joins the worker; answers not yet handed over
  // are dropped. Safe to call twice.
  static void Uninstall();
  static HeadlessSdk* Current();

  ~HeadlessSdk();
  HeadlessSdk(const HeadlessSdk&) = delete;
  HeadlessSdk& operator=(const HeadlessSdk&) = delete;

  HeadlessSdkScript& Script() { return m_script; }
  // The next calls of the method raise a Java exception with the message.
  void FailMethod(std::string_view className, std::string_view method, std::string message);
  // Hands any text to the class's registered proxy, from the worker.
  void Push(std::string_view className, std::string text);
  // Blocks until every answer so far has been handed over.
  void WaitIdle();
  bool Installed() const;

  // Java's side of the calls; the bridge classes forward here.
  engine::javabridge::JavaValue Call(std::string_view className, std::string_view method,
                                     const std::vector<engine::javabridge::JavaValue>& args);

 private:
  HeadlessSdk() = default;
  struct Answer {
    std::chrono::steady_clock::time_point due;
    std::shared_ptr<engine::javabridge::JavaProxy> proxy;
    std::string text;
  };
  void Send(std::string_view className, std::string text);
  engine::javabridge::JavaValue CallUtils(std::string_view method, const std::vector<engine::javabridge::JavaValue>& args);
  void Run();
  void Stop();

  HeadlessSdkScript m_script;
  mutable std::mutex m_mutex;
  std::condition_variable m_wake;
  std::condition_variable m_idle;
  std::deque<Answer> m_answers;
  bool m_delivering = false;
  bool m_stop = false;
  bool m_installed = false;
  std::thread m_worker;
  std::map<std::string, std::shared_ptr<engine::javabridge::JavaProxy>, std::less<>> m_proxies;
  std::map<std::string, std::string, std::less<>> m_failures;  // "class.method" -> message
};

}  // namespace qbgame::Headless
