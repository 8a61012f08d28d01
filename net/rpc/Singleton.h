// The RPC library's component singleton base (ConnectionMonitor, the chat client's status
// monitor, the voice recorder): the first Instance access, and the first after the object was
// destroyed, creates a scene object named by the type's simple name ("ConnectionMonitor")
// carrying the component, kept across scene loads. SetInstance stores a given component
// instead. Main thread only; not locked.
#pragma once

#include <string>

#include "core/ComponentSingleton.h"

namespace com::tdnn {

template <typename T>
class Singleton : public Lumora::GameFramework::ComponentSingleton<T> {
  using Base = Lumora::GameFramework::ComponentSingleton<T>;

 public:
  static T* Instance() { return Base::Instance(); }
  static void SetInstance(T* instance) { Base::StoreInstance(instance); }

  std::string SingletonName() const override { return this->TypeName(); }

 protected:
  Singleton() = default;
};

}  // namespace com::tdnn
