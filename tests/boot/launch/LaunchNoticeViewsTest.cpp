// The launch views on the demo templates: the maintenance notice with its
// countdown, refresh, focus, pause and skip button; the forced-update notice;
// the transition view's indicator; the prepare spinner.
#include <gtest/gtest.h>

#include "boot/launch/AppUpdateNoticeView.h"
#include "boot/launch/MainTainNoticeView.h"
#include "boot/launch/NewLaunchTransitionPanel.h"
#include "boot/launch/PrepareView.h"
#include "core/ConfigData.h"
#include "engine/Time.h"
#include "engine/notify/LocalNotifications.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/TextEx.h"
#include "ui/ViewFixture.h"

namespace view_testing {
namespace {

TEST(FormatClockTest, HoursMinutesSecondsAndDaysFromOneDayOn) {
  // From 86400 on a day count comes first: 90061 is 86400 + 3661, one day and 1 h 1 min 1 s. Hours
  // keep two digits, days do not.
  const std::pair<int64_t, const char*> cases[] = {
      {0, "00:00:00"},         {59, "00:00:59"},         {3725, "01:02:05"},
      {86399, "23:59:59"},     {86400, "1d:00:00:00"},   {90061, "1d:01:01:01"},
      {10 * 86400 + 5, "10d:00:00:05"},
  };
  for (const auto& [clock, text] : cases) EXPECT_EQ(MainTainNoticeView::FormatClock(clock), text) << clock;
}

class LaunchNoticeViewsTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    AddBundle("ui_panel_launch", DemoBundleContent("bundles", "ui_panel_launch"));
    AddBundle("ui_panel_views", DemoBundleContent("bundles", "ui_panel_views"));
    AddBundle("launch_language", DemoBundleContent("bundles", "launch_language"));
    PublishAll();
    // The language is chosen and the bundles are published before the texts are initialised, since
    // the views opened later show what was loaded for that language.
    GameConfig::Language = "en";
    LaunchLanguage::InitLanguage();
    auto& state = HotFixConfig::State();
    state.isMaintainNotice = true;
    state.noticeTitle = "";
    state.noticeContent = "Back soon";
    state.noticeCountDown = 10;
  }
  void TearDown() override {
    // The kingdom is global and one test changes it, so it is put back here and cannot reach the
    // next test.
    GameConfig::Kingdom = 0;
    ViewTest::TearDown();
  }

  MainTainNoticeView* OpenMaintain() {
    auto* view = static_cast<MainTainNoticeView*>(ui->GetOrCreateView(ViewID::MAINTAINNOTICE, true));
    // Set before Open, so that there is no moment at which the notice could ask for a new check
    // and find no handler.
    view->SetReStartAction([this] { ++restarts; });
    view->Open();
    return view;
  }

  int restarts = 0;
};

TEST_F(LaunchNoticeViewsTest, ATenSecondCountdownClosesTheNoticeAndRunsTheRestartOnce) {
  MainTainNoticeView* view = OpenMaintain();
  ASSERT_TRUE(view->IsOpen());
  EXPECT_EQ(view->TxtTitle->text(), "Server maintenance");
  EXPECT_EQ(view->TxtContent->text(), "Back soon");
  EXPECT_EQ(view->TxtTime->text(), "00:00:10");
  // 9 of the 10 seconds leave one on the clock. The four steps further down add 2 s and cross
  // zero.
  Step(18, 0.5f);  // 9 s
  EXPECT_TRUE(view->IsOpen());
  EXPECT_EQ(view->TxtTime->text(), "00:00:01");
  Step(4, 0.5f);
  EXPECT_FALSE(view->IsOpen());
  EXPECT_EQ(restarts, 1);
  EXPECT_EQ(view->transform()->Parent(), RootCache()) << "closed, not destroyed";
  EXPECT_EQ(ui->GetOrCreateView(ViewID::MAINTAINNOTICE, false), view);
  Step(20, 1.0f);
  EXPECT_EQ(restarts, 1) << "its routines stopped with it";
}

TEST_F(LaunchNoticeViewsTest, TimeSpentAwayCountsInWholeSeconds) {
  HotFixConfig::State().noticeCountDown = 100;
  MainTainNoticeView* view = OpenMaintain();
  Step(1, 0.1f);
  // 0.1 + 30.7 + 1.0 s make 31.8 s, of which 31 whole seconds are taken off: 69 remain. The time
  // away comes from the clock, not from counted frames.
  Clock().Advance(30.7);  // the application was in the background
  Step(1, 1.0f);
  EXPECT_EQ(view->RestTime(), 100 - 31);
}

TEST_F(LaunchNoticeViewsTest, TheNoticeAsksAgainEveryFiveMinutes) {
  // A day of countdown, so the restart below cannot come from its end. At 299 s nothing has been
  // asked; the next two steps cross 300 s.
  HotFixConfig::State().noticeCountDown = 86400;
  MainTainNoticeView* view = OpenMaintain();
  Step(299, 1.0f);
  EXPECT_EQ(restarts, 0);
  Step(2, 1.0f);
  EXPECT_EQ(restarts, 1);
  EXPECT_FALSE(view->IsOpen());
}

TEST_F(LaunchNoticeViewsTest, PauseSchedulesTheReminderOnlyWithoutAKingdom) {
  MainTainNoticeView* view = OpenMaintain();
  GameConfig::Kingdom = 12;
  Engine().SendApplicationPause(true);
  auto& service = engine::notify::Headless();
  EXPECT_TRUE(service.Notifications().empty());
  GameConfig::Kingdom = 0;
  // The test clock stands still between this reading and the pause, so the difference is exact:
  // with the full 10 s left the reminder fires 10000 ms later.
  const int64_t now = service.LocalNow().ToUnixMilliseconds();
  Engine().SendApplicationPause(true);
  ASSERT_EQ(service.Notifications().size(), 1u);
  const auto& n = service.Notifications()[0].notification;
  EXPECT_EQ(n.title, "Cobalt Harbor");
  EXPECT_EQ(n.fireTime.ToUnixMilliseconds() - now, int64_t{view->RestTime()} * 1000);
  EXPECT_EQ(n.intentData, "");
}

TEST_F(LaunchNoticeViewsTest, FocusClearsTheRemindersClosesAndAsksAgain) {
  MainTainNoticeView* view = OpenMaintain();
  // A reminder that is still pending, so the empty list further down shows a real removal. Losing
  // the focus leaves the notice open; gaining it closes the notice.
  notifications->AddNotificationDelay("t", "m", 5, false, "");
  Engine().SendApplicationFocus(false);
  EXPECT_TRUE(view->IsOpen());
  Engine().SendApplicationFocus(true);
  EXPECT_TRUE(engine::notify::Headless().Notifications().empty());
  EXPECT_FALSE(view->IsOpen());
  EXPECT_EQ(restarts, 1);
}

TEST_F(LaunchNoticeViewsTest, ReleaseBuildsHaveNoSkipButtonAndSocialButtonsStayHidden) {
  ConfigData::Instance().Release = ReleaseType::RELEASE;
  MainTainNoticeView* view = OpenMaintain();
  EXPECT_EQ(view->SkipButton(), nullptr);
  // In a release build the object itself is absent, while the social buttons below exist in the
  // tree and are merely inactive.
  EXPECT_EQ(view->transform()->Find("BtnSkip"), nullptr);
  for (const char* name : {"BtnTwitte", "BtnFacebook", "BtnIns", "BtnDisc", "BtnNaver", "BtnVK", "BtnRoleManage"}) {
    auto* button = view->GetWidget<engine::Button>(name);
    ASSERT_NE(button, nullptr) << name;
    EXPECT_FALSE(button->gameObject()->activeSelf()) << name;
  }
  EXPECT_TRUE(view->BtnServiceHelp->gameObject()->activeSelf());
  EXPECT_FALSE(view->UpdateGroup->gameObject()->activeSelf());
  view->SetIsForceUpdateApp(true);
  EXPECT_TRUE(view->UpdateGroup->gameObject()->activeSelf());
  EXPECT_EQ(view->TxtForceUpdate->text(), "Update");
}

TEST_F(LaunchNoticeViewsTest, TestBuildsSkipWithTheReloadFlagAndDestroyTheNotice) {
  ConfigData::Instance().Release = ReleaseType::TEST;
  ConfigData::Instance().IsInnerTest = false;
  MainTainNoticeView* view = OpenMaintain();
  engine::Button* skip = view->SkipButton();
  ASSERT_NE(skip, nullptr);
  auto* rect = skip->gameObject()->GetComponent<engine::RectTransform>();
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ(rect->sizeDelta(), engine::Vector2(200.0f, 80.0f));
  EXPECT_EQ(rect->anchoredPosition(), engine::Vector2(0.0f, -400.0f));
  auto* label = skip->gameObject()->GetComponentInChildren<TextEx>();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text(), "跳过（仅测试包）");
  EXPECT_EQ(label->fontSize(), 25);
  EXPECT_EQ(label->color(), engine::Color(1.0f, 0.0f, 0.0f, 1.0f));
  std::vector<bool> skipped;
  // The flag given here is kept with the action and handed to it on the click, hence the single
  // true in skipped.
  view->SetSkipAction([&](bool reload) { skipped.push_back(reload); }, true);
  // A Ref turns false once its object is destroyed, which the bare view pointer cannot show.
  // Skipping destroys the notice, unlike the countdown, which keeps it for reuse.
  engine::Ref<MainTainNoticeView> ref(view);
  Step(2, 0.06f);  // past the buttons' click guard
  engine::EventSystem::InjectClick(CentreOf(rect));
  Step(2);
  EXPECT_EQ(skipped, std::vector<bool>{true});
  EXPECT_EQ(ui->GetOrCreateView(ViewID::MAINTAINNOTICE, false), nullptr);
  EXPECT_FALSE(ref);
}

TEST_F(LaunchNoticeViewsTest, TheUpdateNoticeKeepsItsTextsUnlessTheUpdateIsForced) {
  ui->OpenView(ViewID::UPDATENOTICE);
  auto* view = static_cast<AppUpdateNoticeView*>(ui->GetOrCreateView(ViewID::UPDATENOTICE, false));
  ASSERT_TRUE(view->IsOpen());
  EXPECT_EQ(view->transform()->Parent(), canvas->transform());
  EXPECT_EQ(view->TxtTitle->text(), "Update") << "the template's own";
  // Open fills in the texts, so the notice is closed and opened again after the state has changed.
  view->Close();
  HotFixConfig::State().isForceUpdateApp = true;
  HotFixConfig::State().GoogleStoreUrl = "https://store.example/app";
  view->Open();
  EXPECT_EQ(view->TxtTitle->text(), "New version");
  EXPECT_EQ(view->TxtContent->text(), LaunchLanguage::GetLanguageStr("lang_updatenotice"));
  Step(2, 0.06f);  // past the buttons' click guard
  engine::EventSystem::InjectClick(CentreOf(view->BtnGoto->gameObject()->GetComponent<engine::RectTransform>()));
  Step();
  EXPECT_EQ(engine::Application::LastOpenedURL(), "https://store.example/app");
}

TEST_F(LaunchNoticeViewsTest, TheTransitionViewShowsItsIndicatorAfterOneSecond) {
  ui->ShowLaunchTransitionView(true);
  auto* view = static_cast<NewLaunchTransitionPanel*>(ui->GetOrCreateView(ViewID::NEW_TRANSITION, false));
  ASSERT_NE(view, nullptr);
  const engine::RectTransform* wait = view->NetWaitPanel();
  ASSERT_NE(wait, nullptr);
  EXPECT_FALSE(wait->gameObject()->activeSelf());
  engine::Transform* logos = view->GetWidget<engine::RectTransform>("LoginLogoParent");
  ASSERT_NE(logos, nullptr);
  ASSERT_EQ(logos->Children().size(), 1u);
  EXPECT_EQ(logos->Children()[0]->gameObject()->Name(), "LaunchBg_Default");
  // 0.9 s is too early. The three steps after it reach 1.2 s, clear of the 1 s limit and of
  // rounding in the summed steps.
  Step(9, 0.1f);
  EXPECT_FALSE(wait->gameObject()->activeSelf());
  Step(3, 0.1f);
  EXPECT_TRUE(wait->gameObject()->activeSelf());
  view->Close();
  EXPECT_FALSE(wait->gameObject()->activeSelf());
}

TEST_F(LaunchNoticeViewsTest, ThePrepareSpinnerTurnsOncePerSecondInUnscaledTime) {
  ui->OpenView(ViewID::PREPARE);
  ViewBase* view = ui->GetOrCreateView(ViewID::PREPARE, false);
  // The view may take some frames to open. The bound of 30 makes a view that never opens fail the
  // test, not hang it.
  for (int i = 0; i < 30 && !view->IsOpen(); ++i) Frame();
  ASSERT_TRUE(view->IsOpen());
  // With scaled time stopped, a turn can come from unscaled time alone. The scale is global and is
  // set back before the check.
  engine::Time::SetTimeScale(0.0f);
  Step(1, 0.25f);
  const float z = view->transform()->LocalEulerAngles().z;
  Step(1, 0.25f);
  const float later = view->transform()->LocalEulerAngles().z;
  engine::Time::SetTimeScale(1.0f);
  // A full turn a second makes 90 degrees in 0.25 s, with z falling. Adding 360 before the modulo
  // covers the wrap past zero: from 10 to 280 is 10 - 280 + 360 = 90.
  EXPECT_NEAR(std::fmod(z - later + 360.0f, 360.0f), 90.0f, 0.5f);
}

}  // namespace
}  // namespace view_testing
