// The entry component of sample scenes: boots the sample module set
// (timers, assets, caches, loading, instancing, effects) without the launch
// sequence, the Lua module or the SDK, so that those subsystems can be tried
// on their own. It checks readiness once, on its first frame, and never
// calls StartGame; the modules run each frame once that check found them
// all ready.
#pragma once

#include "engine/Component.h"
#include "engine/Object.h"

namespace Lumora::GameFramework {

class GameData;
class ModuleManager;

class SampleMain : public engine::Behaviour {
 public:
  // gameData: the scene's settings; one is added to the object when none is given.
  explicit SampleMain(GameData* data = nullptr) : gameData(data) {}
  std::string TypeName() const override { return "SampleMain"; }

  // The component of the running sample; null when none.
  static SampleMain* Instance() { return s_instance.Get(); }

  engine::Ref<GameData> gameData;
  ModuleManager* moduleManager() const { return m_moduleMgr; }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  static inline engine::Ref<SampleMain> s_instance;
  ModuleManager* m_moduleMgr = nullptr;
};

}  // namespace Lumora::GameFramework
