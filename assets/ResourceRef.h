// ResourceRef: the marker on every instance ResourceModule hands out: the
// template path (the cache key) under which the instance goes back to its
// pool. An instance that its owner destroys instead of releasing still gives
// its template reference back, unless it is pooled or being destroyed by its
// cache.
#pragma once

#include <string>

#include "engine/Component.h"

namespace Lumora::GameFramework {

class ResourceRef : public engine::Behaviour {
 public:
  ResourceRef() = default;
  std::string TypeName() const override { return "ResourceRef"; }

  // The template path under which the instance was made.
  std::string Key;
  // Set while the instance is pooled or destroyed by its cache.
  bool DontReleaseInDestroy = false;

  // The object's marker, also one whose destruction has begun.
  static ResourceRef* Of(const engine::GameObject* go);

 protected:
  void OnDestroy() override;
};

}  // namespace Lumora::GameFramework
