// The entry component of sound sample scenes: boots the modules that sound
// playback needs (timers, assets, caches, loading, instancing, sound), then
// asks every frame whether all are ready and starts the game once they are.
#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace Lumora::GameFramework {

class GameData;
class ModuleManager;

class SampleSoundMain : public engine::Behaviour {
 public:
  explicit SampleSoundMain(GameData* data = nullptr) : gameData(data) {}
  std::string TypeName() const override { return "SampleSoundMain"; }

  static SampleSoundMain* Instance() { return s_instance.Get(); }

  engine::Ref<GameData> gameData;
  ModuleManager* moduleManager() const { return m_moduleMgr; }
  // StartGame has run.
  bool IsStarted() const { return m_started; }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Routine InitFramework();

  static inline engine::Ref<SampleSoundMain> s_instance;
  ModuleManager* m_moduleMgr = nullptr;
  bool m_started = false;
};

}  // namespace Lumora::GameFramework
