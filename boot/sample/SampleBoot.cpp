#include "boot/sample/SampleBoot.h"

#include "core/GameConfig.h"
#include "core/GameData.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace Lumora::GameFramework::sample {

GameData* PrepareSampleObject(engine::GameObject& object, engine::Ref<GameData>& gameData) {
  GameData* data = gameData.Get();
  if (!data) data = object.GetOrAddComponent<GameData>();
  gameData = data;
  GameConfig::Init(*data);
  engine::SceneManager::DontDestroyOnLoad(&object);
  return data;
}

}  // namespace Lumora::GameFramework::sample
