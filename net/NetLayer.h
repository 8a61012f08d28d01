// What the network layer adds to the process when the client registers its layers: the
// resets of the RPC client's process-wide state.
#pragma once

namespace Lumora::GameFramework {

void RegisterNetLayer();

}  // namespace Lumora::GameFramework
