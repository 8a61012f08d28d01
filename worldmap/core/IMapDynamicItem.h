// An object kept in a dynamic map layer: it counts the shown chunks that hold
// it and acts on the count itself.
#pragma once

namespace Lumora::GameFramework {

class IMapDynamicItem {
 public:
  virtual ~IMapDynamicItem() = default;
  // One more shown chunk holds the object.
  virtual void Increment() = 0;
  // One shown chunk fewer holds it.
  virtual void Decrement() = 0;
};

}  // namespace Lumora::GameFramework
