// The entry component: prepares the process, runs the start-up sequence,
// waits for every module, starts the game, forwards every frame to the
// module registry and turns focus, pause and quit into Lua events.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Routine.h"

namespace Lumora::GameFramework {

class GameData;
class ModuleManager;

class GameMain final : public engine::Behaviour {
 public:
  static constexpr const char* kFpsKey = "__KEY_FPS__";

  explicit GameMain(GameData* gameData);

  static GameMain* Instance() { return s_instance.Get(); }

  // Ignored while a launch runs unless forced.
  void ReStartGame(bool force);
  // Raises APPLICATION_QUIT, then shuts every module down.
  void Shutdown();
  void StartGame();
  void ApplyGameSetting();
  void OnLaunchFinish(bool isNeedReload) { OnLaunchFinishInner(isNeedReload, false); }
  void OnLaunchFinishReStart(bool isNeedReload) { OnLaunchFinishInner(isNeedReload, true); }
  void OnCaptureSnapshot();
  void OnCaptureLeaks();

  template <typename T>
  void AddDebuger(bool need);

  bool IsLaunching() const { return m_isLaunching; }
  GameData* gameData() const { return m_gameData.Get(); }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnApplicationFocus(bool focus) override;
  void OnApplicationPause(bool pause) override;
  void OnApplicationQuit() override;
  void OnDestroy() override;

 private:
  void OnLaunchLoaded();
  void OnRestartLoaded();
  void OnLaunchFinishInner(bool isNeedReload, bool isRestart);
  engine::Routine WaitForModules();

  static inline engine::Ref<GameMain> s_instance;
  engine::Ref<GameData> m_gameData;
  ModuleManager* m_moduleMgr = nullptr;
  bool m_isLaunching = false;
  engine::RoutineHandle m_readiness;
};

}  // namespace Lumora::GameFramework

#include "engine/GameObject.h"

namespace Lumora::GameFramework {

template <typename T>
void GameMain::AddDebuger(bool need) {
  if (need) gameObject()->GetOrAddComponent<T>();
}

}  // namespace Lumora::GameFramework
