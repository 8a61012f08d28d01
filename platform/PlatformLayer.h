// What the platform layer adds to the process when the client registers
// its layers: the core helpers' calls into the platform SDK.
#pragma once

namespace Lumora::GameFramework {

void RegisterPlatformLayer();

}  // namespace Lumora::GameFramework
