// The launch task queue behind the launch screens. For now: the "Launch"
// scene and an empty queue that finishes at once without a reload.
#pragma once

#include <functional>

#include "core/Singleton.h"

namespace Lumora::GameFramework {

class LaunchManager : public Singleton<LaunchManager> {
 public:
  static constexpr const char* kLaunchSceneName = "Launch";

  // Loads the scene "Launch" (replacing the current one); onLoaded runs once it has loaded.
  void LoadLaunch(std::function<void()> onLoaded);
  // Runs the launch tasks one after another; onFinish gets their ORed need-reload answer.
  void Launch(std::function<void(bool isNeedReload)> onFinish);
  // Destroys the launch panels and empties the queue.
  void Reset();
  bool IsRunning() const { return m_running; }

 private:
  bool m_running = false;
};

}  // namespace Lumora::GameFramework
