// The SDK module on the headless SDK: the install that keeps the launch
// waiting (with its paced retries), the restart, the country code, and the
// delegates' static events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boot/ModuleManager.h"
#include "core/GameConfig.h"
#include "core/TimerModule.h"
#include "engine/PlayerPrefs.h"
#include "platform/sdk/LmUtilsDelegate.h"
#include "platform/sdk/SDKModule.h"
#include "platform/sdk/SdkFixture.h"
#include "platform/sdk/TandrelAccountDelegate.h"
#include "platform/sdk/TandrelPaymentDelegate.h"
#include "platform/sdk/TandrelSdkDelegate.h"

namespace {

using namespace Lumora::GameFramework;

// The number 1201 comes back in the log line that the retry test looks for.
constexpr const char* kError = R"({"errorCode":1201})";

// Records its StartGame, to show when the launch would have let it run.
class LaterModule : public ModuleBase<LaterModule> {
  COBALT_MODULE_NAME("Tests.LaterModule")
 public:
  void StartGame() override { ++starts; }
  int starts = 0;
};

// Drives the modules through a launch by hand. Frames() stands in for the launch loop, and the
// started flag and LaterModule's counter show whether the SDK module is still holding StartGame
// back.
class SDKModuleTest : public sdk_testing::SdkTest {
 protected:
  void SetUp() override {
    SdkTest::SetUp();
    ModuleManager& mgr = ModuleManager::Instance();
    mgr.Add<SDKModule>(true);
    mgr.Add<TimerModule>(true);
    mgr.Add<LaterModule>(true);
  }

  ModuleManager& mgr() { return ModuleManager::Instance(); }
  SDKModule* module() { return SDKModule::Instance(); }

  // What the launch does each frame: the modules' launch update, then the
  // ready check that lets StartGame run.
  void Frames(float seconds) {
    // Adding a half rounds to the nearest frame. The cast alone cuts off the fraction, so a
    // quotient of 8.9999 from float division would lose a frame and shift the pause checks.
    const int frames = static_cast<int>(seconds / kStep + 0.5f);
    for (int i = 0; i < frames; ++i) {
      // The SDK's answers are delivered before the modules update, so a finished install can count
      // in the ready check of the same pass.
      Deliver();
      mgr().UpdateInLaunch();
      std::string name;
      // The flag keeps StartGame to a single run, because the modules stay ready on later passes.
      // IsAllInit needs a string argument, but its content isn't used here.
      if (!started && mgr().IsAllInit(name)) {
        started = true;
        mgr().StartGame();
      }
    }
  }
  size_t Installs() {
    size_t n = 0;
    // Adds 1 for each recorded method named install. The list was cleared in the base set-up, so
    // the total covers the whole test.
    for (const auto& m : Methods("QbSdkWrapper")) n += m == "install";
    return n;
  }

  bool started = false;
};

TEST_F(SDKModuleTest, InstallErrorsAreRetriedWithGrowingPausesUntilASuccess) {
  // The error is scripted before Init because Init itself asks for the install: the count is
  // already 1 before a frame has run.
  sdk->Script().installError = kError;
  mgr().Init();
  EXPECT_EQ(Installs(), 1u);
  EXPECT_FALSE(module()->IsInit());

  Frames(0.9f);  // the first error, then most of the 1 s pause
  EXPECT_EQ(Installs(), 1u);
  // That makes 1.1 s in total, just past the first pause, so the second install has gone out.
  Frames(0.2f);
  EXPECT_EQ(Installs(), 2u);
  EXPECT_TRUE(m_log.Contains("SDK install failed (error 1201); installing again in 1 s"));

  // The second install still fails, as the 2 s message below shows, so the third is the first to
  // profit from this reset.
  sdk->Script().installError.reset();
  // The clock now stands at about 2.8 s. The second pause began shortly after 1 s and ends shortly
  // after 3 s, so nothing new may have been sent. The next 0.5 s carries it to about 3.3 s and
  // over that edge.
  Frames(1.7f);  // the second pause is 2 s
  EXPECT_EQ(Installs(), 2u);
  EXPECT_FALSE(module()->IsInit());
  EXPECT_FALSE(started);
  EXPECT_EQ(LaterModule::Instance()->starts, 0);
  EXPECT_TRUE(m_log.Contains("installing again in 2 s"));
  Frames(0.5f);
  EXPECT_EQ(Installs(), 3u);
  EXPECT_TRUE(module()->IsInit());
  EXPECT_TRUE(started);
  EXPECT_EQ(LaterModule::Instance()->starts, 1);
  // Three installs were asked for, yet the success and its trace points are logged once.
  EXPECT_EQ(LinesWith("SDKModule: SDK installed"), 1u);
  EXPECT_EQ(LinesWith("[Trace] FirstGameStart"), 1u);
  EXPECT_EQ(LinesWith("[Trace] SDKInstallSuccess"), 1u);

  // No retry is left over once the install succeeded.
  Frames(5.0f);
  // Five seconds outlast the 4 s that a third pause would take, so a leftover timer would have
  // fired by now.
  EXPECT_EQ(Installs(), 3u);
}

TEST_F(SDKModuleTest, ThePauseDoublesUpToThirtySeconds) {
  // The pause is 2 to the power of failures minus one, capped at 30: the fifth failure gives 16,
  // and the sixth would give 32 but gets 30. The case of 40 checks that a long run of failures
  // stays at the cap and doesn't overflow the doubling.
  const std::vector<std::pair<int, float>> cases = {{1, 1}, {2, 2}, {3, 4}, {5, 16}, {6, 30}, {40, 30}};
  for (const auto& [failures, pause] : cases) EXPECT_EQ(SDKModule::RetryPause(failures), pause) << failures;
}

TEST_F(SDKModuleTest, ARestartDoesNotInstallAgain) {
  mgr().Init();
  Frames(0.1f);
  ASSERT_TRUE(module()->IsInit());
  EXPECT_EQ(Installs(), 1u);

  module()->UnInit();
  EXPECT_FALSE(module()->IsInit());
  // No frame runs after this Init, so the module must be ready at once from knowing that the SDK
  // is already installed, without waiting for a callback.
  module()->Init();
  EXPECT_TRUE(module()->IsInit());
  EXPECT_EQ(Installs(), 1u);
}

TEST_F(SDKModuleTest, AfterUnInitNoListenerHearsTheDelegates) {
  mgr().Init();
  Frames(0.1f);
  int heard = 0;
  // The listeners are added before UnInit, since the point is that UnInit removes listeners which
  // others have put on the static events.
  TandrelAccountDelegate::OnLoginSuccessEvent.AddListener([&](auto) { ++heard; });
  LmUtilsDelegate::OnFetchCountryCodeResultEvent.AddListener([&](const std::string&) { ++heard; });
  TandrelPaymentDelegate::OnPurchaseSuccessEvent.AddListener([&](const std::string&, const std::string&) { ++heard; });
  module()->UnInit();

  // A marker that differs from the "JP" pushed below, so any write by the module would show.
  GameConfig::CountryCode = "before";
  qbgame::QbAccount::Instance().Login();
  sdk->Push("QbSdkUtilsAndroid", R"({"callback_function_name":"onFetchCountryCodeResult","countryCode":"JP"})");
  // A late install answer must not make the module ready again after UnInit.
  sdk->Push("QbSdkWrapper", R"({"callback_function_name":"OnSdkInstallSuccess"})");
  qbgame::QbPayment::Instance().Buy("gem", "cargo");
  Frames(0.1f);
  EXPECT_EQ(heard, 0);
  EXPECT_EQ(GameConfig::CountryCode, "before");  // the module's own listener is gone too
  EXPECT_FALSE(module()->IsInit());
}

TEST_F(SDKModuleTest, TheCountryCodeGoesToBothPlacesEachTime) {
  // The test never asks for the region itself, so this first code arrives as a result of the
  // launch.
  sdk->Script().countryCode = "DE";
  mgr().Init();
  Frames(0.1f);
  EXPECT_EQ(GameConfig::CountryCode, "DE");
  EXPECT_EQ(engine::PlayerPrefs::GetString("__KEY_COUNTRY_CODE__"), "DE");
  // This one comes unasked, and it still has to replace both the setting and the stored
  // preference.
  sdk->Push("QbSdkUtilsAndroid", R"({"callback_function_name":"onFetchCountryCodeResult","countryCode":"FR"})");
  Frames(0.1f);
  EXPECT_EQ(GameConfig::CountryCode, "FR");
  EXPECT_EQ(engine::PlayerPrefs::GetString("__KEY_COUNTRY_CODE__"), "FR");
}

TEST_F(SDKModuleTest, StartGameSetsTheSdkLanguage) {
  GameConfig::Language = "fr";
  mgr().Init();
  Frames(0.1f);
  // The language is handed over in StartGame, so the checks below mean nothing unless the launch
  // got that far.
  ASSERT_TRUE(started);
  const auto* call = LastCall("QbSdkWrapper", "setGameLanguage");
  ASSERT_NE(call, nullptr);
  // Java receives the number 3 for "fr", while the preference keeps the code as text. The int32_t
  // spells out which kind of JavaValue is compared.
  EXPECT_EQ(call->args, (std::vector<engine::javabridge::JavaValue>{int32_t{3}}));
  EXPECT_EQ(engine::PlayerPrefs::GetString("qb-language"), "fr");
}

TEST_F(SDKModuleTest, AWholeSessionNeverRaisesTheMarketingEvent) {
  int marketing = 0;
  std::vector<std::string> heard;
  // This listener is in place before Init, so the launch is covered too. The others come after it
  // and record only what the steps below cause.
  TandrelSdkDelegate::OnReceiveMarketingMessageEvent.AddListener([&](const std::string&) { ++marketing; });
  sdk->Script().countryCode = "US";
  mgr().Init();
  Frames(0.1f);
  TandrelAccountDelegate::OnLoginSuccessEvent.AddListener([&](auto s) { heard.push_back("login " + *s->Tdid); });
  TandrelAccountDelegate::OnLogoutEvent.AddListener([&] { heard.push_back("logout"); });
  TandrelPaymentDelegate::OnInitializeSuccessEvent.AddListener([&](auto) { heard.push_back("store"); });
  TandrelPaymentDelegate::OnPurchaseSuccessEvent.AddListener(
      [&](const std::string& p, const std::string& c) { heard.push_back("bought " + p + " " + c); });
  LmUtilsDelegate::openGalleryCallbackEvent.AddListener(
      [&](const std::string& path, auto error) { heard.push_back("gallery " + path + (error ? " error" : "")); });
  LmUtilsDelegate::OnQueryDeviceLevelSuccessEvent.AddListener([&](const std::string&) { heard.push_back("level"); });
  LmUtilsDelegate::OnRequestPermissionResultEvent.AddListener([&](auto r) { heard.push_back(r ? "perm" : "perm?"); });

  auto& utils = qbgame::QbSdkUtils::Instance();
  // Each step gets its own frames, so the answers arrive one after another and their order can be
  // compared.
  qbgame::QbAccount::Instance().Login();
  Frames(0.1f);
  qbgame::QbAccount::Instance().Logout();
  Frames(0.1f);
  const std::vector<std::string> ids = {"gem"};
  qbgame::QbPayment::Instance().StartHelper(&ids);
  Frames(0.1f);
  qbgame::QbPayment::Instance().Buy("gem", "c1");
  Frames(0.1f);
  utils.launchPick();
  Frames(0.1f);
  utils.QueryDeviceLevel("g");
  Frames(0.1f);
  utils.RequestPermissions("camera");
  Frames(0.1f);
  utils.FetchRegionInfo();
  Frames(0.1f);
  // Eight calls give seven entries, because nobody here listens for the answer to FetchRegionInfo.
  // The gallery entry has no " error" at its end, which means the error was null.
  EXPECT_EQ(heard, (std::vector<std::string>{"login headless-player", "logout", "store", "bought gem c1",
                                             "gallery /headless/photo.jpg", "level", "perm"}));
  EXPECT_EQ(marketing, 0);
}

// The gallery's answer is re-raised with its arguments swapped.
TEST_F(SDKModuleTest, TheGalleryAnswerReachesListenersAsPathThenError) {
  std::vector<std::string> seen;
  LmUtilsDelegate::openGalleryCallbackEvent.AddListener([&](const std::string& path, auto error) {
    seen.push_back(path + " " + (error ? std::to_string(error->ErrorCode) : "null"));
  });
  // Called directly on the delegate, so the event fires within the call and no frame is needed.
  // The error goes in first and comes out second: code 5 with "/g" is heard as "/g 5".
  LmUtilsDelegate::Instance()->openGalleryCallback(qbgame::QbError::E(5), "/g");
  LmUtilsDelegate::Instance()->openGalleryCallback(nullptr, "/h");
  EXPECT_EQ(seen, (std::vector<std::string>{"/g 5", "/h null"}));
  // The events are the same objects however often the instance is asked for.
  EXPECT_EQ(LmUtilsDelegate::Instance(), LmUtilsDelegate::Instance());
  // The events are static and the listener holds a reference to the local vector, so it must not
  // outlive this test.
  LmUtilsDelegate::CleanEvent();
  EXPECT_EQ(LmUtilsDelegate::openGalleryCallbackEvent.GetListenerCount(), 0);
}

}  // namespace
