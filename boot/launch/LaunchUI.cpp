/*
 * Stands in for the launch screens by writing to the log and answering the pop-ups itself. Titles
 * from SetTaskTitleText are held to one a second and progress to one line per change of tenth.
 * Pop-ups and the maintenance notice hand the handler that lets the launch go on to After, which
 * runs it later as a routine guarded by m_life. The forced-update notice schedules nothing, so the
 * launch stays where it is.
 */
#include "boot/launch/LaunchUI.h"

#include <algorithm>
#include <cmath>

#include "assets/config/HotFixConfig.h"
#include "assets/config/LaunchLanguage.h"
#include "core/TaskManager.h"
#include "engine/Log.h"
#include "engine/Routine.h"
#include "engine/Time.h"

namespace Lumora::GameFramework {

namespace {

// The maintenance notice asks again at least this often.
constexpr float kMaintainRefreshSeconds = 300.0f;

// Both parameters are taken by value because the coroutine must own them: the caller has returned
// long before the wait ends.
engine::Routine RunAfter(float seconds, LaunchUI::Action action) {
  co_yield engine::WaitForSeconds{seconds};
  action();
}

}  // namespace

std::string LaunchText(const std::string& key) {
  std::string text = LaunchLanguage::GetLanguageStr(key);
  return text.empty() ? key : text;
}

LaunchLogUI::LaunchLogUI() = default;

LaunchLogUI::~LaunchLogUI() = default;

// Renewing m_life cuts off the actions already waiting, and the flag makes After refuse new ones.
// Either alone would leave one of the two groups able to run.
void LaunchLogUI::Close() {
  m_closed = true;
  m_life.Renew();
}

void LaunchLogUI::After(float seconds, Action action) {
  if (m_closed || !action) return;
  TaskManager::Instance().Create(RunAfter(seconds, m_life.Guard(std::move(action))), true);
}

void LaunchLogUI::OnChangeTaskName(const std::string& titleKey) {
  // A held-back title belongs to the task that is ending, so it is logged before the new name.
  // Setting m_lastTenth to -1 then makes the 0 below count as a change, so the new task logs its
  // 0%.
  FlushTitle();
  m_lastTenth = -1;
  m_lastTitleText.clear();
  engine::Debug::LogFormat("Launch: {}", LaunchText(titleKey));
  OnProgress(0.0f);
}

void LaunchLogUI::OnProgress(float progress) {
  // std::clamp lets NaN through, and converting NaN to int is undefined.
  if (std::isnan(progress)) return;
  const int tenth = static_cast<int>(std::floor(std::clamp(progress, 0.0f, 1.0f) * 10.0f));
  // 0.37 gives tenth 3 and logs 30%; 0.39 gives 3 again and stays silent. A fall to a lower tenth
  // is logged as well.
  if (tenth == m_lastTenth) return;
  m_lastTenth = tenth;
  if (tenth == 10) FlushTitle();
  engine::Debug::LogFormat("Launch progress: {}%", tenth * 10);
}

void LaunchLogUI::SetTaskTitleText(const std::string& text) {
  if (text == m_lastTitleText) return;
  const float now = engine::Time::RealtimeSinceStartup();
  // A last time below 0 means that no title was logged yet. With different titles at 10.0, 10.4
  // and 11.2 s, the first is logged, the second is held, and the third is logged and drops the
  // second.
  if (m_lastTitleTime >= 0.0f && now - m_lastTitleTime < 1.0f) {
    m_pendingTitleText = text;  // shown when the task ends or changes, unless a newer one comes first
    return;
  }
  m_pendingTitleText.clear();
  m_lastTitleText = text;
  m_lastTitleTime = now;
  engine::Debug::LogFormat("Launch: {}", text);
}

void LaunchLogUI::FlushTitle() {
  if (m_pendingTitleText.empty()) return;
  // A moved-from string has an unspecified value, so the clear that follows is needed to mark that
  // nothing is pending.
  m_lastTitleText = std::move(m_pendingTitleText);
  m_pendingTitleText.clear();
  m_lastTitleTime = engine::Time::RealtimeSinceStartup();
  engine::Debug::LogFormat("Launch: {}", m_lastTitleText);
}

void LaunchLogUI::CheckShowStore() {
  if (HotFixConfig::State().isOldApp) engine::Debug::Log("Launch: a newer version of the application is available");
}

void LaunchLogUI::ShowEnterGame(ButtonAction) {
  engine::Debug::Log("Launch: the download goes on until it ends (no panel to enter the game from)");
}

void LaunchLogUI::ShowSwitchClickAction(Action) {}

void LaunchLogUI::ShowNetWorkError(const std::string& detail, Action onRetry) {
  engine::Debug::LogWarningFormat("Launch pop-up (no panel): {} {}; retrying in {} s", LaunchText("lang_nonetwork"), detail,
                                  RetryDelay);
  After(RetryDelay, std::move(onRetry));
}

void LaunchLogUI::ShowHotFixError(const std::string& detail, Action onRetry) {
  engine::Debug::LogWarningFormat("Launch pop-up (no panel): {} {}; retrying in {} s", LaunchText("lang_getmd5fail"),
                                  detail, RetryDelay);
  After(RetryDelay, std::move(onRetry));
}

void LaunchLogUI::ShowHotFixTip(float size, Action onOk) {
  engine::Debug::LogWarningFormat("Launch pop-up (no panel): the update needs {} MB; downloading in {} s", size,
                                  RetryDelay);
  After(RetryDelay, std::move(onOk));
}

void LaunchLogUI::ShowDownloadSplitAsset(float size, ButtonAction onEnterGame, ButtonAction) {
  engine::Debug::LogWarningFormat("Launch pop-up (no panel): {} MB of extra assets offered; entering the game in {} s",
                                  size, RetryDelay);
  After(RetryDelay, [onEnterGame = std::move(onEnterGame)] {
    // The name is the one the real pop-up sends from its close button, so the handler sees a
    // dismissed pop-up.
    if (onEnterGame) onEnterGame("EnterGame_ClosePopupView");
  });
}

void LaunchLogUI::ShowDownloadSplitAssetError(const std::string& contentKey, ButtonAction,
                                              ButtonAction onDownload) {
  engine::Debug::LogWarningFormat("Launch pop-up (no panel): {}; retrying in {} s", LaunchText(contentKey), RetryDelay);
  After(RetryDelay, [onDownload = std::move(onDownload)] {
    if (onDownload) onDownload("Download_Error");
  });
}

void LaunchLogUI::OpenUpdateNotice() {
  const auto& state = HotFixConfig::State();
  engine::Debug::LogErrorFormat("Launch stopped: this application version must be updated ({}); {}",
                                state.curForceVersion,
                                state.updateNoticeContent.empty() ? LaunchText("lang_updatenotice")
                                                                  : state.updateNoticeContent);
}

void LaunchLogUI::OpenMaintainNotice(const MaintainNotice& notice) {
  const auto& state = HotFixConfig::State();
  // With the default RetryDelay, a countdown of 0 waits 3 s, 120 waits 120 s and 4000 waits 300 s.
  // std::clamp requires that RetryDelay is not above the upper limit.
  const float wait = std::clamp(static_cast<float>(state.noticeCountDown), RetryDelay, kMaintainRefreshSeconds);
  engine::Debug::LogWarningFormat("Launch: maintenance: {} {} ({} s left); checking again in {} s",
                                  state.noticeTitle.empty() ? LaunchText("lang_maintain_title") : state.noticeTitle,
                                  state.noticeContent, state.noticeCountDown, wait);
  After(wait, notice.onRestart);
}

void LaunchLogUI::LoadSwitchPanel() { engine::Debug::Log("Launch: no server-switch panel"); }

}  // namespace Lumora::GameFramework
