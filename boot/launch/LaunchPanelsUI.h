// The launch screens as the player sees them: the launch panel, the pop-up
// panel and the server-switch panel made from their templates under the main
// UI root, and the forced-update and maintenance notices opened through the
// view module. Titles, progress and pop-ups also go to the log. A screen
// whose template could not be made is stood in for by the log (LaunchLogUI),
// call by call. Main thread.
#pragma once

#include <string>

#include "boot/launch/LaunchUI.h"
#include "engine/Object.h"

namespace Lumora::GameFramework {

class LaunchSwitchPanel;
class LaunchTipPopupPanel;
class NewLaunchPanel;

class LaunchPanelsUI : public LaunchUI {
 public:
  // Makes the launch panel and the (hidden) pop-up panel.
  LaunchPanelsUI();
  ~LaunchPanelsUI() override;

  // Takes the three panels off the screen at once and destroys them.
  void Close() override;

  void OnChangeTaskName(const std::string& titleKey) override;
  void OnProgress(float progress) override;
  void SetTaskTitleText(const std::string& text) override;
  void CheckShowStore() override;
  void ShowEnterGame(ButtonAction onClick) override;
  void ShowSwitchClickAction(Action onClick) override;

  // The failure's own message follows the preset's text.
  void ShowNetWorkError(const std::string& detail, Action onRetry) override;
  void ShowHotFixError(const std::string& detail, Action onRetry) override;
  void ShowHotFixTip(float size, Action onOk) override;
  void ShowDownloadSplitAsset(float size, ButtonAction onEnterGame, ButtonAction onDownload) override;
  void ShowDownloadSplitAssetError(const std::string& contentKey, ButtonAction onEnterGame,
                                   ButtonAction onDownload) override;

  void OpenUpdateNotice() override;
  void OpenMaintainNotice(const MaintainNotice& notice) override;

  // Made from its template on first use, then opened.
  void LoadSwitchPanel() override;
  bool IsInSwitch() const override;

  NewLaunchPanel* LaunchPanel() const { return m_launchPanel.Get(); }
  LaunchTipPopupPanel* LaunchTipPanel() const { return m_tipPanel.Get(); }
  LaunchSwitchPanel* SwitchPanel() const { return m_switchPanel.Get(); }

 private:
  void AddDetail(const std::string& presetKey, const std::string& detail);

  engine::Ref<NewLaunchPanel> m_launchPanel;
  engine::Ref<LaunchTipPopupPanel> m_tipPanel;
  engine::Ref<LaunchSwitchPanel> m_switchPanel;
  LaunchLogUI m_log;
  bool m_closed = false;
};

}  // namespace Lumora::GameFramework
