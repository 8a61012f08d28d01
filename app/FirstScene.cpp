#include "app/FirstScene.h"

#include "boot/GameMain.h"
#include "core/GameData.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "ui/MainUI.h"

namespace cobalt_app {

void RegisterFirstScene() {
  engine::SceneManager::RegisterScene(kFirstSceneName, [](engine::Scene&) {
    // The scene's start-up switches and its main UI sit beside the entry component.
    engine::GameObject* go = engine::GameObject::Create("GameMain");
    auto* data = go->AddComponent<Lumora::GameFramework::GameData>();
    Lumora::GameFramework::BuildMainUI(go, data);
    go->AddComponent<Lumora::GameFramework::GameMain>(data);
  });
}

}  // namespace cobalt_app
