#include "platform/sdk/QbAndroidWrappers.h"

#include <gtest/gtest.h>

#include "platform/sdk/SdkFixture.h"

namespace {

using namespace qbgame;
using engine::javabridge::JavaValue;
using sdk_testing::AccountDelegate;
using sdk_testing::PaymentDelegate;
using sdk_testing::SdkDelegate;

class QbCallbackDispatchTest : public sdk_testing::SdkTest {
 protected:
  void SetUp() override {
    SdkTest::SetUp();
    QbSdk::Instance().SetDelegate(std::make_shared<SdkDelegate>(rec));
    QbAccount::Instance().SetDelegate(std::make_shared<AccountDelegate>(rec));
    QbPayment::Instance().SetDelegate(std::make_shared<PaymentDelegate>(rec));
    QbHelpshift::Instance().SetDelegate(std::make_shared<sdk_testing::HelpshiftDelegate>());
    m_log.Clear();
  }
};

TEST_F(QbCallbackDispatchTest, InstallSuccessRunsOnceOnTheMainThreadInTheNextDrain) {
  sdk->Push("QbSdkWrapper", R"({"callback_function_name":"OnSdkInstallSuccess"})");
  sdk->WaitIdle();
  EXPECT_TRUE(rec.calls.empty()) << "the platform thread only queues";
  EXPECT_TRUE(m_log.Contains(R"([qb] synMainThread QbSdkAndroid action in：{"callback_function_name":"OnSdkInstallSuccess"})"));
  Step();
  ASSERT_EQ(rec.calls, (std::vector<std::string>{"OnSdkInstallSuccess ''"}));
  EXPECT_EQ(rec.threads[0], std::this_thread::get_id());
  Step(2);
  EXPECT_EQ(rec.calls.size(), 1u);
}

TEST_F(QbCallbackDispatchTest, ScriptedAnswersReachTheDelegates) {
  QbSdk::Instance().Install();
  QbAccount::Instance().Login();
  QbPayment::Instance().StartHelper(nullptr);
  QbPayment::Instance().Buy("gem_1", "cargo");
  QbAccount::Instance().Logout();
  Deliver();
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"OnSdkInstallSuccess ''", "OnLoginSuccess headless-player",
                                                 "OnInitializeSuccess null", "OnPurchaseSuccess gem_1 cargo",
                                                 "OnLogout"}));
  ASSERT_NE(QbAccount::Instance().GetSession(), nullptr);
  EXPECT_EQ(QbAccount::Instance().GetSession()->SessionKey, "headless-session");
}

TEST_F(QbCallbackDispatchTest, ScriptedErrorsGoThroughTheErrorReader) {
  sdk->Script().installError = R"({"errorCode":31})";
  sdk->Script().loginError = R"({"errorCode":32})";
  sdk->Script().storeInitError = "broken";
  sdk->Script().purchaseError = R"({"errorCode":34,"paymentError":"{\"product_id\":\"g\"}"})";
  QbSdk::Instance().Install();
  QbAccount::Instance().Login();
  QbPayment::Instance().StartHelper(nullptr);
  QbPayment::Instance().Buy("g", "c");
  Deliver();
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"OnSdkInstallError 31", "OnLoginError 32", "OnInitializeError 9999",
                                                 "OnPurchaseError 34"}));
  EXPECT_FALSE(QbSdk::Instance().IsSdkInstalled());
}

TEST_F(QbCallbackDispatchTest, DelayedAnswersArriveInALaterFrame) {
  sdk->Script().delay = std::chrono::milliseconds(30);
  QbSdk::Instance().Install();
  Step();
  EXPECT_TRUE(rec.calls.empty());
  Deliver();
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"OnSdkInstallSuccess ''"}));
}

TEST_F(QbCallbackDispatchTest, LogoutKeepsTheSession) {
  QbAccount::Instance().Login();
  Deliver();
  auto session = QbAccount::Instance().Session;
  ASSERT_NE(session, nullptr);
  sdk->Push("QbAccountWrapper", R"({"callback_function_name":"OnLogout"})");
  Deliver();
  EXPECT_EQ(QbAccount::Instance().Session, session);
  EXPECT_EQ(rec.calls.back(), "OnLogout");
}

TEST_F(QbCallbackDispatchTest, AnUnreadableSessionIsALoginError) {
  QbAccount::Instance().Login();
  Deliver();
  ASSERT_NE(QbAccount::Instance().Session, nullptr);
  rec.calls.clear();
  sdk->Push("QbAccountWrapper", R"({"callback_function_name":"OnLoginSuccess","session":"{\"tdid\":\"t\"}"})");
  Deliver();
  EXPECT_EQ(QbAccount::Instance().Session, nullptr);
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"OnLoginError 9999"}));
}

TEST_F(QbCallbackDispatchTest, StoreInitialisationPassesNoList) {
  sdk->Push("QbPaymentCNWrapper",
            R"({"callback_function_name":"OnPaymentInitializeSuccess","products":[{"product_id":"a"}]})");
  Deliver();
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"OnInitializeSuccess null"}));
}

TEST_F(QbCallbackDispatchTest, UnknownNamesWriteOnlyTheTwoDebugLines) {
  struct Case {
    const char* className;
    const char* word;
  };
  for (const Case c : {Case{"QbSdkWrapper", "QbSdkAndroid"}, Case{"QbAccountWrapper", "QbAccountAndroid"},
                       Case{"QbPaymentCNWrapper", "QbPaymentCNAndroid"},
                       Case{"QbHelpshiftWrapper", "QbHelpshiftAndroid"}}) {
    SCOPED_TRACE(c.className);
    sdk->Push(c.className, R"({"callback_function_name":"onsdkinstallsuccess"})");
    sdk->WaitIdle();
    m_log.Clear();
    Step();
    EXPECT_TRUE(rec.calls.empty());
    std::vector<std::string> lines;
    for (const auto& e : m_log.Entries()) {
      if (e.message.find("synMainThread actionTaskQueue") == std::string::npos &&
          e.message.find("synMainThread get action") == std::string::npos) {
        lines.push_back(e.message);
      }
    }
    EXPECT_EQ(lines, (std::vector<std::string>{R"([qb] onCommonResult:{"callback_function_name":"onsdkinstallsuccess"})"}));
  }
  // The help desk calls nothing even for names the others know.
  sdk->Push("QbHelpshiftWrapper", R"({"callback_function_name":"OnLogout"})");
  Deliver();
  EXPECT_TRUE(rec.calls.empty());
}

TEST_F(QbCallbackDispatchTest, AMalformedTextEndsThatDrainAndTheRestRunNextFrame) {
  sdk->Push("QbSdkWrapper", "{not json");
  sdk->Push("QbSdkWrapper", R"({"callback_function_name":"OnSdkInstallError"})");
  sdk->Push("QbSdkWrapper", R"({"callback_function_name":"OnSdkInstallSuccess"})");
  sdk->WaitIdle();
  Step();
  EXPECT_TRUE(rec.calls.empty());
  EXPECT_TRUE(m_log.Contains("SDK callback text is not JSON: syntax error at byte 3")) << AllLines();
  Step();
  EXPECT_TRUE(rec.calls.empty()) << "an entry its row reads is missing";
  EXPECT_TRUE(m_log.Contains("\"error\" is missing"));
  Step();
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"OnSdkInstallSuccess ''"}));
  EXPECT_TRUE(m_log.Contains("[qb] synMainThread QbSdkAndroid action in：<9 bytes, not JSON>"));
}

TEST_F(QbCallbackDispatchTest, AMissingJavaMethodInAGuardedCallIsLoggedAndReturns) {
  sdk->FailMethod("QbSdkWrapper", "setDebug", "java.lang.NoSuchMethodError: setDebug");
  QbSdk::Instance().SetDebug(true);
  EXPECT_TRUE(m_log.Contains(
      "[qb]  QbSdkWrapper missing or failed method: setDebug, error: java.lang.NoSuchMethodError: setDebug"));
  EXPECT_TRUE(QbSdk::Instance().Debugable);
  EXPECT_TRUE(QbSdkUtils::Instance().debugEnable);

  // Unguarded calls raise in the caller.
  sdk->FailMethod("QbAccountWrapper", "login", "java.lang.RuntimeException: down");
  EXPECT_THROW(QbAccount::Instance().Login(), engine::javabridge::JavaException);
}

// A process in which the bridge has no SDK classes.
class QbNoBridgeTest : public testing_support::CoreTest {};

TEST_F(QbNoBridgeTest, GuardedCallsWithoutTheClassOnlyLog) {
  engine::javabridge::JavaBridge::ClearCalls();
  Android::QbSdkAndroid::Instance().startGameServer();
  EXPECT_TRUE(m_log.Contains("[qb]  Unable to find QbSdkWrapper"));
  EXPECT_TRUE(m_log.Contains("[qb]  Unable to find GamePlayer"));
  EXPECT_TRUE(m_log.Contains("[qb]  QbSdkWrapper is null, unable to call: startGameServer"));
  EXPECT_TRUE(engine::javabridge::JavaBridge::Calls().empty());
  EXPECT_THROW(Android::QbSdkAndroid::Instance().IsSdkInstalled(), engine::javabridge::JavaException);
}

TEST_F(QbCallbackDispatchTest, StartHelperSendsOneJsonArray) {
  const std::vector<std::string> two = {"gem_1", "gem_2"};
  QbPayment::Instance().StartHelper(&two);
  const std::vector<std::string> none;
  QbPayment::Instance().StartHelper(&none);
  QbPayment::Instance().StartHelper(nullptr);
  std::vector<JavaValue> sent;
  for (const auto& call : engine::javabridge::JavaBridge::Calls()) {
    if (call.method == "startHelper") {
      ASSERT_EQ(call.args.size(), 1u);
      sent.push_back(call.args[0]);
    }
  }
  EXPECT_EQ(sent, (std::vector<JavaValue>{std::string(R"(["gem_1","gem_2"])"), std::string("[]"), std::string("[]")}));
  EXPECT_TRUE(m_log.Contains("[qb]  Trying to start payment helper."));
  EXPECT_TRUE(m_log.Contains(R"([qb]  productids:["***","***"])"));
}

TEST_F(QbCallbackDispatchTest, TheActivityIsReadFromThePlayerClass) {
  bool read = false;
  for (const auto& call : engine::javabridge::JavaBridge::Calls()) {
    read = read || (call.fieldRead && call.className == "GamePlayer" && call.method == "currentActivity");
  }
  EXPECT_TRUE(read);
  EXPECT_FALSE(m_log.Contains("Unable to find"));
}

TEST_F(QbCallbackDispatchTest, ASecondDelegateReplacesTheProxy) {
  sdk_testing::Recorder second;
  QbSdk::Instance().SetDelegate(std::make_shared<SdkDelegate>(second));
  QbSdk::Instance().Install();
  Deliver();
  EXPECT_TRUE(rec.calls.empty());
  EXPECT_EQ(second.calls, (std::vector<std::string>{"OnSdkInstallSuccess ''"}));
}

}  // namespace
