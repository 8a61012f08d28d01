#include "platform/sdk/QbSdk.h"

#include <gtest/gtest.h>

#include <thread>

#include "engine/Application.h"
#include "engine/PlayerPrefs.h"
#include "platform/sdk/QbAndroidWrappers.h"
#include "platform/sdk/QbRequestUtil.h"
#include "platform/sdk/SdkFixture.h"

namespace {

using namespace qbgame;
using engine::javabridge::JavaValue;
using sdk_testing::AccountDelegate;
using sdk_testing::HelpshiftDelegate;
using sdk_testing::PaymentDelegate;
using sdk_testing::SdkDelegate;

class QbSdkFacadeTest : public sdk_testing::SdkTest {};

TEST_F(QbSdkFacadeTest, CreatingTheSdkMakesItsPersistentObject) {
  QbSdk& first = QbSdk::Instance();
  EXPECT_EQ(&first, &QbSdk::Instance());
  engine::GameObject* object = first.SdkObject();
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->Name(), "QBSDKGO");
  EXPECT_TRUE(object->GetComponent<QbSdkMono>() != nullptr);
  EXPECT_EQ(first.QbSdkMB.Get(), object->GetComponent<QbSdkMono>());
  EXPECT_EQ(Internal::QbRequestUtil::Instance(), object->GetComponent<Internal::QbRequestUtil>());
}

TEST_F(QbSdkFacadeTest, NotInstalledBeforeADelegateWithoutAskingJava) {
  QbSdk& sdkFacade = QbSdk::Instance();
  EXPECT_FALSE(sdkFacade.IsSdkInstalled());
  EXPECT_TRUE(Methods("QbSdkWrapper").empty());

  sdkFacade.Install();
  EXPECT_TRUE(m_log.Contains("[qb]  Delegate not set, please call QbSdk.SetDelegate() first."));
  EXPECT_TRUE(Methods("QbSdkWrapper").empty());

  sdkFacade.SetDelegate(std::make_shared<SdkDelegate>(rec));
  EXPECT_FALSE(sdkFacade.IsSdkInstalled()) << "the platform answers now";
  EXPECT_EQ(Methods("QbSdkWrapper"), (std::vector<std::string>{"setDelegate", "isSdkInstalled"}));
  sdkFacade.Install();
  Deliver();
  EXPECT_TRUE(sdkFacade.IsSdkInstalled());
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"OnSdkInstallSuccess ''"}));
}

TEST_F(QbSdkFacadeTest, NullDelegatesAreRefusedAndKeepTheStoredOne) {
  auto sdkDelegate = std::make_shared<SdkDelegate>(rec);
  auto account = std::make_shared<AccountDelegate>(rec);
  QbSdk::Instance().SetDelegate(sdkDelegate);
  QbAccount::Instance().SetDelegate(account);
  engine::javabridge::JavaBridge::ClearCalls();
  m_log.Clear();

  QbSdk::Instance().SetDelegate(nullptr);
  QbAccount::Instance().SetDelegate(nullptr);
  QbHelpshift::Instance().SetDelegate(nullptr);
  QbPayment::Instance().SetDelegate(nullptr);
  EXPECT_EQ(m_log.Messages(engine::LogType::Log),
            (std::vector<std::string>{"[qb] `sdkDelegate` must not be null.", "[qb]  `sdkDelegate` must not be null.",
                                      "[qb] sdkDelegate must not be null.", "[qb]  `sdkDelegate` must not be null."}));
  EXPECT_TRUE(engine::javabridge::JavaBridge::Calls().empty());
  EXPECT_EQ(QbSdk::Instance().Delegate(), sdkDelegate);
  EXPECT_EQ(QbAccount::Instance().GetDelegate(), account);
}

TEST_F(QbSdkFacadeTest, SetDelegateBroadcastsBeforeTheWrapperCall) {
  std::vector<std::string> seen;
  QbSdkUtils::Instance().actions = [&](const std::string& text) {
    seen.push_back(text + " after " + std::to_string(Methods("QbSdkWrapper").size()) + " calls");
  };
  QbSdk::Instance().SetDelegate(std::make_shared<SdkDelegate>(rec));
  EXPECT_EQ(seen, (std::vector<std::string>{R"({"lmid_acion":"lmid_install"} after 0 calls)"}));
}

TEST_F(QbSdkFacadeTest, GameLanguageIsStoredBroadcastAndPassedAsItsNumber) {
  std::vector<std::string> order;
  QbSdkUtils::Instance().actions = [&](const std::string& text) {
    order.push_back("broadcast " + text + " stored " + engine::PlayerPrefs::GetString("qb-language") + " calls " +
                    std::to_string(Methods("QbSdkWrapper").size()));
  };
  QbSdk::Instance().setGameLanguage(QbLanguage::English);
  EXPECT_EQ(order, (std::vector<std::string>{R"(broadcast {"lmid_acion":"lmsdk_language_modify"} stored en calls 0)"}));
  const auto* call = LastCall("QbSdkWrapper", "setGameLanguage");
  ASSERT_NE(call, nullptr);
  ASSERT_EQ(call->args.size(), 1u);
  EXPECT_EQ(call->args[0], JavaValue(int32_t{2}));
  // Saved at once: a fresh reader of the file sees it.
  engine::PrefsStore reread(engine::PlayerPrefs::Bound()->File());
  EXPECT_EQ(reread.GetString("qb-language"), "en");
}

TEST(QbLanguageCodeTest, Table) {
  const std::pair<int, const char*> cases[] = {
      {0, "ar"},  {1, "nl"},  {2, "en"},  {3, "fr"},  {4, "de"},     {5, "id"},  {6, "it"},     {7, "ja"},
      {8, "ko"},  {9, "nn"},  {10, "pl"}, {11, "pt"}, {12, "ru"},    {13, "zh-CN"}, {14, "es"}, {15, "sv"},
      {16, "th"}, {17, "zh-TW"}, {18, "tr"}, {19, "vi"}, {20, "ms"}, {21, "en"}, {-1, "en"}, {99, "en"}};
  for (const auto& [value, code] : cases) {
    EXPECT_EQ(QbSdkUtils::GetLanguageCode(static_cast<QbLanguage>(value)), code) << value;
  }
}

TEST_F(QbSdkFacadeTest, GuardsOfTheAnalyticsCalls) {
  QbSdk& s = QbSdk::Instance();
  s.LogUserLogin("");
  s.LogNewUser("");
  s.TraceData("", "{}", 1);
  EXPECT_TRUE(m_log.Contains("[qb] LogUserLogin uid is null"));
  EXPECT_TRUE(m_log.Contains("[qb] LogNewUser uid is null"));
  EXPECT_TRUE(m_log.Contains("[qb] TraceData eventName is null"));
  EXPECT_TRUE(Methods("QbSdkWrapper").empty());

  s.LogUserLogin("u1");
  s.LogNewUser("u1");
  s.TraceData("ev", "{}", 3);
  s.LogUserInfoUpdate("s", "u", "n", "1", "2", true);
  s.SetGameUserData(nullptr);
  s.startGameServer();
  s.endGameServer();
  s.LogUserLogout();
  EXPECT_TRUE(m_log.Contains("[qb] SetGameUserData userData is null"));
  EXPECT_EQ(Methods("QbSdkWrapper"), (std::vector<std::string>{"logUserLogin", "logNewUser", "traceData",
                                                               "logUserInfoUpdate", "startGameServer",
                                                               "endGameServer", "logUserLogout"}));
  const auto* trace = LastCall("QbSdkWrapper", "traceData");
  ASSERT_NE(trace, nullptr);
  EXPECT_EQ(trace->args, (std::vector<JavaValue>{std::string("ev"), std::string("{}"), int32_t{3}}));
}

TEST_F(QbSdkFacadeTest, LogPaymentForwardsOnlyOnAndroid) {
  const auto before = engine::Application::Platform();
  engine::Application::SetPlatform(engine::RuntimePlatform::LinuxPlayer);
  QbSdk::Instance().LogPayment("p", "c", "d");
  EXPECT_TRUE(Methods("QbSdkWrapper").empty());
  engine::Application::SetPlatform(engine::RuntimePlatform::Android);
  QbSdk::Instance().LogPayment("p", "c", "d");
  QbSdk::Instance().LogPayment("", "c", "d");
  engine::Application::SetPlatform(before);
  EXPECT_EQ(Methods("QbSdkWrapper"), (std::vector<std::string>{"logPayment"}));
  EXPECT_TRUE(m_log.Contains("[qb] LogPayment productId is null"));
}

TEST_F(QbSdkFacadeTest, BuyGuards) {
  QbSdk::Instance();  // its object drains the answers
  QbPayment::Instance().SetDelegate(std::make_shared<PaymentDelegate>(rec));
  m_log.Clear();
  QbPayment::Instance().Buy("", "cargo");
  EXPECT_EQ(m_log.Messages(engine::LogType::Warning), (std::vector<std::string>{"[qb]  `productId` must not be empty."}));
  EXPECT_EQ(Methods("QbPaymentCNWrapper"), (std::vector<std::string>{"setDelegate"}));

  m_log.Clear();
  QbPayment::Instance().Buy("gem", "");
  EXPECT_EQ(m_log.Messages(engine::LogType::Warning),
            (std::vector<std::string>{"[qb]  `throughCargo` is empty, is this really what you want?"}));
  const auto* buy = LastCall("QbPaymentCNWrapper", "buy");
  ASSERT_NE(buy, nullptr);
  EXPECT_EQ(buy->args, (std::vector<JavaValue>{std::string("gem"), std::string()}));
  Deliver();
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"OnPurchaseSuccess gem "}));
}

TEST(GameUserDataTest, OnlySetEntriesInOrder) {
  GameUserData rate;
  rate.exchangeRate = 7;
  EXPECT_EQ(rate.toJsonString(), R"({"exchangeRate":7})");
  EXPECT_EQ(GameUserData().toJsonString(), "{}");
  GameUserData all;
  all.currencyName = "c";
  all.exchangeRate = 3;
  all.partyName = "p";
  all.balance = "b";
  all.zoneName = "z";
  EXPECT_EQ(all.toJsonString(), R"({"zoneName":"z","balance":"b","partyName":"p","exchangeRate":3,"currencyName":"c"})");
}

class QbSessionTest : public testing_support::CoreTest {};

TEST_F(QbSessionTest, FromMessage) {
  auto session = QbSession::FromMessage(R"({"tdid":"t1","session_key":"k1"})");
  ASSERT_NE(session, nullptr);
  EXPECT_EQ(session->GetTdid(), "t1");
  EXPECT_EQ(session->GetSessionKey(), "k1");
  EXPECT_EQ(session->ToJsonString(), R"({"tdid":"t1","session_key":"k1"})");
  session->Clear();
  EXPECT_EQ(session->ToJsonString(), R"({"tdid":null,"session_key":null})");
  EXPECT_EQ(m_log.Count(engine::LogType::Log), 0u);

  for (const char* bad : {R"(["t","k"])", "not json", R"({"tdid":"t1"})", R"({"tdid":"t1","session_key":5})"}) {
    SCOPED_TRACE(bad);
    m_log.Clear();
    EXPECT_EQ(QbSession::FromMessage(bad), nullptr);
    ASSERT_EQ(m_log.Entries().size(), 1u);
    EXPECT_EQ(m_log.Entries()[0].message.rfind("[qb]  Could not create session: ", 0), 0u);
  }
}

TEST_F(QbSdkFacadeTest, HelpshiftCalls) {
  QbHelpshift& help = QbHelpshift::Instance();
  help.SetCustomTags("");
  EXPECT_TRUE(m_log.Contains("[qb] SetCustomTags tagsJson is null"));
  help.SetDelegate(std::make_shared<HelpshiftDelegate>());
  help.ShowConversation();
  help.ShowFAQs();
  help.SetCustomTags(R"({"vip":"gold"})");
  EXPECT_EQ(Methods("QbHelpshiftWrapper"),
            (std::vector<std::string>{"setDelegate", "showConversation", "showFAQs", "setCustomTags"}));
  EXPECT_TRUE(m_log.Contains("[qb] QbHpshiftAndroid callback not null"));
  EXPECT_TRUE(m_log.Contains(R"([qb]  SetCustomTags: {"vip":"***"}.)"));
  EXPECT_STREQ(QbHelpshift::TdHelpshiftDefaultTheme, "lm_helpshift_reset_theme");

}

// ---- the main-thread queue

class QbSdkQueueTest : public sdk_testing::SdkTest {
 protected:
  void SetUp() override {
    SdkTest::SetUp();
    QbSdk::Instance();
  }
};

TEST_F(QbSdkQueueTest, AnActionEnqueuedByAnActionRunsInTheNextFrame) {
  std::vector<int> ran;
  QbSdk::MainThreadEnqueue([&] {
    ran.push_back(1);
    QbSdk::MainThreadEnqueue([&] { ran.push_back(2); });
  });
  QbSdk::MainThreadEnqueue([&] { ran.push_back(3); });
  Step();
  EXPECT_EQ(ran, (std::vector<int>{1, 3}));
  EXPECT_EQ(QbSdkUtils::Instance().PendingCount(), 1u);
  EXPECT_TRUE(m_log.Contains("[qb] synMainThread actionTaskQueue.Count:2"));
  EXPECT_EQ(LinesWith("synMainThread get action"), 2u);
  Step();
  EXPECT_EQ(ran, (std::vector<int>{1, 3, 2}));
  EXPECT_EQ(QbSdkUtils::Instance().PendingCount(), 0u);
  EXPECT_EQ(LinesWith("synMainThread get action"), 3u);
}

// Unbounded it would never let the frame return; the test stops it at 10000.
TEST_F(QbSdkQueueTest, AnActionThatQueuesItselfRunsOnceAFrame) {
  int runs = 0;
  std::function<void()> again = [&] {
    if (++runs < 10000) QbSdk::MainThreadEnqueue(again);
  };
  QbSdk::MainThreadEnqueue(again);
  Step();
  EXPECT_EQ(runs, 1);
  Step(3);
  EXPECT_EQ(runs, 4);
  EXPECT_EQ(QbSdkUtils::Instance().PendingCount(), 1u);
}

TEST_F(QbSdkQueueTest, ActionsFromAnotherThreadRunInOrderInTheNextFrame) {
  Step();
  std::vector<int> ran;
  std::thread producer([&] {
    for (int i = 0; i < 3; ++i) QbSdkUtils::Instance().MainThreadEnqueue([&ran, i] { ran.push_back(i); });
  });
  producer.join();
  EXPECT_TRUE(ran.empty());
  Step();
  EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
}

TEST_F(QbSdkQueueTest, ManyProducersLoseNothingAndKeepEachOnesOrder) {
  constexpr int kThreads = 4;
  constexpr int kEach = 200;
  std::vector<std::pair<int, int>> ran;
  std::vector<std::thread> producers;
  for (int t = 0; t < kThreads; ++t) {
    producers.emplace_back([&ran, t] {
      for (int i = 0; i < kEach; ++i) QbSdkUtils::Instance().MainThreadEnqueue([&ran, t, i] { ran.emplace_back(t, i); });
    });
  }
  // Drains while the producers still run: a frame takes what it can reach.
  for (int frame = 0; frame < 3; ++frame) Step();
  for (auto& p : producers) p.join();
  Step();
  ASSERT_EQ(ran.size(), static_cast<size_t>(kThreads * kEach));
  std::vector<int> next(kThreads, 0);
  for (const auto& [t, i] : ran) EXPECT_EQ(i, next[static_cast<size_t>(t)]++);
}

TEST_F(QbSdkQueueTest, AThrowingActionEndsTheFrameAndTheRestRunNext) {
  std::vector<int> ran;
  QbSdk::MainThreadEnqueue([&] { ran.push_back(1); });
  QbSdk::MainThreadEnqueue([] { throw std::runtime_error("action failed"); });
  QbSdk::MainThreadEnqueue([&] { ran.push_back(3); });
  Step();
  EXPECT_EQ(ran, (std::vector<int>{1}));
  EXPECT_TRUE(m_log.Contains("action failed"));
  Step();
  EXPECT_EQ(ran, (std::vector<int>{1, 3}));
}

TEST_F(QbSdkQueueTest, ANullActionIsDropped) {
  QbSdk::MainThreadEnqueue(nullptr);
  EXPECT_EQ(QbSdkUtils::Instance().PendingCount(), 0u);
  EXPECT_TRUE(m_log.Contains("[qb] synMainThread enqueue action is null"));
}

TEST(QbSdkUtilsTest, LogWritesTheTagAndAWarningOnlyForQbWarn) {
  testing_support::LogCapture log;
  QbSdkUtils::Log(QbSdkUtils::QbLogType::QbWarn, "qb", "w");
  QbSdkUtils::Log(QbSdkUtils::QbLogType::QbError, "qb", "e");
  QbSdkUtils::Log(QbSdkUtils::QbLogType::QbDebug, QbSdkUtils::SdkDemoTag, "d");
  EXPECT_EQ(log.Messages(engine::LogType::Warning), (std::vector<std::string>{"[qb] w"}));
  EXPECT_EQ(log.Messages(engine::LogType::Log), (std::vector<std::string>{"[qb] e", "[qb_demo] d"}));
}

}  // namespace
