// What the garden layer adds to the process when the client registers its
// layers: the garden's component types.
#pragma once

namespace Lumora::GameFramework {

void RegisterGardenLayer();

}  // namespace Lumora::GameFramework
