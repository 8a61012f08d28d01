// The device utilities on the headless SDK: the forwards and their
// mappings, the callback dispatch table, thermal state and region results
// through the main-thread queue, the engine language and the device level.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/PlayerPrefs.h"
#include "platform/sdk/QbSdkUtils.h"
#include "platform/sdk/QbSdkUtilsAndroid.h"
#include "platform/sdk/SdkFixture.h"

namespace {

using namespace qbgame;
using sdk_testing::Recorder;

constexpr const char* kUtils = "QbSdkUtilsAndroid";

struct UtilRecorder : QbUtilDelegate {
  explicit UtilRecorder(Recorder& r) : rec(r) {}
  static std::string Err(const std::shared_ptr<QbError>& e) { return e ? std::to_string(e->ErrorCode) : "null"; }
  void OnRequestPermissionResult(const std::optional<QbDictionary>& result) override {
    rec.Add(result ? "permissions " + std::to_string(result->size()) : "permissions null");
  }
  void clipPhotoPathSuccess(const std::string& path) override { rec.Add("clipSuccess " + path); }
  void clipPhotoPathFailed(std::shared_ptr<QbError> e) override { rec.Add("clipFailed " + Err(e)); }
  void compressedPictureResult(std::shared_ptr<QbError> e, const std::string& path, const std::string& size) override {
    rec.Add("compressed " + Err(e) + " '" + path + "' '" + size + "'");
  }
  void showPictureCallback(std::shared_ptr<QbError> e) override { rec.Add("show " + Err(e)); }
  void openGalleryCallback(std::shared_ptr<QbError> e, const std::string& path) override {
    rec.Add("gallery " + Err(e) + " '" + path + "'");
  }
  void OnQueryDeviceLevelSuccess(const std::string& m) override { rec.Add("level " + m); }
  void OnQueryDeviceLevelFail() override { rec.Add("level failed"); }
  void OnFetchCountryCodeResult(const std::string& code) override { rec.Add("country '" + code + "'"); }
  Recorder& rec;
};

class QbDeviceUtilsTest : public sdk_testing::SdkTest {
 protected:
  void SetUp() override {
    SdkTest::SetUp();
    QbSdk::Instance();
    QbSdkUtils::Instance().SetUtilDelegate(std::make_shared<UtilRecorder>(rec));
    engine::javabridge::JavaBridge::ClearCalls();
  }
  void Push(const nlohmann::json& text) { sdk->Push(kUtils, text.dump()); }
  QbSdkUtils& utils() { return QbSdkUtils::Instance(); }
  size_t CallsOf(std::string_view method) {
    size_t n = 0;
    for (const auto& m : Methods(kUtils)) n += m == method;
    return n;
  }
};

TEST_F(QbDeviceUtilsTest, TheDispatchTableReachesTheListener) {
  struct Case {
    nlohmann::json text;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {{{"callback_function_name", "onFetchCountryCodeResult"}, {"countryCode", "DE"}}, {"country 'DE'"}},
      {{{"callback_function_name", "onFetchCountryCodeResult"}}, {"country ''"}},
      {{{"callback_function_name", "OnFetchCountryCodeResult"}, {"countryCode", "DE"}}, {}},
      {{{"callback_function_name", "openGalleryCallback"}, {"error", R"({"errorCode":7})"}, {"path", "/p"}},
       {"gallery 7 '/p'"}},
      {{{"callback_function_name", "openGalleryCallback"}}, {"gallery null ''"}},
      {{{"callback_function_name", "compressedPictureResult"}, {"path", "/c"}, {"size", 12}},
       {"compressed null '/c' '12'"}},
      {{{"callback_function_name", "showPictureCallback"}}, {"show null"}},
      {{{"callback_function_name", "clipPhotoPathSuccess"}, {"path", "/x"}}, {"clipSuccess /x"}},
      {{{"callback_function_name", "clipPhotoPathFailed"}, {"error", R"({"errorCode":3})"}}, {"clipFailed 3"}},
      {{{"callback_function_name", "OnQueryDeviceLevelSuccess"}, {"query_result", "{}"}}, {"level {}"}},
      {{{"callback_function_name", "OnQueryDeviceLevelFail"}}, {"level failed"}},
      {{{"callback_function_name", "OnRequestPermissionResult"}, {"permissions", R"({"cam":true,"mic":false})"}},
       {"permissions 2"}},
      {{{"callback_function_name", "OnRequestPermissionResult"}, {"permissions", "[1]"}}, {"permissions null"}},
  };
  for (const Case& c : cases) {
    rec.calls.clear();
    Push(c.text);
    Deliver();
    EXPECT_EQ(rec.calls, c.expected) << c.text.dump();
  }
}

// The dispatch queues the change once more, and what a drain queues runs in the next frame.
TEST_F(QbDeviceUtilsTest, ThermalChangesReachTheListenersOneFrameAfterTheirDispatch) {
  std::vector<QbThermalState> seen;
  utils().AddThermalStatusChangedDelegate([&](QbThermalState s) { seen.push_back(s); });
  struct Case {
    nlohmann::json text;
    QbThermalState expected;
  };
  const std::vector<Case> cases = {
      {{{"callback_function_name", "OnThermalStatusChanged"}, {"thermalState", 3}}, QbThermalState::Severe},
      {{{"callback_function_name", "OnThermalStatusChanged"}, {"thermalState", 0}}, QbThermalState::None},
      {{{"callback_function_name", "OnThermalStatusChanged"}, {"thermalState", 6}}, QbThermalState::Shutdown},
      {{{"callback_function_name", "OnThermalStatusChanged"}, {"thermalState", 7}}, QbThermalState::Unknown},
      {{{"callback_function_name", "OnThermalStatusChanged"}, {"thermalState", 9}}, QbThermalState::Unknown},
      {{{"callback_function_name", "OnThermalStatusChanged"}, {"thermalState", -2}}, QbThermalState::Unknown},
      {{{"callback_function_name", "OnThermalStatusChanged"}}, QbThermalState::Unknown},
  };
  for (const Case& c : cases) {
    seen.clear();
    Push(c.text);
    Deliver(1);
    EXPECT_TRUE(seen.empty()) << c.text.dump();
    Step();
    ASSERT_EQ(seen.size(), 1u) << c.text.dump();
    EXPECT_EQ(seen[0], c.expected) << c.text.dump();
  }
  EXPECT_TRUE(m_log.Contains("[qb] [QbSdkUtils][Qb_InnerOnThermalStatusChangedDelegate] State:Unknown"));
}

TEST_F(QbDeviceUtilsTest, TheThermalObserverStartsOnceAProcess) {
  QbSdkUtils::GetThermalStateDelegate a = [](QbThermalState) {};
  QbSdkUtils::GetThermalStateDelegate b = [](QbThermalState) {};
  utils().AddThermalStatusChangedDelegate(a);
  utils().AddThermalStatusChangedDelegate(b);
  EXPECT_EQ(CallsOf("addThermalStateChangeObserver"), 1u);
  EXPECT_TRUE(utils().IsSetThermalStatusChangedDelegate);
  utils().m_ThermalStatusChangedDelegate.Clear();
  utils().AddThermalStatusChangedDelegate([](QbThermalState) {});
  Step();
  EXPECT_EQ(CallsOf("addThermalStateChangeObserver"), 1u);

  // The platform's status is mapped the same way on every path.
  sdk->Script().thermalStatus = 3;
  EXPECT_EQ(utils().getCurrentThermalStatus(), QbThermalState::Severe);
  sdk->Script().thermalStatus = 7;
  EXPECT_EQ(utils().RequestThermalHeadroomStatus(0.5f), QbThermalState::Unknown);
  sdk->Script().thermalStatus = -1;
  EXPECT_EQ(utils().getCurrentThermalStatus(), QbThermalState::Unknown);
}

TEST_F(QbDeviceUtilsTest, RegionResultsAreQueuedForTheirListeners) {
  std::vector<std::string> seen;
  utils().FetchRegionInfoDelegate.Add([&](std::optional<QbDictionary> info, std::shared_ptr<QbError> error) {
    if (info) {
      seen.push_back("info " + std::any_cast<std::string>(info->at("region")));
    } else {
      seen.push_back("error " + std::to_string(error ? error->ErrorCode : -1));
    }
  });
  // Each result is queued once more by its dispatch: two frames.
  Push({{"callback_function_name", "OnFetchRegionInfo"}});
  Deliver(2);
  EXPECT_TRUE(seen.empty());

  utils().FetchRegionInfo();
  Deliver(2);
  sdk->Script().regionError = R"({"errorCode":21})";
  utils().FetchRegionInfo();
  Deliver(2);
  EXPECT_EQ(seen, (std::vector<std::string>{"info headless", "error 21"}));
  EXPECT_EQ(LinesWith("[qb] [QbSdkUtils][Lm_OnFetchRegionInfo] called"), 2u);
}

TEST_F(QbDeviceUtilsTest, NetworkAndAuthorisationValuesAreKeptInRange) {
  const std::vector<std::pair<int32_t, QbNetworkType>> cases = {
      {0, QbNetworkType::QbNetworkTypeNone},    {1, QbNetworkType::QbNetworkTypeWifi},
      {5, QbNetworkType::QbNetworkTypeWWAN5G},  {6, QbNetworkType::QbNetworkTypeUnknown},
      {99, QbNetworkType::QbNetworkTypeUnknown}, {-1, QbNetworkType::QbNetworkTypeUnknown}};
  for (const auto& [platform, expected] : cases) {
    sdk->Script().networkType = platform;
    EXPECT_EQ(utils().GetNetworkType(), expected) << platform;
  }
  EXPECT_EQ(utils().GetIDFATrackingAuthorization(), QbIDFAAuthorizationStatus::Unkown);
  EXPECT_EQ(utils().GetIDFA(), std::nullopt);
  EXPECT_FALSE(utils().HasIDFA());
}

TEST_F(QbDeviceUtilsTest, TheEngineLanguageIsStoredOnce) {
  const char* was = std::getenv("LC_ALL");
  const std::string saved = was ? was : "";
  setenv("LC_ALL", "fi_FI.UTF-8", 1);
  EXPECT_EQ(utils().GetEngineLanguage(), "fu");
  EXPECT_EQ(engine::PlayerPrefs::GetString("qb-language"), "fu");
  EXPECT_FALSE(m_log.Contains("GetLanguage from local"));
  setenv("LC_ALL", "de_DE.UTF-8", 1);
  EXPECT_EQ(utils().GetEngineLanguage(), "fu");
  EXPECT_TRUE(m_log.Contains("GetLanguage from local"));
  if (was) {
    setenv("LC_ALL", saved.c_str(), 1);
  } else {
    unsetenv("LC_ALL");
  }
  const std::vector<std::tuple<const char*, const char*, const char*, const char*>> table = {
      {"fi", "", "", "fu"},       {"zh", "Hans", "CN", "zh-CN"}, {"zh", "", "TW", "zh-TW"}, {"zh", "Hant", "", "zh-TW"},
      {"zh", "", "", "zh-CN"},    {"nb", "", "NO", "nn"},        {"hi", "", "IN", "en"},    {"xx", "", "", "en"},
      {"sr", "", "RS", "sr"},     {"he", "", "IL", "he"}};
  for (const auto& [iso, script, country, code] : table) {
    EXPECT_EQ(QbSdkUtils::EngineLanguageCode(iso, script, country), code) << iso;
  }
}

TEST_F(QbDeviceUtilsTest, QueryDeviceLevelSendsItsEntriesInOrder) {
  utils().QueryDeviceLevel("x");
  const auto* call = LastCall(kUtils, "quaryDeviceLevel");
  ASSERT_NE(call, nullptr);
  ASSERT_EQ(call->args.size(), 1u);
  const auto json = nlohmann::ordered_json::parse(std::get<std::string>(call->args[0]));
  std::vector<std::string> keys;
  for (auto it = json.begin(); it != json.end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"model", "width", "height", "sysversion", "gravendor", "graname",
                                            "graversion", "sysmemory", "gramemory", "mrt", "processor",
                                            "processorfrequency", "processorcount", "gameName"}));
  EXPECT_EQ(json["gameName"], "x");
  EXPECT_EQ(json["mrt"], "8");
  EXPECT_TRUE(m_log.Contains("[qb] QueryDeviceLevel:{\"model\":"));
  Deliver();
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"level {\"level\":2}"}));
}

TEST_F(QbDeviceUtilsTest, GuardsAndLinesOfTheirOwn) {
  EXPECT_EQ(utils().GetStringResource(""), "");
  EXPECT_EQ(CallsOf("getStringResource"), 0u);
  EXPECT_TRUE(m_log.Contains("[qb] GetStringResource key is null"));
  sdk->Script().stringResources["app_name"] = "Harbor";
  EXPECT_EQ(utils().GetStringResource("app_name"), "Harbor");

  utils().ShowWebView("https://h/p?token=s#f");
  const auto* web = LastCall(kUtils, "ShowWebViewDialog");
  ASSERT_NE(web, nullptr);
  EXPECT_EQ(web->args, (std::vector<engine::javabridge::JavaValue>{std::string("https://h/p?token=s#f")}));
  EXPECT_EQ(LinesWith("token"), 0u) << AllLines();
  bool lineEnds = false;
  for (const auto& e : m_log.Entries()) {
    const std::string& m = e.message;
    lineEnds = lineEnds || (m.starts_with("[qb] android ShowWebView ().") && m.ends_with("https://h/p"));
  }
  EXPECT_TRUE(lineEnds) << AllLines();

  utils().GotoApplicationStore("id-1");
  utils().GotoApplicationStore("id-2");
  std::vector<size_t> storeArgs;
  for (const auto& c : engine::javabridge::JavaBridge::Calls()) {
    if (c.method == "gotoGooglePlayStore") storeArgs.push_back(c.args.size());
  }
  EXPECT_EQ(storeArgs, (std::vector<size_t>{0, 0}));
  EXPECT_TRUE(m_log.Contains("[qb] GotoApplicationStore: id-1"));

  utils().setCropParam(1, 2, 300, 400);
  EXPECT_EQ(LastCall(kUtils, "setCropParam")->args,
            (std::vector<engine::javabridge::JavaValue>{int32_t{1}, int32_t{2}, int32_t{300}, int32_t{400}}));
  EXPECT_EQ(utils().FetchClientIP(), "");
  EXPECT_TRUE(m_log.Contains("[qb] [QbSdkUtilsAndroid][FetchClientIP]LmSdkAndroid.FetchClientIP"));
  utils().SetLaunchRequestTimeout(15);
  EXPECT_TRUE(m_log.Contains("[qb] setLaunchRequestTimeout 15"));
  EXPECT_EQ(utils().GetHashKey(), std::nullopt);
}

TEST_F(QbDeviceUtilsTest, AJavaFailureReachesTheCaller) {
  sdk->FailMethod(kUtils, "getDeviceName", "java.lang.RuntimeException: down");
  EXPECT_THROW(utils().GetDeviceName(), engine::javabridge::JavaException);
  EXPECT_EQ(Android::UrlForLog("https://a/b#x?y"), "https://a/b");
  EXPECT_EQ(Android::UrlForLog("plain"), "plain");
}

}  // namespace
