#include "app/FirstScene.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"

namespace cobalt_app {
namespace {

class BootProbe final : public engine::Behaviour {
 protected:
  void Awake() override { engine::Debug::Log("BootProbe: awake"); }
  void Start() override { engine::Debug::Log("BootProbe: start"); }
  void Update() override {
    if (engine::Time::FrameCount() % 60 == 0) {
      engine::Debug::LogFormat("BootProbe: frame {}, {:.2f} s", engine::Time::FrameCount(),
                               engine::Time::RealtimeSinceStartup());
    }
  }
  void OnApplicationQuit() override { engine::Debug::Log("BootProbe: quit"); }
  void OnDestroy() override { engine::Debug::Log("BootProbe: destroyed"); }
};

}  // namespace

void RegisterFirstScene() {
  engine::SceneManager::RegisterScene(kFirstSceneName, [](engine::Scene&) {
    engine::GameObject::Create("BootProbe")->AddComponent<BootProbe>();
  });
}

}  // namespace cobalt_app
