// What the developer tools add to the process when the client registers its
// layers: the resets of the snapshot uploads, the state-machine debugger,
// the debug console and its options, and the behaviour-tree hooks.
#pragma once

namespace Lumora::GameFramework {

void RegisterDevtoolsLayer();

}  // namespace Lumora::GameFramework
