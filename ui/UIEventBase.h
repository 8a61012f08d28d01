// UIEventBase: the base of the pointer listeners that scripts attach on
// demand, and their callback types. Every static Add/Remove/Set of a
// listener reaches it through Get<T>, so calling one on an object without
// a listener adds one. Callback fields are cobalt::lua::Multicast lists:
// ordered, a duplicate runs twice, removal takes the latest equal
// registration. Main thread.
#pragma once

#include <functional>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Vector.h"
#include "engine/ui/EventData.h"
#include "luabind/Delegate.h"

namespace Lumora::GameFramework {

class UIEventBase : public engine::Behaviour {
 public:
  // (the listener object's transform, the pointer event)
  using BaseEventDelegate = std::function<void(engine::Transform*, engine::PointerEventData*)>;
  // (the listener object's transform, seconds)
  using LongPressHandler = std::function<void(engine::Transform*, float)>;
  // (the touched object, its world point)
  using EventDelegate = std::function<void(engine::GameObject*, engine::Vector2)>;

  using BaseEventList = cobalt::lua::Multicast<void(engine::Transform*, engine::PointerEventData*)>;
  using LongPressList = cobalt::lua::Multicast<void(engine::Transform*, float)>;

  std::string TypeName() const override { return "UIEventBase"; }

  // The T on the component's object; a new one when it has none (or only
  // one being destroyed). Null for a null or destroyed component.
  template <typename T>
  static T* Get(const engine::Component* component) {
    if (!component || component->IsDestroying()) return nullptr;
    return Get<T>(component->gameObject());
  }
  template <typename T>
  static T* Get(engine::GameObject* go) {
    if (!go || go->IsDestroying()) return nullptr;
    return go->GetOrAddComponent<T>();
  }
};

}  // namespace Lumora::GameFramework
