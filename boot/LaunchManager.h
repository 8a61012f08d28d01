// The launch task queue behind the launch screens: loads the scene "Launch",
// puts up the launch screens, runs the five launch tasks one after another
// (version check, asset check, hot-update size, hot-update download, split
// assets), shows each one's title and progress, ORs their need-reload
// answers, waits while the server-switch panel is open and hands the answer
// to the entry component. Main thread.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "core/Singleton.h"

namespace Lumora::GameFramework {

class LaunchTaskBase;
class LaunchUI;

class LaunchManager : public Singleton<LaunchManager> {
 public:
  static constexpr const char* kLaunchSceneName = "Launch";

  // Makes the launch screens of one launch: the panels from their templates
  // when null; the logging stand-in when it makes nothing.
  using UIFactory = std::function<std::unique_ptr<LaunchUI>()>;
  static void SetUIFactory(UIFactory factory);
  // The screens of the running launch; the logging stand-in between launches.
  static LaunchUI& UI();

  // Makes the tasks of one launch, in order; the five launch tasks when null (tests).
  using TaskFactory = std::function<std::vector<std::shared_ptr<LaunchTaskBase>>()>;
  static inline TaskFactory CreateTasks;

  ~LaunchManager();

  // Resets, then loads the scene "Launch" (replacing the loaded scenes);
  // onLoaded runs once it has loaded.
  void LoadLaunch(std::function<void()> onLoaded);
  // Puts up the screens and runs the tasks; onDone gets their ORed need-reload answer.
  void Launch(std::function<void(bool isNeedReload)> onDone);
  // Takes down the screens, empties the queue and forgets both handlers.
  void Reset();

  // A task has finished.
  void OnNextTask(bool isNeedReload);
  void OnProgressTask(float progress);
  // The server-switch panel exists and is open.
  bool isInSwitch() const;
  void LoadSwitchPanel();
  // The wait for the switch panel has seen it close.
  void OnSwitchClosed();

  bool IsRunning() const { return m_running; }
  // The task that runs now; null between launches.
  LaunchTaskBase* CurrentTask() const { return m_current.get(); }
  size_t QueuedCount() const { return m_tasksQueue.size(); }
  bool IsNeedReload() const { return m_isNeedReload; }

 private:
  friend class Singleton<LaunchManager>;
  LaunchManager();

  void StartNext();
  void Finish();
  // Keeps what a reset let go until the next launch: the reset may come from
  // inside a task's or a screen's own callback.
  void Retire();

  std::deque<std::shared_ptr<LaunchTaskBase>> m_tasksQueue;
  std::shared_ptr<LaunchTaskBase> m_current;
  std::unique_ptr<LaunchUI> m_ui;
  std::vector<std::shared_ptr<LaunchTaskBase>> m_retiredTasks;
  std::vector<std::unique_ptr<LaunchUI>> m_retiredUI;
  bool m_isNeedReload = false;
  bool m_isShowBtnSwitch = false;
  bool m_running = false;
  std::function<void(bool)> m_onDone;
  std::function<void()> m_onLaunchLoaded;
  int m_sceneLoadedId = 0;
  int m_switchWaitTask = 0;
};

}  // namespace Lumora::GameFramework
