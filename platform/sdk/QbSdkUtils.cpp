#include "platform/sdk/QbSdkUtils.h"

#include <fmt/format.h>

#include <array>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/Application.h"
#include "engine/DevicePlatform.h"
#include "engine/Log.h"
#include "engine/SystemInfo.h"
#include "platform/sdk/QbSdkUtilsAndroid.h"
#include "platform/sdk/QbStorageUtils.h"

namespace qbgame {

Internal::MainThreadQueue QbSdkUtils::s_actionTaskQueue;

QbSdkUtils& QbSdkUtils::Instance() {
  static QbSdkUtils instance;
  return instance;
}

void QbSdkUtils::Log(QbLogType type, std::string_view tag, std::string_view msg) {
  std::string line;
  line.reserve(tag.size() + msg.size() + 3);
  line.append("[").append(tag).append("] ").append(msg);
  engine::Logger::Write(type == QbLogType::QbWarn ? engine::LogType::Warning : engine::LogType::Log, line);
}

void QbSdkUtils::MainThreadEnqueue(Action action) {
  if (!action) {
    LogD("synMainThread enqueue action is null");
    return;
  }
  s_actionTaskQueue.Enqueue(std::move(action));
}

void QbSdkUtils::ExcuitMainThreadCallback() {
  if (!IsSetThermalStatusChangedDelegate && m_ThermalStatusChangedDelegate.Count() > 0) {
    addThermalStateChangeObserver();
  }
  // Only what was queued when the drain began: an action that queues another
  // (or itself) hands it to the next frame, so the frame always returns.
  for (size_t left = s_actionTaskQueue.Count(); left > 0; --left) {
    LogD(fmt::format("synMainThread actionTaskQueue.Count:{}", s_actionTaskQueue.Count()));
    LogD("synMainThread get action");
    Action action;
    // A producer still linking its node: what it hides runs next frame.
    if (!s_actionTaskQueue.TryDequeue(action)) return;
    if (action) {
      action();
    } else {
      LogW("synMainThread dequeue action is null");
    }
  }
}

void QbSdkUtils::SendBroadCastAction(const std::string& actionMsg) {
  if (actions) actions(actionMsg);
}

std::string QbSdkUtils::GetLanguageCode(QbLanguage lang) {
  static constexpr std::array<const char*, 21> kCodes = {
      "ar", "nl", "en", "fr", "de", "id", "it", "ja", "ko", "nn", "pl",
      "pt", "ru", "zh-CN", "es", "sv", "th", "zh-TW", "tr", "vi", "ms"};
  const auto index = static_cast<int32_t>(lang);
  if (index < 0 || index >= static_cast<int32_t>(kCodes.size())) return "en";
  return kCodes[static_cast<size_t>(index)];
}

void QbSdkUtils::ResetForProcess() {
  s_actionTaskQueue.Clear();
  QbSdkUtils& utils = Instance();
  utils.actions = nullptr;
  utils.debugEnable = false;
  utils.UtilDelegate.reset();
  utils.FetchRegionInfoDelegate.Clear();
  utils.ShowConsentViewDelegate.Clear();
  utils.NotShowConsentViewDelegate.Clear();
  utils.CloseConsentViewDelegate.Clear();
  utils.m_ThermalStatusChangedDelegate.Clear();
  utils.IsSetThermalStatusChangedDelegate = false;
  Internal::LockedInstance<Android::QbSdkUtilsAndroid>::Reset();
}

}  // namespace qbgame

// ---- device services

namespace qbgame {

namespace {

Android::QbSdkUtilsAndroid& Wrapper() { return Android::QbSdkUtilsAndroid::Instance(); }

}  // namespace

void QbSdkUtils::AddThermalStatusChangedDelegate(GetThermalStateDelegate handler) {
  m_ThermalStatusChangedDelegate.Add(std::move(handler));
  if (m_ThermalStatusChangedDelegate.Count() > 0) addThermalStateChangeObserver();
}

bool QbSdkUtils::RemoveThermalStatusChangedDelegate(const GetThermalStateDelegate& handler) {
  return m_ThermalStatusChangedDelegate.Remove(handler);
}

void QbSdkUtils::SetUtilDelegate(std::shared_ptr<IUtilDelegate> d) {
  UtilDelegate = d;
  Wrapper().SetDelegate(std::move(d));
}

std::string QbSdkUtils::GetTotalMemory() { return Wrapper().GetTotalMemory(); }
std::string QbSdkUtils::GetAvailableMemory() { return Wrapper().GetAvailableMemory(); }
std::string QbSdkUtils::GetDeviceName() { return Wrapper().GetDeviceName(); }
std::string QbSdkUtils::GetOsName() { return Wrapper().GetOsName(); }
std::string QbSdkUtils::GetOsVersion() { return Wrapper().GetOsVersion(); }
std::string QbSdkUtils::GetLanguage() { return Wrapper().GetLanguage(); }
std::string QbSdkUtils::GetCountry() { return Wrapper().GetCountry(); }
std::string QbSdkUtils::GetDeviceType() { return Wrapper().GetDeviceType(); }
std::string QbSdkUtils::GetScreenSize() { return Wrapper().GetScreenSize(); }
std::string QbSdkUtils::GetScreenOrientation() { return Wrapper().GetScreenOrientation(); }
std::string QbSdkUtils::GetScreenDensity() { return Wrapper().GetScreenDensity(); }
std::string QbSdkUtils::GetDisplayWidth() { return Wrapper().GetDisplayWidth(); }
std::string QbSdkUtils::GetDisplayHeight() { return Wrapper().GetDisplayHeight(); }
std::string QbSdkUtils::GetAcc() { return Wrapper().GetAcc(); }
std::optional<std::string> QbSdkUtils::GetIDFA() { return Wrapper().GetIDFA(); }
std::optional<std::string> QbSdkUtils::GetIDFV() { return Wrapper().GetIDFV(); }
std::string QbSdkUtils::GetGAID() { return Wrapper().GetGAID(); }
std::string QbSdkUtils::GetAndroidID() { return Wrapper().GetAndroidID(); }
std::string QbSdkUtils::GetSeID() { return Wrapper().GetSeID(); }
std::string QbSdkUtils::GetSubChannelId() { return Wrapper().GetSubChannelId(); }
std::string QbSdkUtils::GetCurrentTimeZone() { return Wrapper().GetCurrentTimeZone(); }
double QbSdkUtils::GetBrightness() { return Wrapper().GetBrightness(); }
void QbSdkUtils::SetBrightness(double brightness) { Wrapper().SetBrightness(brightness); }
double QbSdkUtils::GetBatteryLevel() { return Wrapper().GetBatteryLevel(); }
bool QbSdkUtils::GetBatteryStateCharging() { return Wrapper().GetBatteryStateCharging(); }

QbNetworkType QbSdkUtils::GetNetworkType() {
  const int32_t type = Wrapper().GetNetworkType();
  if (type < 0 || type > 5) return QbNetworkType::QbNetworkTypeUnknown;
  return static_cast<QbNetworkType>(type);
}

int32_t QbSdkUtils::GetPLayAudioType() { return Wrapper().GetPLayAudioType(); }
bool QbSdkUtils::HasIDFA() { return Wrapper().HasIDFA(); }

QbIDFAAuthorizationStatus QbSdkUtils::GetIDFATrackingAuthorization() {
  const int32_t status = Wrapper().GetIDFATrackingAuthorization();
  if (status < 0 || status > 4) return QbIDFAAuthorizationStatus::Unkown;
  return static_cast<QbIDFAAuthorizationStatus>(status);
}

void QbSdkUtils::RequestIDFATrackingAuthorization() { Wrapper().RequestIDFATrackingAuthorization(); }
bool QbSdkUtils::CheckSelfPermission(const std::string& permission) { return Wrapper().CheckSelfPermission(permission); }
void QbSdkUtils::RequestPermissions(const std::string& permission) { Wrapper().RequestPermissions(permission); }
bool QbSdkUtils::ShouldShowRequestPermissionRationale(const std::string& permission) {
  return Wrapper().ShouldShowRequestPermissionRationale(permission);
}
bool QbSdkUtils::IsAppInstalled(const std::string& schemaOrPkgName) {
  return Wrapper().IsAppInstalled(schemaOrPkgName);
}
uint64_t QbSdkUtils::GetFreeDiskSpaceBytes(bool inside) { return Wrapper().GetFreeDiskSpaceBytes(inside); }
void QbSdkUtils::OpenSystemSettingsHome() { Wrapper().OpenSystemSettingsHome(); }
void QbSdkUtils::OpenSystemSettingsStorage() { Wrapper().OpenSystemSettingsStorage(); }
void QbSdkUtils::OpenSystemSettingsApp() { Wrapper().OpenSystemSettingsApp(); }
void QbSdkUtils::hideBottomUIMenu() { Wrapper().hideBottomUIMenu(); }
void QbSdkUtils::ExitGame() { Wrapper().ExitGame(); }
std::string QbSdkUtils::getMetaData(const std::string& datakey) { return Wrapper().getMetaData(datakey); }

void QbSdkUtils::GotoApplicationStore(const std::string& appid) {
  LogD("GotoApplicationStore: " + appid);
  Wrapper().GotoApplicationStore(appid);
}

void QbSdkUtils::launchPick() { Wrapper().launchPick(); }
void QbSdkUtils::launchCamera() { Wrapper().launchCamera(); }
void QbSdkUtils::setCropParam(int32_t aspectX, int32_t aspectY, int32_t outputX, int32_t outputY) {
  Wrapper().setCropParam(aspectX, aspectY, outputX, outputY);
}
void QbSdkUtils::ShowWebView(const std::string& webUrl) { Wrapper().ShowWebView(webUrl); }

std::string QbSdkUtils::DeviceLevelJson(const std::string& gameName) {
  const engine::SystemInfoValues& info = engine::SystemInfo::Current();
  const int64_t memoryMb = engine::DevicePlatform::Current().GetTotalMemory() / (1024 * 1024);
  nlohmann::ordered_json map;
  map["model"] = engine::DevicePlatform::Current().GetDeviceModel();
  map["width"] = std::to_string(engine::Screen::Width());
  map["height"] = std::to_string(engine::Screen::Height());
  map["sysversion"] = info.operatingSystem;
  map["gravendor"] = info.graphicsDeviceVendor;
  map["graname"] = info.graphicsDeviceName;
  map["graversion"] = info.graphicsDeviceVersion;
  map["sysmemory"] = std::to_string(memoryMb);
  map["gramemory"] = std::to_string(info.graphicsMemorySize);
  map["mrt"] = std::to_string(info.supportedRenderTargetCount);
  map["processor"] = info.processorType;
  map["processorfrequency"] = std::to_string(info.processorFrequency);
  map["processorcount"] = std::to_string(info.processorCount);
  map["gameName"] = gameName;
  return map.dump();
}

void QbSdkUtils::QueryDeviceLevel(const std::string& gameName) {
  const std::string json = DeviceLevelJson(gameName);
  LogW("QueryDeviceLevel:" + json);
  Wrapper().QueryDeviceLevel(json);
}

std::string QbSdkUtils::GetStringResource(const std::string& key) {
  if (key.empty()) {
    LogE("GetStringResource key is null");
    return {};
  }
  return Wrapper().GetStringResource(key);
}

void QbSdkUtils::FetchRegionInfo() {
  LogD("FetchRegionInfo");
  Wrapper().FetchRegionInfo();
}

std::string QbSdkUtils::FetchClientIP() {
  LogD("FetchClientIP");
  return Wrapper().FetchClientIP();
}

void QbSdkUtils::SetLaunchRequestTimeout(int32_t timeout) {
  LogD(fmt::format("setLaunchRequestTimeout {}", timeout));
  Wrapper().SetLaunchRequestTimeout(timeout);
}

void QbSdkUtils::SetPassportRequestTimeout(int32_t timeout) {
  LogD(fmt::format("setPassportRequestTimeout {}", timeout));
  Wrapper().SetPassportRequestTimeout(timeout);
}

std::string QbSdkUtils::EngineLanguageCode(std::string_view iso, std::string_view script, std::string_view country) {
  static const std::map<std::string_view, std::string_view> kCodes = {
      {"af", "af"}, {"ar", "ar"}, {"eu", "eu"}, {"be", "be"}, {"bg", "bg"}, {"ca", "ca"}, {"cs", "cs"},
      {"da", "da"}, {"nl", "nl"}, {"en", "en"}, {"et", "et"}, {"fo", "fo"}, {"fi", "fu"}, {"fr", "fr"},
      {"de", "de"}, {"el", "el"}, {"he", "he"}, {"iw", "he"}, {"hu", "hu"}, {"is", "is"}, {"id", "id"},
      {"in", "id"}, {"it", "it"}, {"ja", "ja"}, {"ko", "ko"}, {"lv", "lv"}, {"lt", "lt"}, {"no", "nn"},
      {"nb", "nn"}, {"nn", "nn"}, {"pl", "pl"}, {"pt", "pt"}, {"ro", "ro"}, {"ru", "ru"}, {"sh", "sr"},
      {"sr", "sr"}, {"hr", "sr"}, {"sk", "sk"}, {"sl", "sl"}, {"es", "es"}, {"sv", "sv"}, {"th", "th"},
      {"tr", "tr"}, {"uk", "uk"}, {"vi", "vi"}};
  if (iso == "zh") {
    // Traditional by script or region; simplified and plain Chinese alike "zh-CN".
    const bool traditional =
        script == "Hant" || (script.empty() && (country == "TW" || country == "HK" || country == "MO"));
    return traditional ? "zh-TW" : "zh-CN";
  }
  auto it = kCodes.find(iso);
  return it == kCodes.end() ? "en" : std::string(it->second);
}

std::string QbSdkUtils::GetEngineLanguage() {
  std::string stored = Internal::QbStorageUtils::GetString(Internal::QbStorageUtils::QB_LANGUAGE);
  if (!stored.empty()) {
    engine::Debug::Log("GetLanguage from local");
    return stored;
  }
  const std::vector<engine::DeviceLocale> locales = engine::DevicePlatform::Current().GetLocales();
  engine::DeviceLocale locale = locales.empty() ? engine::DeviceLocale{"en", "", ""} : locales.front();
  std::string code = EngineLanguageCode(locale.language, locale.script, locale.country);
  Internal::QbStorageUtils::Save(Internal::QbStorageUtils::QB_LANGUAGE, code);
  return code;
}

QbThermalState QbSdkUtils::getCurrentThermalStatus() {
  LogD("[QbSdkUtils][getCurrentThermalStatus] called");
  return Wrapper().getCurrentThermalStatus();
}

float QbSdkUtils::requestThermalHeadroom(int32_t forecastSeconds) {
  LogD(fmt::format("[QbSdkUtils][getThermalHeadroom] forecastSeconds:{}", forecastSeconds));
  return Wrapper().requestThermalHeadroom(forecastSeconds);
}

QbThermalState QbSdkUtils::RequestThermalHeadroomStatus(float headroom) {
  LogD(fmt::format("[QbSdkUtils][getThermalHeadroom] headroom:{}", headroom));
  return Wrapper().RequestThermalHeadroomStatus(headroom);
}

void QbSdkUtils::addThermalStateChangeObserver() {
  LogD("[QbSdkUtils][addThermalStateChangeObserver] called");
  if (IsSetThermalStatusChangedDelegate) return;
  IsSetThermalStatusChangedDelegate = true;
  Wrapper().addThermalStateChangeObserver();
}

void QbSdkUtils::Qb_InnerOnThermalStatusChangedDelegate(QbThermalState state) {
  MainThreadEnqueue([this, state] {
    LogD(fmt::format("[QbSdkUtils][Qb_InnerOnThermalStatusChangedDelegate] State:{}", QbThermalStateName(state)));
    m_ThermalStatusChangedDelegate.Invoke(state);
  });
}

void QbSdkUtils::Lm_OnFetchRegionInfo(std::optional<QbDictionary> info, std::shared_ptr<QbError> error) {
  MainThreadEnqueue([this, info = std::move(info), error = std::move(error)] {
    LogD("[QbSdkUtils][Lm_OnFetchRegionInfo] called");
    FetchRegionInfoDelegate.Invoke(info, error);
  });
}

}  // namespace qbgame
