// What the core layer adds to the process when the client registers its
// layers: the resets of its own and of the engine's process-wide state.
#pragma once

namespace Lumora::GameFramework {

void RegisterCoreLayer();

}  // namespace Lumora::GameFramework
