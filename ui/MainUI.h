// The main UI of the first scene: the orthographic UI camera, the canvas the
// views open under in front of it (camera mode, with its
// scaler and raycaster), the stretched UI root, the hidden root of closed
// views and the event system, all under the entry object so they outlive
// scene loads, and recorded in the scene's GameData; the hot-key registry and the
// gesture driver sit on the entry object itself.
#pragma once

namespace engine {
class GameObject;
}

namespace Lumora::GameFramework {

class GameData;

void BuildMainUI(engine::GameObject* root, GameData* data);

}  // namespace Lumora::GameFramework
