/*
 * Does its whole job in Awake; Destroy takes the component, not the object.
 */
#include "render/scene/DontDestroyComponent.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace Lumora::GameFramework {

void DontDestroyComponent::Awake() {
  engine::SceneManager::DontDestroyOnLoad(gameObject());
  engine::Object::Destroy(this);
}

}  // namespace Lumora::GameFramework
