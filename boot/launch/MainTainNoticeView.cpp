/*
 * Shows the maintenance notice with a running countdown and starts the launch check again when
 * there is reason to. DoLoaded finds the widgets and wires the buttons; DoOpen fills in the texts
 * from the hot-fix state and starts two routines, Countdown and Refresh. The end of either one, or
 * the application getting the focus back, closes the view and runs OnRestartAction. All of them
 * work on restTime or the same action, so DoOpen and DoClose stop the running routines. Leaving
 * the application can schedule a notification for the end of the countdown.
 */
#include "boot/launch/MainTainNoticeView.h"

#include <fmt/format.h>

#include "assets/config/HotFixConfig.h"
#include "assets/config/LaunchLanguage.h"
#include "boot/GameMain.h"
#include "boot/launch/AppUpdateNoticeView.h"
#include "core/ConfigData.h"
#include "core/GameConfig.h"
#include "engine/Application.h"
#include "engine/Font.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/notification/LocalNotificationModule.h"
#include "platform/sdk/SDKHelper.h"
#include "platform/sdk/SDKTraceDataHelper.h"
#include "ui/ButtonEx.h"
#include "ui/ImageEx.h"
#include "ui/TextEx.h"
#include "ui/UIModule.h"

namespace Lumora::GameFramework {

namespace {

void SetActive(engine::Component* c, bool active) {
  if (c && c->gameObject()) c->gameObject()->SetActive(active);
}

void SetText(engine::Text* t, const std::string& s) {
  if (t) t->SetText(s);
}

engine::RectTransform* AddRectChild(const char* name, engine::Transform* parent, const engine::Vector2& size,
                                    const engine::Vector2& position) {
  // The RectTransform is handed over at creation, which is what makes the static_cast below valid.
  engine::GameObject* go =
      engine::GameObject::Create(name, parent, std::make_unique<engine::RectTransform>(), true);
  auto* rect = static_cast<engine::RectTransform*>(go->transform());
  rect->SetSizeDelta(size);
  rect->SetAnchoredPosition(position);
  return rect;
}

}  // namespace

// Hours wrap at 24 because full days have their own part, printed only when there is at least one.
// 7384 s gives 2 hours, 3 minutes and 4 seconds, shown as 02:03:04.
std::string MainTainNoticeView::FormatClock(int64_t clock) {
  const int64_t seconds = clock % 60;
  const int64_t minutes = (clock / 60) % 60;
  const int64_t hours = (clock / 3600) % 24;
  const int64_t days = clock / daySeconds;
  if (days == 0) return fmt::format("{:02}:{:02}:{:02}", hours, minutes, seconds);
  return fmt::format("{}d:{:02}:{:02}:{:02}", days, hours, minutes, seconds);
}

void MainTainNoticeView::DoLoaded() {
  ViewBase::DoLoaded();
  BgMask = GetWidget<engine::Image>("BgMask");
  BtnForceUpdate = GetWidget<engine::Button>("BtnForceUpdate");
  BtnRoleManage = GetWidget<engine::Button>("BtnRoleManage");
  BtnClose = GetWidget<engine::Button>("BtnClose");
  BtnServiceHelp = GetWidget<engine::Button>("BtnServiceHelp");
  BtnGotoSetting = GetWidget<engine::Button>("BtnGotoSetting");
  BtnTwitte = GetWidget<engine::Button>("BtnTwitte");
  BtnFacebook = GetWidget<engine::Button>("BtnFacebook");
  BtnIns = GetWidget<engine::Button>("BtnIns");
  BtnDisc = GetWidget<engine::Button>("BtnDisc");
  BtnNaver = GetWidget<engine::Button>("BtnNaver");
  BtnVK = GetWidget<engine::Button>("BtnVK");
  TxtTime = GetWidget<engine::Text>("TxtTime");
  TxtContent = GetWidget<engine::Text>("TxtContent");
  TxtTitle = GetWidget<engine::Text>("TxtTitle");
  TxtForceUpdate = GetWidget<engine::Text>("TxtForceUpdate");
  TxtSettingTips = GetWidget<engine::Text>("TxtSettingTips");
  UpdateGroup = GetWidget<engine::RectTransform>("UpdateGroup");
  GotoSettingGroup = GetWidget<engine::RectTransform>("GotoSettingGroup");

  // The array copies the references, so it must be built after the lookups above; built earlier,
  // it would hold empty ones.
  const engine::Ref<engine::Button> social[] = {BtnTwitte, BtnFacebook, BtnIns, BtnDisc, BtnNaver, BtnVK};
  for (const auto& b : social) {
    if (b) b->onClick().AddListener([] {});
  }
  if (BtnGotoSetting) BtnGotoSetting->onClick().AddListener([] {});
  if (BtnClose) BtnClose->onClick().AddListener([] { engine::Application::Quit(); });
  if (BtnForceUpdate) {
    BtnForceUpdate->onClick().AddListener([] { engine::Application::OpenURL(HotFixConfig::GetAppStoreUrl()); });
  }
  if (BtnServiceHelp) BtnServiceHelp->onClick().AddListener([] { SDKHelper::ShowConversation(); });

  SetActive(GotoSettingGroup.Get(), false);
  // The group starts hidden and appears through SetIsForceUpdateApp, which therefore has to be
  // called after loading.
  SetActive(UpdateGroup.Get(), false);
  SetActive(BtnRoleManage.Get(), false);
  SetActive(BtnServiceHelp.Get(), true);
  for (const auto& b : social) SetActive(b.Get(), false);

  const ConfigData& config = ConfigData::Instance();
  // The skip button exists only in test releases that are not inner tests. In other builds BtnSkip
  // is never created here.
  if (config.Release == ReleaseType::TEST && !config.IsInnerTest) BuildSkipButton();

  TraceData_MainTainNotice();
}

void MainTainNoticeView::BuildSkipButton() {
  engine::RectTransform* button = AddRectChild("BtnSkip", transform(), {200.0f, 80.0f}, {0.0f, -400.0f});
  button->gameObject()->AddComponent<ImageEx>();
  BtnSkip = button->gameObject()->AddComponent<ButtonEx>();
  BtnSkip->onClick().AddListener([this] { OnSkipClick(); });
  // The label is a child of the button with the same size and no offset, so it covers the button
  // exactly.
  engine::RectTransform* label = AddRectChild("TxtSkip", button, {200.0f, 80.0f}, {0.0f, 0.0f});
  auto* text = label->gameObject()->AddComponent<TextEx>();
  text->SetFont(engine::Font::Load("Arial"));
  text->SetColor(engine::Color(1.0f, 0.0f, 0.0f, 1.0f));
  text->SetFontSize(25);
  text->SetText(kSkipText);
}

void MainTainNoticeView::DoOpen() {
  ViewBase::DoOpen();
  // Opening again without this would leave an older Countdown running beside the new one, and both
  // would take seconds off restTime.
  StopAllCoroutines();
  const HotFixState& state = HotFixConfig::State();
  // With no maintenance announced, the texts stay as they are and no timer starts.
  if (!state.isMaintainNotice) return;
  SetActive(GotoSettingGroup.Get(), false);
  SetActive(BgMask.Get(), true);
  SetText(TxtTitle.Get(),
          state.noticeTitle.empty() ? LaunchLanguage::GetLanguageStr("lang_maintain_title") : state.noticeTitle);
  SetText(TxtContent.Get(), state.noticeContent);
  restTime = state.noticeCountDown;
  SetText(TxtTime.Get(), FormatClock(restTime));
  StartCoroutine(Countdown());
  StartCoroutine(Refresh());
}

void MainTainNoticeView::DoClose() {
  ViewBase::DoClose();
  StopAllCoroutines();
}

void MainTainNoticeView::AddViewInner() {
  if (UIModule* ui = UIModule::Instance()) ui->AddViewInner(this, MainUIObject());
}

void MainTainNoticeView::SetIsForceUpdateApp(bool isUpdate) {
  SetActive(UpdateGroup.Get(), isUpdate);
  SetText(TxtForceUpdate.Get(), LaunchLanguage::GetLanguageStr("lang_update"));
}

// The action is copied first because it may replace OnRestartAction while it runs, which would
// destroy the function being called.
void MainTainNoticeView::RunRestartAction() {
  if (!OnRestartAction) return;
  auto action = OnRestartAction;
  action();
}

engine::Routine MainTainNoticeView::Countdown() {
  while (restTime > 0) {
    lastTickTime = engine::Time::RealtimeSinceStartup();
    co_yield waitSecond;
    // Real time, so that time spent in the background counts.
    const float elapsed = engine::Time::RealtimeSinceStartup() - lastTickTime;
    // A wait measured as 0.98 s still takes off 1; truncated, it would take 0 and the clock would
    // stand still. After 90.6 s in the background, 90 is taken off in one step.
    restTime -= elapsed < 1.0f ? 1 : static_cast<int64_t>(elapsed);
    SetText(TxtTime.Get(), FormatClock(restTime));
  }
  // The view closes before the action, since the new check may open the notice again and a later
  // Close would then hit that one.
  Close();
  if (OnRestartAction) {
    RunRestartAction();
  } else if (GameMain* main = GameMain::Instance()) {
    main->ReStartGame(true);
  }
}

// Asks again while the countdown may still be running, so that maintenance ending early is
// noticed.
engine::Routine MainTainNoticeView::Refresh() {
  co_yield waitRefresh;
  Close();
  RunRestartAction();
}

// Coming back to the application clears the notifications and checks at once, without waiting for
// the countdown.
void MainTainNoticeView::OnApplicationFocus(bool focused) {
  if (!focused) return;
  if (auto* notifications = LocalNotificationModule::Instance()) notifications->ClearNotification();
  Close();
  RunRestartAction();
}

void MainTainNoticeView::OnApplicationPause(bool paused) {
  // A notification is scheduled only when going into the background, with Kingdom at 0 and at
  // least one second left. The remaining seconds are the delay, so 600 left asks for a
  // notification in 600 s.
  if (!paused || GameConfig::Kingdom != 0 || restTime < 1) return;
  if (auto* notifications = LocalNotificationModule::Instance()) {
    notifications->AddNotificationDelay(LaunchLanguage::GetLanguageStr("lang_push_title"),
                                        LaunchLanguage::GetLanguageStr("lang_push_desc"),
                                        static_cast<int32_t>(restTime), false, "");
  }
}

void MainTainNoticeView::OnSkipClick() {
  if (!OnSkipAction) return;
  // The copy keeps the function alive during the call. The closing step afterwards goes through
  // UIModule by view id and touches no member, so it does not depend on what the action did to
  // this view.
  auto action = OnSkipAction;
  action(isNeedReload);
  if (UIModule* ui = UIModule::Instance()) ui->CloseView(ViewID::MAINTAINNOTICE, false);
}

void MainTainNoticeView::TraceData_MainTainNotice() { SDKTraceDataHelper::TraceData_Launch_MainTainNotice(); }

}  // namespace Lumora::GameFramework
