#include "core/LaunchManager.h"

#include "engine/Log.h"
#include "engine/Scene.h"

namespace Lumora::GameFramework {

void LaunchManager::LoadLaunch(std::function<void()> onLoaded) {
  if (!engine::SceneManager::HasScene(kLaunchSceneName)) {
    engine::SceneManager::RegisterScene(kLaunchSceneName, [](engine::Scene&) {});
  }
  engine::SceneManager::LoadScene(kLaunchSceneName, engine::LoadSceneMode::Single,
                                  [onLoaded = std::move(onLoaded)](engine::Scene&) {
                                    if (onLoaded) onLoaded();
                                  });
}

void LaunchManager::Launch(std::function<void(bool)> onFinish) {
  engine::Debug::Log("LaunchManager: launch queue started (no tasks)");
  m_running = true;
  m_running = false;
  if (onFinish) onFinish(false);
}

void LaunchManager::Reset() { m_running = false; }

}  // namespace Lumora::GameFramework
