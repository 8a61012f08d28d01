// What the world-map layer adds to the process when the client registers its
// layers: the resets of the map helpers' process-wide state.
#pragma once

namespace Lumora::GameFramework {

void RegisterWorldmapLayer();

}  // namespace Lumora::GameFramework
