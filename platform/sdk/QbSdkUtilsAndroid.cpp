/*
 * Carries device queries and commands to static methods of one Java class and brings that class's
 * asynchronous answers back to C++. Outgoing operations pass through Call, and
 * AndroidJavaClass::As unpacks those that return a value. Incoming answers reach the proxy built
 * in SetDelegate as one JSON text, pass through CallbackDispatch::Enter to
 * CallbackDispatch::Utils, and are routed there by "callback_function_name". Thermal and region
 * answers go to the QbSdkUtils singleton, the others to the registered listener. A listener
 * therefore has to be set before an operation whose answer comes back as a callback.
 */
#include "platform/sdk/QbSdkUtilsAndroid.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "platform/sdk/QbAndroidWrappers.h"
#include "platform/sdk/QbSdkUtils.h"
#include "platform/sdk/SdkJson.h"

namespace qbgame {

// The switch has no default label, so a compiler can warn when a new state lacks a name. A value
// outside the enumeration falls through to "Unknown".
std::string_view QbThermalStateName(QbThermalState state) {
  switch (state) {
    case QbThermalState::None: return "None";
    case QbThermalState::Light: return "Light";
    case QbThermalState::Moderate: return "Moderate";
    case QbThermalState::Severe: return "Severe";
    case QbThermalState::Critical: return "Critical";
    case QbThermalState::Emergency: return "Emergency";
    case QbThermalState::Shutdown: return "Shutdown";
    case QbThermalState::Unknown: break;
  }
  return "Unknown";
}

QbThermalState ThermalStateFromPlatform(int64_t status) {
  if (status < 0 || status > 6) return QbThermalState::Unknown;
  // The shift by one exists because 0 is Unknown in the enumeration: status 0 gives None (1), 3
  // gives Severe (4) and 6 gives Shutdown (7). The range check has to come first, since the cast
  // accepts any number.
  return static_cast<QbThermalState>(status + 1);
}

}  // namespace qbgame

namespace qbgame::Android {

using engine::javabridge::AndroidJavaClass;
using engine::javabridge::JavaBridge;
using engine::javabridge::JavaException;
using engine::javabridge::JavaValue;

namespace {

// Visible in this source only, so code elsewhere can catch it just through its bases,
// std::runtime_error or std::exception.
class CallbackFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The value as text: strings as they are, anything else as its JSON.
std::string TextOf(const nlohmann::json& value) {
  // dump() would put quotes around a string, so a path such as a.jpg would reach the listener as
  // "a.jpg" with the quotes included.
  return value.is_string() ? value.get<std::string>() : value.dump();
}

// Readers must any_cast to the exact stored type: 3 is held as int64_t, 3.0 as double. A JSON null
// keeps its key but holds an empty std::any, so a present key does not prove there is a value.
std::optional<QbDictionary> DictionaryOf(const nlohmann::json& object) {
  if (!object.is_object()) return std::nullopt;
  QbDictionary out;
  for (auto it = object.begin(); it != object.end(); ++it) {
    const nlohmann::json& v = it.value();
    if (v.is_boolean()) {
      out[it.key()] = v.get<bool>();
    } else if (v.is_number_integer()) {
      // Tested before is_number(), which is also true for integers and would turn them into
      // doubles.
      out[it.key()] = v.get<int64_t>();
    } else if (v.is_number()) {
      out[it.key()] = v.get<double>();
    } else if (v.is_string()) {
      out[it.key()] = v.get<std::string>();
    } else if (v.is_null()) {
      out[it.key()] = std::any{};
    } else {
      out[it.key()] = v.dump();
    }
  }
  return out;
}

// Unreadable text and valid JSON that is not an object, such as [1], both give no value, so the
// caller cannot tell them apart. The entries are copied out because the parsed document ends with
// this call.
std::optional<QbDictionary> ParseDictionary(std::string_view text) {
  Internal::SdkJsonParse parsed = Internal::ParseSdkJson(text);
  if (!parsed.value) return std::nullopt;
  return DictionaryOf(*parsed.value);
}

// The pointer refers into the map and is valid only as long as the map is. An entry holding JSON
// null still gives a non-null pointer, so callers test is_null() themselves.
const nlohmann::json* Find(const nlohmann::json& map, const char* key) {
  auto it = map.find(key);
  return it == map.end() ? nullptr : &*it;
}

// JSON null and numbers are refused like an absent entry, while an empty string passes. Used as a
// listener argument, it throws before the listener is called.
std::string Required(const nlohmann::json& map, const char* key, const std::string& name) {
  const nlohmann::json* v = Find(map, key);
  if (!v || !v->is_string()) {
    throw CallbackFailure("SDK callback " + name + ": \"" + key + "\" is missing or not a string");
  }
  return v->get<std::string>();
}

// An entry read when present; absent or null gives the empty text.
std::string Optional(const nlohmann::json& map, const char* key) {
  const nlohmann::json* v = Find(map, key);
  if (!v || v->is_null()) return {};
  // Numbers are accepted here too: a "size" of 2048 becomes the text 2048.
  return TextOf(*v);
}

// A null pointer tells the listener that no error was reported. An error sent as an object is
// handed to FromMessage as its JSON text.
std::shared_ptr<QbError> OptionalError(const nlohmann::json& map) {
  const nlohmann::json* v = Find(map, "error");
  if (!v || v->is_null()) return nullptr;
  return QbError::FromMessage(TextOf(*v));
}

// Accepts the status as a number, a boolean or numeric text. The result -1 lies outside the
// platform range, so ThermalStateFromPlatform turns it into Unknown. An absent entry takes that
// path, whereas a null, array or object throws.
int32_t ThermalValue(const nlohmann::json& map) {
  const nlohmann::json* v = Find(map, "thermalState");
  if (!v) return -1;
  if (v->is_number_integer()) {
    const int64_t n = v->get<int64_t>();
    // A plain cast would wrap large values: 4294967297 would become 1 and be reported as Light.
    return n < INT32_MIN || n > INT32_MAX ? -1 : static_cast<int32_t>(n);
  }
  if (v->is_number()) return static_cast<int32_t>(v->get<double>());
  if (v->is_boolean()) return v->get<bool>() ? 1 : 0;
  if (v->is_string()) {
    try {
      size_t used = 0;
      const std::string s = v->get<std::string>();
      const long n = std::stol(s, &used);
      // stol stops at the first character it cannot use, so comparing the count refuses trailing
      // text: "3abc" uses 1 of 4 characters. Text without digits or too large makes stol throw,
      // and both cases end at the same CallbackFailure below.
      if (used == s.size() && n >= INT32_MIN && n <= INT32_MAX) return static_cast<int32_t>(n);
    } catch (const std::exception&) {
    }
    throw CallbackFailure("SDK callback OnThermalStatusChanged: \"thermalState\" is not a number");
  }
  throw CallbackFailure("SDK callback OnThermalStatusChanged: \"thermalState\" is not a number");
}

}  // namespace

namespace CallbackDispatch {

void Utils(QbUtilDelegate& listener, const std::string& text) {
  // Logged in masked form before parsing, so a text that then fails still leaves a trace.
  LogD("onCommonResult:" + Internal::MaskJsonText(text));
  Internal::SdkJsonParse parsed = Internal::ParseSdkJson(text);
  if (!parsed.value) throw CallbackFailure("SDK callback text is not JSON: " + parsed.error);
  if (!parsed.value->is_object()) throw CallbackFailure("SDK callback text is not a JSON object");
  // A reference into parsed, which must stay alive until dispatch ends.
  const nlohmann::json& map = *parsed.value;
  const nlohmann::json* nameValue = Find(map, "callback_function_name");
  if (!nameValue || !nameValue->is_string()) {
    throw CallbackFailure("SDK callback text has no \"callback_function_name\"");
  }
  const std::string name = nameValue->get<std::string>();

  if (name == "OnRequestPermissionResult") {
    // The entry is a string that itself contains JSON, hence the second parse. If that inner text
    // is not an object, the listener is still called, with no value.
    listener.OnRequestPermissionResult(ParseDictionary(Required(map, "permissions", name)));
  } else if (name == "clipPhotoPathSuccess") {
    listener.clipPhotoPathSuccess(Required(map, "path", name));
  } else if (name == "clipPhotoPathFailed") {
    listener.clipPhotoPathFailed(QbError::FromMessage(Required(map, "error", name)));
  } else if (name == "compressedPictureResult") {
    LogD("compressedPictureResult");
    // Success and failure share this one callback, so the error may be null and the texts empty.
    // The clipPhotoPath pair instead has a name for each outcome and requires its entry.
    listener.compressedPictureResult(OptionalError(map), Optional(map, "path"), Optional(map, "size"));
  } else if (name == "showPictureCallback") {
    LogD("showPictureCallback");
    listener.showPictureCallback(OptionalError(map));
  } else if (name == "openGalleryCallback") {
    LogD("openGalleryCallback");
    listener.openGalleryCallback(OptionalError(map), Optional(map, "path"));
  } else if (name == "OnQueryDeviceLevelSuccess") {
    listener.OnQueryDeviceLevelSuccess(Required(map, "query_result", name));
  } else if (name == "OnQueryDeviceLevelFail") {
    listener.OnQueryDeviceLevelFail();
  } else if (name == "onFetchCountryCodeResult") {
    // The received name starts with a small letter, unlike the listener method. Matching is
    // case-sensitive and follows the received spelling.
    listener.OnFetchCountryCodeResult(Optional(map, "countryCode"));
  } else if (name == "OnThermalStatusChanged") {
    // The listener is not told about this one. A "thermalState" of 2 arrives at QbSdkUtils as
    // Moderate.
    QbSdkUtils::Instance().Qb_InnerOnThermalStatusChangedDelegate(ThermalStateFromPlatform(ThermalValue(map)));
  } else if (name == "OnFetchRegionInfo") {
    // "infoDict" wins when both entries are present, and with neither no call is made. TextOf lets
    // it be a nested object or a string containing JSON. If it is not an object, the receiver gets
    // no dictionary and a null error.
    if (const nlohmann::json* info = Find(map, "infoDict")) {
      auto dict = ParseDictionary(TextOf(*info));
      QbSdkUtils::Instance().Lm_OnFetchRegionInfo(std::move(dict), nullptr);
    } else if (const nlohmann::json* error = Find(map, "error")) {
      QbSdkUtils::Instance().Lm_OnFetchRegionInfo(std::nullopt, QbError::FromMessage(TextOf(*error)));
    }
  }
}

}  // namespace CallbackDispatch

std::string UrlForLog(std::string_view url) {
  // Cuts at whichever mark comes first: shop/page?id=7#top gives shop/page. With neither mark,
  // find_first_of returns npos and substr keeps the whole text.
  const size_t cut = url.find_first_of("?#");
  return std::string(url.substr(0, cut));
}

// A missing Java class does not stop construction. It is logged here, and each later Call throws a
// JavaException.
QbSdkUtilsAndroid::QbSdkUtilsAndroid() : m_sdkUtilsWrapper(JavaBridge::FindClass(kJavaUtilsClass)) {
  if (!m_sdkUtilsWrapper) LogE(" Unable to find " + std::string(kJavaUtilsClass));
}

// Method names are looked up as text at run time, so the compiler cannot catch a misspelling.
// Their capitals vary ("getAcc", "GetBrightness") and must be kept as written.
JavaValue QbSdkUtilsAndroid::Call(std::string_view method, std::vector<JavaValue> args) {
  if (!m_sdkUtilsWrapper) throw JavaException("no Java class " + std::string(kJavaUtilsClass));
  return m_sdkUtilsWrapper->CallStaticArgs(method, std::move(args));
}

std::string QbSdkUtilsAndroid::CallString(std::string_view method) {
  return AndroidJavaClass::As<std::string>(Call(method));
}

void QbSdkUtilsAndroid::SetDelegate(std::shared_ptr<QbUtilDelegate> callback) {
  // Returning here leaves an earlier registered listener in place, so null does not unregister.
  if (!callback) return;
  const std::string word = "LmSdkAndroid";
  // The member shares ownership of the proxy, and a further registration replaces it. The proxy's
  // function in turn keeps the listener alive.
  m_listenerAdapter = JavaBridge::CreateProxy(
      std::string(kJavaCallbackInterface),
      [word, listener = std::move(callback)](std::string_view method, const std::vector<JavaValue>& args) -> JavaValue {
        // Any other method or argument count is ignored and answered with an empty value.
        if (method != kJavaCallbackMethod || args.size() != 1) return {};
        const std::string* text = std::get_if<std::string>(&args[0]);
        // An argument that is not a string is passed on as empty text. The inner function holds
        // its own share of the listener, which therefore lives until the text is handled even if
        // the proxy is replaced.
        CallbackDispatch::Enter(word, text ? *text : std::string(),
                                [listener](const std::string& t) { CallbackDispatch::Utils(*listener, t); });
        return {};
      });
  Call("setDelegate", {m_listenerAdapter});
}

std::string QbSdkUtilsAndroid::GetTotalMemory() { return CallString("getTotalMemory"); }
std::string QbSdkUtilsAndroid::GetAvailableMemory() { return CallString("getAvailableMemory"); }
std::string QbSdkUtilsAndroid::GetDeviceName() { return CallString("getDeviceName"); }
std::string QbSdkUtilsAndroid::GetOsName() { return CallString("getOsName"); }
std::string QbSdkUtilsAndroid::GetOsVersion() { return CallString("getOsVersion"); }
std::string QbSdkUtilsAndroid::GetLanguage() { return CallString("getLanguage"); }
std::string QbSdkUtilsAndroid::GetCountry() { return CallString("getCountry"); }
std::string QbSdkUtilsAndroid::GetDeviceType() { return CallString("getDeviceType"); }
std::string QbSdkUtilsAndroid::GetScreenSize() { return CallString("getScreenSize"); }
std::string QbSdkUtilsAndroid::GetScreenOrientation() { return CallString("getScreenOrientation"); }
std::string QbSdkUtilsAndroid::GetScreenDensity() { return CallString("getScreenDensity"); }
std::string QbSdkUtilsAndroid::GetDisplayWidth() { return CallString("getDisplayWidth"); }
std::string QbSdkUtilsAndroid::GetDisplayHeight() { return CallString("getDisplayHeight"); }
std::string QbSdkUtilsAndroid::GetAcc() { return CallString("getAcc"); }
std::string QbSdkUtilsAndroid::GetGAID() { return CallString("getGAID"); }
std::string QbSdkUtilsAndroid::GetAndroidID() { return CallString("getAndroidID"); }
// The Java name differs from the C++ one here.
std::string QbSdkUtilsAndroid::GetSeID() { return CallString("getQbSeid"); }
double QbSdkUtilsAndroid::GetBrightness() { return AndroidJavaClass::As<double>(Call("GetBrightness")); }
void QbSdkUtilsAndroid::SetBrightness(double brightness) { Call("SetBrightness", {brightness}); }
double QbSdkUtilsAndroid::GetBatteryLevel() { return AndroidJavaClass::As<double>(Call("GetBatteryLevel")); }
bool QbSdkUtilsAndroid::GetBatteryStateCharging() {
  return AndroidJavaClass::As<bool>(Call("GetBatteryStateCharging"));
}
int32_t QbSdkUtilsAndroid::GetNetworkType() { return AndroidJavaClass::As<int32_t>(Call("GetNetworkType")); }
int32_t QbSdkUtilsAndroid::GetPLayAudioType() { return AndroidJavaClass::As<int32_t>(Call("GetPLayAudioType")); }

bool QbSdkUtilsAndroid::CheckSelfPermission(const std::string& permission) {
  return AndroidJavaClass::As<bool>(Call("checkSelfPermission", {permission}));
}
void QbSdkUtilsAndroid::RequestPermissions(const std::string& permission) {
  // Nothing is returned; a permission answer is handled by the OnRequestPermissionResult branch of
  // Utils.
  Call("requestPermissions", {permission});
}
bool QbSdkUtilsAndroid::ShouldShowRequestPermissionRationale(const std::string& permission) {
  return AndroidJavaClass::As<bool>(Call("shouldShowRequestPermissionRationale", {permission}));
}
bool QbSdkUtilsAndroid::IsAppInstalled(const std::string& schemaOrPkgName) {
  return AndroidJavaClass::As<bool>(Call("isAppInstalled", {schemaOrPkgName}));
}
uint64_t QbSdkUtilsAndroid::GetFreeDiskSpaceBytes(bool inside) {
  // A Java long, read as unsigned.
  return static_cast<uint64_t>(AndroidJavaClass::As<int64_t>(Call("GetFreeDiskSpaceBytes", {inside})));
}
void QbSdkUtilsAndroid::OpenSystemSettingsHome() { Call("OpenSystemSettingsHome"); }
void QbSdkUtilsAndroid::OpenSystemSettingsStorage() { Call("OpenSystemSettingsStorage"); }
void QbSdkUtilsAndroid::OpenSystemSettingsApp() { Call("OpenSystemSettingsApp"); }

// Does not go through Java, so it works even when the class was not found. Tag net with message up
// gives "[net] up", and every kind except Warn is written as a plain log entry.
void QbSdkUtilsAndroid::Log(LogKind type, std::string_view tag, std::string_view msg) {
  std::string line = "[";
  line.append(tag).append("] ").append(msg);
  engine::Logger::Write(type == LogKind::Warn ? engine::LogType::Warning : engine::LogType::Log, line);
}

void QbSdkUtilsAndroid::hideBottomUIMenu() { Call("hideBottomUIMenu"); }
void QbSdkUtilsAndroid::ExitGame() { Call("exitGame"); }
std::string QbSdkUtilsAndroid::getMetaData(const std::string& datakey) {
  return AndroidJavaClass::As<std::string>(Call("getMetaData", {datakey}));
}
void QbSdkUtilsAndroid::GotoApplicationStore(const std::string& /*appid*/) { Call("gotoGooglePlayStore"); }
void QbSdkUtilsAndroid::launchPick() { Call("launchPick"); }
void QbSdkUtilsAndroid::launchCamera() { Call("launchCamera"); }
void QbSdkUtilsAndroid::setCropParam(int32_t aspectX, int32_t aspectY, int32_t outputX, int32_t outputY) {
  Call("setCropParam", {aspectX, aspectY, outputX, outputY});
}

void QbSdkUtilsAndroid::ShowWebView(const std::string& webUrl) {
  // Written before the Java call, so the line appears even if that call throws.
  engine::Debug::Log("[qb] android ShowWebView ()." + UrlForLog(webUrl));
  Call("ShowWebViewDialog", {webUrl});
}

// The spelling "quaryDeviceLevel" is the name sent to Java and must not be changed on this side
// alone.
void QbSdkUtilsAndroid::QueryDeviceLevel(const std::string& json) { Call("quaryDeviceLevel", {json}); }

std::string QbSdkUtilsAndroid::GetStringResource(const std::string& key) {
  return AndroidJavaClass::As<std::string>(Call("getStringResource", {key}));
}
std::string QbSdkUtilsAndroid::GetSubChannelId() { return CallString("getSubChannelId"); }
// The answer is handled by the OnFetchRegionInfo branch of Utils, which passes it to QbSdkUtils.
void QbSdkUtilsAndroid::FetchRegionInfo() { Call("fetchRegionInfo"); }

std::string QbSdkUtilsAndroid::FetchClientIP() {
  LogD("[QbSdkUtilsAndroid][FetchClientIP]LmSdkAndroid.FetchClientIP");
  // Unlike FetchRegionInfo, this returns its answer directly to the caller.
  return CallString("fetchClientIP");
}
void QbSdkUtilsAndroid::SetLaunchRequestTimeout(int32_t timeout) { Call("setLaunchRequestTimeout", {timeout}); }
void QbSdkUtilsAndroid::SetPassportRequestTimeout(int32_t timeout) { Call("setPassportRequestTimeout", {timeout}); }

QbThermalState QbSdkUtilsAndroid::RequestThermalHeadroomStatus(float headroom) {
  // Uses the same mapping as the callback path, so a negative status from Java becomes Unknown.
  return ThermalStateFromPlatform(AndroidJavaClass::As<int32_t>(Call("requestThermalHeadroomStatus", {headroom})));
}
QbThermalState QbSdkUtilsAndroid::getCurrentThermalStatus() {
  return ThermalStateFromPlatform(AndroidJavaClass::As<int32_t>(Call("getCurrentThermalStatus")));
}
float QbSdkUtilsAndroid::requestThermalHeadroom(int32_t forecastSeconds) {
  return AndroidJavaClass::As<float>(Call("requestThermalHeadroom", {forecastSeconds}));
}
void QbSdkUtilsAndroid::addThermalStateChangeObserver() { Call("addThermalStateChangeObserver"); }
std::string QbSdkUtilsAndroid::GetCurrentTimeZone() { return CallString("getCurrentTimeZone"); }

}  // namespace qbgame::Android
