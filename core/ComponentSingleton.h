// Component singleton base: the first Instance access creates a scene object
// named "~" + the class name carrying the component, kept across scene loads.
// A T placed in a scene by hand is not the singleton.
#pragma once

#include <string>

#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace Lumora::GameFramework {

template <typename T>
class ComponentSingleton : public engine::Behaviour {
 public:
  static T* Instance() {
    if (!ms_instance) {
      engine::GameObject* go = engine::GameObject::Create("");
      if (!go) return nullptr;
      T* component = go->AddComponent<T>();
      ms_instance = component;
      go->SetName(component->SingletonName());
      if (component->IsDontDestroyOnLoad()) engine::SceneManager::DontDestroyOnLoad(go);
    }
    return ms_instance.Get();
  }
  // The live singleton, without creating one.
  static T* Existing() { return ms_instance.Get(); }

  virtual bool IsDontDestroyOnLoad() const { return true; }
  // The name the scene object takes ("Name" in the scripts' view).
  virtual std::string SingletonName() const { return "~" + this->TypeName(); }

 protected:
  ComponentSingleton() = default;
  // For derived bases whose instance can be set from outside.
  static void StoreInstance(T* instance) { ms_instance = instance; }

 private:
  static inline engine::Ref<T> ms_instance;
};

}  // namespace Lumora::GameFramework
