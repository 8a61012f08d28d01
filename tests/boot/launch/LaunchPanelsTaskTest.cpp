// The launch screens as the queue and its tasks reach them, over the demo
// templates: the panels made for a launch, titles and progress texts on the
// launch panel, a pop-up with the failure's own message and its retry, the
// switch panel holding the end, the maintenance notice, and the panels gone
// once the launch is reset.
#include <gtest/gtest.h>

#include "assets/config/LaunchLanguage.h"
#include "boot/LaunchManager.h"
#include "boot/launch/LaunchPanelsUI.h"
#include "boot/launch/LaunchSwitchPanel.h"
#include "boot/launch/LaunchTaskBase.h"
#include "boot/launch/LaunchTipPopupPanel.h"
#include "boot/launch/MainTainNoticeView.h"
#include "boot/launch/NewLaunchPanel.h"
#include "core/TaskManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/ViewFixture.h"

namespace {

using namespace view_testing;
using namespace Lumora::GameFramework;

// Has no Action of its own, so the launch stays on this task until a test reports.
class ReportingTask : public LaunchTaskBase {
 public:
  std::string TaskTitle() const override { return "lang_updatever"; }
  void Report(bool reload) { Done(reload); }
};

class LaunchPanelsTaskTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    for (const char* bundle : {"ui_panel_launch", "ui_panel_views", "launch_language"}) {
      AddBundle(bundle, DemoBundleContent("bundles", bundle));
    }
    PublishAll();
    GameConfig::Language = "en";
    LaunchLanguage::InitLanguage();
    // The routines (the wait for the switch panel) run on the entry object.
    TaskManager::Instance().Init(data);
    task = std::make_shared<ReportingTask>();
    // The factory returns the task the fixture holds, not a new one, so that a test can report on
    // the very task the queue is waiting for. It is set before Launch, which asks for the tasks.
    LaunchManager::CreateTasks = [this] { return std::vector<std::shared_ptr<LaunchTaskBase>>{task}; };
    LaunchManager::Instance().Launch([this](bool reload) { answers.push_back(reload); });
    // The cast gives null when the launch runs with other screens, which is why the tests that use
    // panels assert it first.
    panels = dynamic_cast<LaunchPanelsUI*>(&LaunchManager::UI());
  }

  std::shared_ptr<ReportingTask> task;
  std::vector<bool> answers;
  LaunchPanelsUI* panels = nullptr;
};

TEST_F(LaunchPanelsTaskTest, TheLaunchPanelShowsTheTitleAndTheDownloadText) {
  ASSERT_NE(panels, nullptr);
  NewLaunchPanel* panel = panels->LaunchPanel();
  ASSERT_NE(panel, nullptr);
  ASSERT_NE(panels->LaunchTipPanel(), nullptr);
  EXPECT_FALSE(panels->LaunchTipPanel()->IsShown()) << "hidden until a preset shows it";
  // The task hands over the key lang_updatever and the panel shows its English text. The
  // ready-made string below is shown as it is.
  EXPECT_EQ(panel->TxtTaskTitle->text(), "Checking the version");
  LaunchManager::UI().SetTaskTitleText("Downloading 1.00 MB / 2.00 MB (50.00%)");
  EXPECT_EQ(panel->TxtTaskTitle->text(), "Downloading 1.00 MB / 2.00 MB (50.00%)");
  EXPECT_TRUE(m_log.Contains("Launch: Checking the version")) << "titles also go to the log";
}

TEST_F(LaunchPanelsTaskTest, APopUpCarriesTheFailuresMessageAndItsRetryRuns) {
  ASSERT_NE(panels, nullptr);
  LaunchTipPopupPanel* tip = panels->LaunchTipPanel();
  ASSERT_NE(tip, nullptr);
  int retries = 0;
  LaunchManager::UI().ShowHotFixError("热更描述文件签名校验失败", [&] { ++retries; });
  ASSERT_TRUE(tip->IsShown());
  // The content joins the translated text and the message of the failure, so the test searches for
  // both parts.
  const std::string content = tip->TxtContent->text();
  EXPECT_NE(content.find(LaunchLanguage::GetLanguageStr("lang_getmd5fail")), std::string::npos) << content;
  EXPECT_NE(content.find("热更描述文件签名校验失败"), std::string::npos) << content;
  // Invokes the button's event directly, so no click guard has to be waited out. The retry goes to
  // the caller's handler and does not finish the launch.
  tip->BtnYellow->onClick().Invoke();
  EXPECT_EQ(retries, 1);
  EXPECT_FALSE(tip->IsShown());
  EXPECT_EQ(answers.size(), 0u);
}

TEST_F(LaunchPanelsTaskTest, TheSwitchPanelHoldsTheEndUntilItIsClosed) {
  ASSERT_NE(panels, nullptr);
  LaunchManager::Instance().LoadSwitchPanel();
  ASSERT_NE(panels->SwitchPanel(), nullptr);
  EXPECT_TRUE(LaunchManager::Instance().isInSwitch());
  task->Report(true);
  // Two frames for the routine that waits on the panel: while it is open they bring no answer,
  // after the close they bring it.
  Frame();
  Frame();
  EXPECT_TRUE(answers.empty());
  panels->SwitchPanel()->Close();
  Frame();
  Frame();
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_TRUE(answers[0]);
}

TEST_F(LaunchPanelsTaskTest, TheMaintenanceNoticeRunsTheCheckAgainWhenItsCountdownEnds) {
  HotFixConfig::State().isMaintainNotice = true;
  HotFixConfig::State().noticeContent = "Back soon";
  HotFixConfig::State().noticeCountDown = 1;
  int restarts = 0;
  LaunchUI::MaintainNotice notice;
  notice.onRestart = [&] { ++restarts; };
  LaunchManager::UI().OpenMaintainNotice(notice);
  // Passing false makes no new view, so a result here proves that OpenMaintainNotice created it.
  auto* view = dynamic_cast<MainTainNoticeView*>(ui->GetOrCreateView(ViewID::MAINTAINNOTICE, false));
  ASSERT_NE(view, nullptr);
  for (int i = 0; i < 30 && !view->IsOpen(); ++i) Frame();
  EXPECT_TRUE(view->IsOpen());
  // The countdown ends: the notice closes and runs the check again.
  for (int i = 0; i < 240 && restarts == 0; ++i) Frame();
  EXPECT_EQ(restarts, 1);
  EXPECT_FALSE(view->IsOpen());
}

TEST_F(LaunchPanelsTaskTest, AResetTakesThePanelsOffTheScreenAtOnce) {
  ASSERT_NE(panels, nullptr);
  // Refs, because they turn false on destruction. The reset hides the panels in the same call but
  // destroys them with the frame, so between the two the panel is alive and inactive.
  engine::Ref<NewLaunchPanel> panel = panels->LaunchPanel();
  engine::Ref<LaunchTipPopupPanel> tip = panels->LaunchTipPanel();
  ASSERT_TRUE(panel && tip);
  LaunchManager::Instance().Reset();
  ASSERT_TRUE(panel);
  EXPECT_FALSE(panel->gameObject()->activeSelf());
  Frame();
  EXPECT_FALSE(panel) << "destroyed by the end of the frame";
  EXPECT_FALSE(tip);
}

}  // namespace
