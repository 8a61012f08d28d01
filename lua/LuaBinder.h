// LuaBinder: binds the exported native API into a fresh state. For now it
// exports nothing; the exported type registry fills it in.
#pragma once

#include "lua/binding/State.h"

namespace Lumora::GameFramework {

class LuaBinder {
 public:
  static void Bind(cobalt::lua::State& state);
};

}  // namespace Lumora::GameFramework
