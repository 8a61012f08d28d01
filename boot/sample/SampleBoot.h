// What the two sample entry components do alike at creation: take the scene
// settings (one added when none is given), initialise the run-time
// configuration with them, and keep the object across scene loads.
#pragma once

#include "engine/Object.h"

namespace engine {
class GameObject;
}

namespace Lumora::GameFramework {

class GameData;

namespace sample {
GameData* PrepareSampleObject(engine::GameObject& object, engine::Ref<GameData>& gameData);
}  // namespace sample

}  // namespace Lumora::GameFramework
