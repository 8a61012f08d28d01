// QbSdkUtils: the SDK's log, its main-thread queue, the broadcast to the
// scripts, the language-code table, and the device services it fronts for
// the utility wrapper (QbSdkUtilsAndroid): device facts, permissions,
// settings pages, store and web pages, photos, region and thermal state.
// One instance for the process (Instance()); the device services run on the
// main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "luabind/Delegate.h"
#include "platform/sdk/MainThreadQueue.h"
#include "platform/sdk/QbLanguage.h"
#include "platform/sdk/QbUtilTypes.h"

namespace qbgame {

class QbSdkUtils {
 public:
  enum class QbLogType : int32_t { QbError = 0, QbWarn = 1, QbDebug = 2 };
  using Action = std::function<void()>;

  static constexpr std::string_view SDK_TAG = "qb";
  static constexpr std::string_view SdkDemoTag = "qb_demo";

  using IUtilDelegate = QbUtilDelegate;
  using OnFetchRegionInfoDelegate = std::function<void(std::optional<QbDictionary>, std::shared_ptr<QbError>)>;
  using LmSdkShowCMPConsentViewDelegate = std::function<void()>;
  using LmSdkNotShowCMPConsentViewDelegate = std::function<void()>;
  using LmSdkCloseCMPConsentViewDDelegate = std::function<void()>;
  using GetThermalStateDelegate = std::function<void(QbThermalState)>;

  static QbSdkUtils& Instance();

  // The registered utility listener (the SDK module's).
  std::shared_ptr<IUtilDelegate> UtilDelegate;
  // Region results (exactly one of the two set), on the main thread.
  cobalt::lua::Multicast<void(std::optional<QbDictionary>, std::shared_ptr<QbError>)> FetchRegionInfoDelegate;
  // Consent-view events for the scripts; nothing here raises them.
  cobalt::lua::Multicast<void()> ShowConsentViewDelegate;
  cobalt::lua::Multicast<void()> NotShowConsentViewDelegate;
  cobalt::lua::Multicast<void()> CloseConsentViewDelegate;
  // Whether the platform's thermal observer has been started (at most once
  // per process, never stopped).
  bool IsSetThermalStatusChangedDelegate = false;

  // The thermal listeners. Adding one starts the platform observer when it
  // has not been started yet; removing only removes.
  void AddThermalStatusChangedDelegate(GetThermalStateDelegate handler);
  bool RemoveThermalStatusChangedDelegate(const GetThermalStateDelegate& handler);
  // The list itself, for the scripts' event; a handler the scripts add
  // there starts the observer at the next drain of the queue.
  cobalt::lua::Multicast<void(QbThermalState)> m_ThermalStatusChangedDelegate;

  // The broadcast target the scripts may set.
  std::function<void(const std::string&)> actions;
  bool debugEnable = false;

  // "[tag] msg" to the engine log: a warning for QbWarn, a plain line
  // otherwise. Callers never pass secrets (see SdkJson.h). Any thread.
  static void Log(QbLogType type, std::string_view tag, std::string_view msg);

  // Any thread; a null action is logged and dropped.
  void MainThreadEnqueue(Action action);
  // Main thread, once a frame: runs the actions queued when it began, in
  // order; those enqueued meanwhile (by an action or another thread) run from
  // the next frame on. No lock is held while an action runs; an action that
  // throws ends this frame's drain (the exception goes on to the caller) and
  // the rest run from the next frame on.
  void ExcuitMainThreadCallback();
  size_t PendingCount() const { return s_actionTaskQueue.Count(); }

  void setDebugEnable(bool enable) { debugEnable = enable; }
  void SendBroadCastAction(const std::string& actionMsg);
  static std::string GetLanguageCode(QbLanguage lang);

  // ---- device services (main thread); a Java failure reaches the caller.
  void SetUtilDelegate(std::shared_ptr<IUtilDelegate> d);
  std::string GetTotalMemory();
  std::string GetAvailableMemory();
  std::string GetDeviceName();
  std::string GetOsName();
  std::string GetOsVersion();
  std::string GetLanguage();
  std::string GetCountry();
  std::string GetDeviceType();
  std::string GetScreenSize();
  std::string GetScreenOrientation();
  std::string GetScreenDensity();
  std::string GetDisplayWidth();
  std::string GetDisplayHeight();
  std::string GetAcc();
  std::optional<std::string> GetIDFA();
  std::optional<std::string> GetIDFV();
  std::string GetGAID();
  std::string GetAndroidID();
  std::string GetSeID();
  std::string GetSubChannelId();
  std::string GetCurrentTimeZone();
  double GetBrightness();
  void SetBrightness(double brightness);
  double GetBatteryLevel();
  bool GetBatteryStateCharging();
  // 0..5 as they are; any other platform value is QbNetworkTypeUnknown.
  QbNetworkType GetNetworkType();
  int32_t GetPLayAudioType();
  bool HasIDFA();
  // 0..4 as they are; anything else Unkown.
  QbIDFAAuthorizationStatus GetIDFATrackingAuthorization();
  void RequestIDFATrackingAuthorization();
  bool CheckSelfPermission(const std::string& permission);
  void RequestPermissions(const std::string& permission);
  bool ShouldShowRequestPermissionRationale(const std::string& permission);
  bool IsAppInstalled(const std::string& schemaOrPkgName);
  uint64_t GetFreeDiskSpaceBytes(bool inside);
  void OpenSystemSettingsHome();
  void OpenSystemSettingsStorage();
  void OpenSystemSettingsApp();
  void hideBottomUIMenu();
  void ExitGame();
  std::string getMetaData(const std::string& datakey);
  void GotoApplicationStore(const std::string& appid);
  void launchPick();
  void launchCamera();
  void setCropParam(int32_t aspectX, int32_t aspectY, int32_t outputX, int32_t outputY);
  void ShowWebView(const std::string& webUrl);
  // Sends the device's facts with the game's name; the answer comes as
  // OnQueryDeviceLevelSuccess or OnQueryDeviceLevelFail.
  void QueryDeviceLevel(const std::string& gameName);
  // The JSON text QueryDeviceLevel sends, entries in their fixed order.
  static std::string DeviceLevelJson(const std::string& gameName);
  // An empty key is refused (logged) with the empty text.
  std::string GetStringResource(const std::string& key);
  void FetchRegionInfo();
  std::string FetchClientIP();
  void SetLaunchRequestTimeout(int32_t timeout);
  void SetPassportRequestTimeout(int32_t timeout);
  std::optional<std::string> GetHashKey() { return std::nullopt; }
  // The stored "qb-language", else the system language's code (stored).
  std::string GetEngineLanguage();
  static std::string EngineLanguageCode(std::string_view isoLanguage, std::string_view script,
                                        std::string_view country);

  QbThermalState getCurrentThermalStatus();
  float requestThermalHeadroom(int32_t forecastSeconds);
  QbThermalState RequestThermalHeadroomStatus(float headroom);
  void addThermalStateChangeObserver();
  // Main thread: queued once more, then the thermal listeners get the state.
  void Qb_InnerOnThermalStatusChangedDelegate(QbThermalState state);
  // Main thread: queued once more, then the region listeners.
  void Lm_OnFetchRegionInfo(std::optional<QbDictionary> info, std::shared_ptr<QbError> error);

  // A fresh process: no queued actions, no broadcast target, no listeners.
  static void ResetForProcess();

 private:
  QbSdkUtils() = default;
  static Internal::MainThreadQueue s_actionTaskQueue;
};

// The SDK log with the tag "qb".
inline void LogE(std::string_view msg) { QbSdkUtils::Log(QbSdkUtils::QbLogType::QbError, QbSdkUtils::SDK_TAG, msg); }
inline void LogW(std::string_view msg) { QbSdkUtils::Log(QbSdkUtils::QbLogType::QbWarn, QbSdkUtils::SDK_TAG, msg); }
inline void LogD(std::string_view msg) { QbSdkUtils::Log(QbSdkUtils::QbLogType::QbDebug, QbSdkUtils::SDK_TAG, msg); }

}  // namespace qbgame
