#include "lua/LuaBinder.h"

namespace Lumora::GameFramework {

void LuaBinder::Bind(cobalt::lua::State& /*state*/) {}

}  // namespace Lumora::GameFramework
