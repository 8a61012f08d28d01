// What the asset layer adds to the process when the client registers its
// layers: the resets of its process-wide state, and the asset-file lookup
// of the core layer's helpers.
#pragma once

namespace Lumora::GameFramework {

void RegisterAssetsLayer();

}  // namespace Lumora::GameFramework
