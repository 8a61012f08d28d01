// What the launch queue and its tasks ask of the launch screens: the launch
// panel's title and progress, the pop-up presets, the two notice views and
// the server-switch panel. LaunchManager holds one for each launch; the
// logging one stands in for a screen whose template is missing, so a launch
// without its panels still reports every step and never waits on a button
// nobody can see. Main thread.
#pragma once

#include <functional>
#include <string>

#include "engine/Lifetime.h"

namespace Lumora::GameFramework {

// The launch string of a key; the key itself when the table has no text, so
// that a missing entry still says what was meant.
std::string LaunchText(const std::string& key);

class LaunchUI {
 public:
  using Action = std::function<void()>;
  // Handlers of the split-asset buttons get the pressed button's name.
  using ButtonAction = std::function<void(const std::string& btnName)>;
  using SkipAction = std::function<void(bool isNeedReload)>;

  // What the version check hands to the maintenance notice.
  struct MaintainNotice {
    bool isForceUpdate = false;  // the notice's update group is shown
    Action onRestart;            // re-runs the version check
    SkipAction onSkip;           // null: no skip button
    bool isNeedReload = false;   // what the skip button continues with
  };

  virtual ~LaunchUI() = default;

  // Takes the screens down at once. Calls that come afterwards show nothing
  // and run nothing.
  virtual void Close() = 0;

  // --- the launch panel
  // The title of a task, a launch-string key; the progress starts again at 0.
  virtual void OnChangeTaskName(const std::string& titleKey) = 0;
  virtual void OnProgress(float progress) = 0;
  // Replaces the title text (download progress texts).
  virtual void SetTaskTitleText(const std::string& text) = 0;
  // The store button, shown exactly when a newer application is suggested.
  virtual void CheckShowStore() = 0;
  // The enter-game button; pressing it calls onClick("EnterGame_Downloading").
  virtual void ShowEnterGame(ButtonAction onClick) = 0;
  virtual void ShowSwitchClickAction(Action onClick) = 0;

  // --- the pop-up panel. detail is the failure's own message (may be empty).
  virtual void ShowNetWorkError(const std::string& detail, Action onRetry) = 0;
  virtual void ShowHotFixError(const std::string& detail, Action onRetry) = 0;
  // size in MB; onOk continues with the download.
  virtual void ShowHotFixTip(float size, Action onOk) = 0;
  virtual void ShowDownloadSplitAsset(float size, ButtonAction onEnterGame, ButtonAction onDownload) = 0;
  virtual void ShowDownloadSplitAssetError(const std::string& contentKey, ButtonAction onEnterGame,
                                           ButtonAction onDownload) = 0;

  // --- the notice views (view ids 13 and 14)
  virtual void OpenUpdateNotice() = 0;
  virtual void OpenMaintainNotice(const MaintainNotice& notice) = 0;

  // --- the server-switch panel
  virtual void LoadSwitchPanel() = 0;
  // The panel exists and is open.
  virtual bool IsInSwitch() const = 0;
};

// Every call to the log. A pop-up's retry (or, for the questions, the choice
// that lets the launch go on) runs after RetryDelay seconds of game time; the
// maintenance notice re-runs the version check when its countdown ends; the
// forced-update notice leaves the launch stopped, with an error saying so.
class LaunchLogUI : public LaunchUI {
 public:
  static inline float RetryDelay = 3.0f;

  LaunchLogUI();
  // Delayed actions not yet run are dropped.
  ~LaunchLogUI() override;
  void Close() override;

  void OnChangeTaskName(const std::string& titleKey) override;
  // Logged at each tenth reached.
  void OnProgress(float progress) override;
  // Logged when it changes, at most once a second of real time.
  void SetTaskTitleText(const std::string& text) override;
  void CheckShowStore() override;
  void ShowEnterGame(ButtonAction onClick) override;
  void ShowSwitchClickAction(Action onClick) override;

  void ShowNetWorkError(const std::string& detail, Action onRetry) override;
  void ShowHotFixError(const std::string& detail, Action onRetry) override;
  // Nobody can answer: the download goes ahead.
  void ShowHotFixTip(float size, Action onOk) override;
  // Nobody can answer: the game is entered without the split assets.
  void ShowDownloadSplitAsset(float size, ButtonAction onEnterGame, ButtonAction onDownload) override;
  // The download is tried again.
  void ShowDownloadSplitAssetError(const std::string& contentKey, ButtonAction onEnterGame,
                                   ButtonAction onDownload) override;

  void OpenUpdateNotice() override;
  // The restart action runs when the countdown ends, or after 300 s when that
  // comes first, as the notice itself would.
  void OpenMaintainNotice(const MaintainNotice& notice) override;

  void LoadSwitchPanel() override;
  bool IsInSwitch() const override { return false; }

 private:
  // Logs a title that the once-a-second limit held back.
  void FlushTitle();
  void After(float seconds, Action action);

  // The delayed actions go through it: they run only while this object
  // lives and is not closed.
  engine::Lifetime m_life;
  bool m_closed = false;
  int m_lastTenth = -1;
  std::string m_lastTitleText;
  std::string m_pendingTitleText;
  float m_lastTitleTime = -1.0f;
};

}  // namespace Lumora::GameFramework
