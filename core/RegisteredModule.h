// The registered module of a kind, looked up without the registry's miss
// message: for code that works on when a module is not there (tests with a
// partial module set, teardown after the registry is gone).
#pragma once

#include "core/ModuleRegistry.h"

namespace Lumora::GameFramework {

template <typename M>
M* FindRegisteredModule() {
  return dynamic_cast<M*>(ModuleRegistry::Find(M::kFullName, false));
}

}  // namespace Lumora::GameFramework
