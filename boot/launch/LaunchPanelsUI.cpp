/*
 * Routes the launch screen calls to their panels and falls back on the LaunchLogUI member. Titles
 * and progress go to both, but a button callback goes to one only, because it is moved into
 * whichever takes it. The constructor makes the launch and pop-up panels, the switch panel waits
 * for its first use, and the two notices come from UIModule. Close drops the panels and sets
 * m_closed, after which later calls to show something do nothing.
 */
#include "boot/launch/LaunchPanelsUI.h"

#include "assets/ResourceModule.h"
#include "boot/launch/LaunchSwitchPanel.h"
#include "boot/launch/LaunchTipPopupPanel.h"
#include "boot/launch/MainTainNoticeView.h"
#include "boot/launch/NewLaunchPanel.h"
#include "core/GameConfig.h"
#include "core/GameData.h"
#include "core/ViewDefine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/StringFormat.h"
#include "engine/ui/RectTransform.h"
#include "ui/UIModule.h"
#include "ui/ViewBase.h"

namespace Lumora::GameFramework {

namespace {

// An instance of the template "{0}/…" filled with "ui", under the main UI root.
template <typename T>
T* Instantiate(const char* format) {
  ResourceModule* resources = ResourceModule::Instance();
  if (!resources) return nullptr;
  // Stays null when there is no GameData; the template is then loaded with a null parent.
  engine::Transform* parent = nullptr;
  if (GameData* data = GameConfig::gameData.Get()) parent = data->MainUIRoot.Get();
  engine::GameObject* go = resources->Load(engine::StringFormat(format, "ui"), parent);
  return go ? go->GetComponent<T>() : nullptr;
}

// Gone from the screen at once; freed at the end of the frame, since the
// launch may end inside one of the panel's own button handlers.
template <typename T>
void DestroyNow(engine::Ref<T>& panel) {
  if (T* p = panel.Get()) {
    p->gameObject()->SetActive(false);
    engine::Object::Destroy(p->gameObject());
  }
  // Clearing the Ref makes a second pass do nothing, as when the destructor follows an explicit
  // Close, and lets the other methods see at once that the panel is gone.
  panel = nullptr;
}

}  // namespace

LaunchPanelsUI::LaunchPanelsUI() {
  m_launchPanel = Instantiate<NewLaunchPanel>(NewLaunchPanel::kTemplateFormat);
  if (LaunchTipPopupPanel* tip = Instantiate<LaunchTipPopupPanel>(LaunchTipPopupPanel::kTemplateFormat)) {
    tip->gameObject()->SetActive(false);
    m_tipPanel = tip;
  }
  if (!m_launchPanel) {
    engine::Debug::LogWarning("Launch: no launch panel (template missing); titles and progress go to the log");
  }
  if (!m_tipPanel) {
    engine::Debug::LogWarning("Launch: no pop-up panel (template missing); pop-ups go to the log and retry by themselves");
  }
}

// Inside a destructor the virtual call resolves to this class's own Close, and m_log is still
// alive for it.
LaunchPanelsUI::~LaunchPanelsUI() { Close(); }

void LaunchPanelsUI::Close() {
  // Set before the panels go, so a call made during the teardown cannot fall through to the log.
  m_closed = true;
  DestroyNow(m_launchPanel);
  DestroyNow(m_tipPanel);
  DestroyNow(m_switchPanel);
  m_log.Close();
}

void LaunchPanelsUI::OnChangeTaskName(const std::string& titleKey) {
  if (m_closed) return;
  if (NewLaunchPanel* panel = m_launchPanel.Get()) panel->OnChangeTaskName(titleKey);
  m_log.OnChangeTaskName(titleKey);
}

void LaunchPanelsUI::OnProgress(float progress) {
  if (m_closed) return;
  if (NewLaunchPanel* panel = m_launchPanel.Get()) panel->OnProgress(progress);
  m_log.OnProgress(progress);
}

void LaunchPanelsUI::SetTaskTitleText(const std::string& text) {
  if (m_closed) return;
  if (NewLaunchPanel* panel = m_launchPanel.Get()) panel->SetTaskTitleText(text);
  m_log.SetTaskTitleText(text);
}

void LaunchPanelsUI::CheckShowStore() {
  if (NewLaunchPanel* panel = m_launchPanel.Get()) {
    panel->CheckShowStore();
  } else if (!m_closed) {
    m_log.CheckShowStore();
  }
}

void LaunchPanelsUI::ShowEnterGame(ButtonAction onClick) {
  if (NewLaunchPanel* panel = m_launchPanel.Get()) {
    panel->ShowEnterGame(std::move(onClick));
  } else if (!m_closed) {
    // Both branches may move onClick because only one of them runs. After Close neither does, and
    // the callback is dropped uncalled.
    m_log.ShowEnterGame(std::move(onClick));
  }
}

void LaunchPanelsUI::ShowSwitchClickAction(Action onClick) {
  if (NewLaunchPanel* panel = m_launchPanel.Get()) panel->ShowSwitchClickAction(std::move(onClick));
}

// The content is set to the preset's text with the detail on the next line; an empty detail
// changes nothing, so the panel keeps the text it has.
void LaunchPanelsUI::AddDetail(const std::string& presetKey, const std::string& detail) {
  if (detail.empty()) return;
  if (LaunchTipPopupPanel* tip = m_tipPanel.Get()) tip->SetContent(LaunchText(presetKey) + "\n" + detail);
}

void LaunchPanelsUI::ShowNetWorkError(const std::string& detail, Action onRetry) {
  if (LaunchTipPopupPanel* tip = m_tipPanel.Get()) {
    tip->ShowNetWorkError(std::move(onRetry));
    // Comes after the panel's own call, so that the text with the detail is the last one set.
    AddDetail("lang_nonetwork", detail);
    engine::Debug::LogWarningFormat("Launch pop-up: {} {}", LaunchText("lang_nonetwork"), detail);
  } else if (!m_closed) {
    m_log.ShowNetWorkError(detail, std::move(onRetry));
  }
}

void LaunchPanelsUI::ShowHotFixError(const std::string& detail, Action onRetry) {
  if (LaunchTipPopupPanel* tip = m_tipPanel.Get()) {
    tip->ShowHotFixError(std::move(onRetry));
    AddDetail("lang_getmd5fail", detail);
    engine::Debug::LogWarningFormat("Launch pop-up: {} {}", LaunchText("lang_getmd5fail"), detail);
  } else if (!m_closed) {
    m_log.ShowHotFixError(detail, std::move(onRetry));
  }
}

void LaunchPanelsUI::ShowHotFixTip(float size, Action onOk) {
  if (LaunchTipPopupPanel* tip = m_tipPanel.Get()) {
    tip->ShowHotFixTip(size, std::move(onOk));
    engine::Debug::LogFormat("Launch pop-up: the update needs {} MB", size);
  } else if (!m_closed) {
    m_log.ShowHotFixTip(size, std::move(onOk));
  }
}

void LaunchPanelsUI::ShowDownloadSplitAsset(float size, ButtonAction onEnterGame, ButtonAction onDownload) {
  if (LaunchTipPopupPanel* tip = m_tipPanel.Get()) {
    tip->ShowDownloadSplitAsset(size, std::move(onEnterGame), std::move(onDownload));
    engine::Debug::LogFormat("Launch pop-up: {} MB of extra assets offered", size);
  } else if (!m_closed) {
    m_log.ShowDownloadSplitAsset(size, std::move(onEnterGame), std::move(onDownload));
  }
}

void LaunchPanelsUI::ShowDownloadSplitAssetError(const std::string& contentKey, ButtonAction onEnterGame,
                                                 ButtonAction onDownload) {
  if (LaunchTipPopupPanel* tip = m_tipPanel.Get()) {
    // The caller picks contentKey by error code, and the same key gives the text for the log line
    // below.
    tip->ShowDownloadSplitAssetError(contentKey, std::move(onEnterGame), std::move(onDownload));
    engine::Debug::LogWarningFormat("Launch pop-up: {}", LaunchText(contentKey));
  } else if (!m_closed) {
    m_log.ShowDownloadSplitAssetError(contentKey, std::move(onEnterGame), std::move(onDownload));
  }
}

void LaunchPanelsUI::OpenUpdateNotice() {
  if (m_closed) return;
  UIModule* views = UIModule::Instance();
  // The view is obtained before it is opened; if that fails, or there is no view module, the
  // notice goes to the log.
  if (views && views->GetOrCreateView(ViewID::UPDATENOTICE, true)) {
    views->OpenView(ViewID::UPDATENOTICE);
    return;
  }
  m_log.OpenUpdateNotice();
}

void LaunchPanelsUI::OpenMaintainNotice(const MaintainNotice& notice) {
  if (m_closed) return;
  UIModule* views = UIModule::Instance();
  MainTainNoticeView* view = nullptr;
  if (views && views->GetOrCreateView(ViewID::MAINTAINNOTICE, true)) {
    views->OpenView(ViewID::MAINTAINNOTICE);
    // The setters below need a MainTainNoticeView; a view of another type casts to null, and the
    // log takes the notice with its actions.
    view = dynamic_cast<MainTainNoticeView*>(views->GetOrCreateView(ViewID::MAINTAINNOTICE, false));
  }
  if (!view) {
    m_log.OpenMaintainNotice(notice);
    return;
  }
  view->SetIsForceUpdateApp(notice.isForceUpdate);
  view->SetReStartAction(notice.onRestart);
  // isNeedReload travels with the skip action, so it is passed on only when onSkip is set.
  if (notice.onSkip) view->SetSkipAction(notice.onSkip, notice.isNeedReload);
}

void LaunchPanelsUI::LoadSwitchPanel() {
  if (m_closed) return;
  // The panel's own Close only deactivates it, so the same instance is opened again. After a
  // failed creation the Ref is still null and the next call tries once more.
  if (!m_switchPanel) m_switchPanel = Instantiate<LaunchSwitchPanel>(LaunchSwitchPanel::kTemplateFormat);
  if (LaunchSwitchPanel* panel = m_switchPanel.Get()) {
    panel->Open();
  } else {
    m_log.LoadSwitchPanel();
  }
}

bool LaunchPanelsUI::IsInSwitch() const {
  const LaunchSwitchPanel* panel = m_switchPanel.Get();
  // False before the panel's first use, and also while the log stands in for it.
  return panel && panel->IsOpen();
}

}  // namespace Lumora::GameFramework
