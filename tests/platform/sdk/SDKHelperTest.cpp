// The SDK's Lua facade: its language table, fixed answers, guarded calls and
// the survey that is never opened; and the trace points' lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/SafeActionHelp.h"
#include "platform/sdk/SDKHelper.h"
#include "platform/sdk/SDKTraceDataHelper.h"
#include "platform/sdk/SdkFixture.h"

namespace {

using Lumora::GameFramework::SafeActionHelp;
using Lumora::GameFramework::SDKHelper;
using Lumora::GameFramework::SDKTraceDataHelper;
using qbgame::QbLanguage;

// Tests here need no module manager, because the helper's calls are static and their effects are
// read back from the bridge's call list and the log.
class SDKHelperTest : public sdk_testing::SdkTest {
 protected:
  void SetUp() override {
    SdkTest::SetUp();
    // The instance is asked for only for its side effects, and after the base set-up, so it finds
    // the headless SDK already installed.
    qbgame::QbSdk::Instance();
  }
};

TEST_F(SDKHelperTest, LanguageCodesMatchExactly) {
  // The lookup takes the whole code and minds case: "ZH_CN" falls back to English although "zh_cn"
  // is Simplified Chinese, and "ar" does so because Arabic is listed as "arab". English is also
  // the answer for an empty or unknown code, so a caller can't tell "en" from a code that wasn't
  // recognised.
  const std::vector<std::pair<std::string, QbLanguage>> cases = {
      {"arab", QbLanguage::Arabic},          {"nl", QbLanguage::Dutch},        {"fr", QbLanguage::French},
      {"de", QbLanguage::German},            {"id", QbLanguage::Indonesian},   {"it", QbLanguage::Italian},
      {"ja", QbLanguage::Japanese},          {"ko", QbLanguage::Korean},       {"pl", QbLanguage::Polish},
      {"pt", QbLanguage::Portuguese},        {"ru", QbLanguage::Russian},      {"zh_cn", QbLanguage::SimplifiedChinese},
      {"es", QbLanguage::Spanish},           {"sv", QbLanguage::Swedish},      {"th", QbLanguage::Thai},
      {"zh_tw", QbLanguage::TraditionalChinese}, {"tr", QbLanguage::Turkish}, {"vi", QbLanguage::Vietnamese},
      {"en", QbLanguage::English},           {"", QbLanguage::English},        {"ZH_CN", QbLanguage::English},
      {"ar", QbLanguage::English},           {"no", QbLanguage::English},      {"ms", QbLanguage::English}};
  for (const auto& [code, language] : cases) EXPECT_EQ(SDKHelper::GetSDKLanguageEnum(code), language) << code;
}

TEST_F(SDKHelperTest, TheSurveyAnswersBeforeItReturns) {
  std::vector<std::string> answers;
  int32_t key = 0;
  // No frame runs between this call and the checks, so the callback must fire inside the call
  // itself, and exactly once. The key is an out parameter: it goes in as 0 and comes back
  // positive.
  SDKHelper::OpenWjxSurvey("c", "q", [&](std::string text) { answers.push_back(std::move(text)); }, key);
  EXPECT_EQ(answers, (std::vector<std::string>{"WJX_SDK_UNAVAILABLE"}));
  EXPECT_GT(key, 0);
  // The key is handed out but already spent: the action is no longer registered under it once the
  // answer has been given.
  EXPECT_FALSE(SafeActionHelp::ContainKey(key));
}

TEST_F(SDKHelperTest, AFailingGuardedCallAnswersFalseWithOneWarning) {
  // The permission is granted first, so the false further down can only come from the failing call
  // and not from a missing grant.
  sdk->Script().permissions["camera"] = true;
  EXPECT_TRUE(SDKHelper::CheckSelfPermission("camera"));
  // These are the Java method names, which start in lower case, while the warnings use the
  // helper's own names.
  for (const char* method : {"checkSelfPermission", "shouldShowRequestPermissionRationale", "requestPermissions",
                             "launchPick", "launchCamera", "setCropParam"}) {
    sdk->FailMethod("QbSdkUtilsAndroid", method, "java.lang.SecurityException: denied");
  }
  // Clearing here makes the count of six exact, one warning for each guarded call below.
  m_log.Clear();
  EXPECT_FALSE(SDKHelper::CheckSelfPermission("camera"));
  EXPECT_FALSE(SDKHelper::ShouldShowRequestPermissionRationale("camera"));
  EXPECT_NO_THROW(SDKHelper::RequestPermissions("camera"));
  EXPECT_NO_THROW(SDKHelper::LaunchPick());
  EXPECT_NO_THROW(SDKHelper::LaunchCamera());
  EXPECT_NO_THROW(SDKHelper::SetCropParam(1, 1, 2, 2));
  const auto warnings = m_log.Messages(engine::LogType::Warning);
  // This has to stop the test on a mismatch, since the lines below index up to warnings[5]. The
  // warnings stand in call order, so the last one belongs to SetCropParam.
  ASSERT_EQ(warnings.size(), 6u);
  EXPECT_EQ(warnings[0], "SDKHelper.CheckSelfPermission failed: java.lang.SecurityException: denied");
  EXPECT_NE(warnings[5].find("SetCropParam"), std::string::npos);
}

TEST_F(SDKHelperTest, FixedAnswersAndForwards) {
  // The answer is false even though true is passed in.
  EXPECT_FALSE(SDKHelper::SetGradualRolloutTag(true));
  EXPECT_EQ(SDKHelper::CheckSelfIOSPermission(), 2);
  EXPECT_TRUE(SDKHelper::SupportsCustomAvatarUpload());

  // Despite its name the call lands on the Android utility class, and it hands Java a single true
  // that the caller never supplied.
  SDKHelper::GetFreeDiskSpaceBytesIOS();
  const auto* disk = LastCall("QbSdkUtilsAndroid", "GetFreeDiskSpaceBytes");
  ASSERT_NE(disk, nullptr);
  EXPECT_EQ(disk->args, (std::vector<engine::javabridge::JavaValue>{true}));

  SDKHelper::ShowConversation();
  SDKHelper::OpenSystemSettingsStorage();
  SDKHelper::SetSDKLanguage(QbLanguage::German);
  // The scripted number 4 comes back as the 4G value.
  sdk->Script().networkType = 4;
  EXPECT_EQ(SDKHelper::getNetworkType(), qbgame::QbNetworkType::QbNetworkTypeWWAN4G);
  EXPECT_EQ(Methods("QbHelpshiftWrapper"), (std::vector<std::string>{"showConversation"}));
  EXPECT_NE(LastCall("QbSdkUtilsAndroid", "OpenSystemSettingsStorage"), nullptr);
  EXPECT_NE(LastCall("QbSdkWrapper", "setGameLanguage"), nullptr);

  // Empty hooks take their arguments and do nothing.
  engine::javabridge::JavaBridge::ClearCalls();
  // The call list was emptied just above, so finding it empty afterwards shows that none of the
  // three reached Java.
  SDKHelper::SDKLogout();
  SDKHelper::TraceData("e", "{}", 1);
  SDKHelper::RequestUnreadMessagesCount(true);
  EXPECT_TRUE(engine::javabridge::JavaBridge::Calls().empty());
}

TEST_F(SDKHelperTest, EachTracePointWritesOneLine) {
  SDKTraceDataHelper::TraceData_FirstGameStart();
  SDKTraceDataHelper::TraceData_Launch("CheckAssets");
  SDKTraceDataHelper::TraceData_LaunchSplitAssetDownloadBtnClick("enter");
  SDKTraceDataHelper::TraceData_SplitAssetDownloadSuccess("background");
  SDKTraceDataHelper::TraceData_WaitModuleInit("M", 5.0f);
  SDKTraceDataHelper::TraceData_SDKInstallSuccess();
  SDKTraceDataHelper::TraceData_SDKInstallError();
  SDKTraceDataHelper::TraceData_Launch_MainTainNotice();
  SDKTraceDataHelper::TraceData_Custom("device", "{}");
  // Nine calls give nine lines, so a trace point added to the list above needs this number raised
  // with it.
  EXPECT_EQ(LinesWith("[Trace] "), 9u) << AllLines();
}

}  // namespace
