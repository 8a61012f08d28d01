// LuaBinder: registers the exported native API into a fresh state, in the
// order of the checked-in manifest (facade/Manifest.cpp): the module
// tree, the types with their members, the delegate constructors, then the
// preloads (bound on first require), and logs how long that took. It catches
// nothing: a failing registration is logged with the type being registered
// and raised to the caller, and the state is then not ready for scripts.
#pragma once

#include "luabind/State.h"

namespace Lumora::GameFramework {

class LuaBinder {
 public:
  static void Bind(cobalt::lua::State& state);
};

}  // namespace Lumora::GameFramework
