// The registered module of a kind, looked up without the registry's miss
// message: for code that works on when a module is not there (tests with a
// partial module set, teardown after the registry is gone).
#pragma once

#include "core/ModuleManager.h"

namespace Lumora::GameFramework {

template <typename M>
M* FindRegisteredModule() {
  if (!ModuleManager::Exists()) return nullptr;
  ModuleManager& registry = ModuleManager::Instance();
  for (size_t i = 0; i < registry.Count(); ++i) {
    if (registry.At(i)->FullTypeName() == M::kFullName) return dynamic_cast<M*>(registry.At(i));
  }
  return nullptr;
}

}  // namespace Lumora::GameFramework
