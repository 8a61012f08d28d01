// What the lights add to the process: their component types, the build
// pass's C++ stand-in, and the resets of their static state.
#pragma once

namespace Lumora::GameFramework {

void RegisterLights();

}  // namespace Lumora::GameFramework
