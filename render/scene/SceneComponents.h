// The small scene components of the rendering layer: their registration
// by type name, and the resets of their shared values.
#pragma once

namespace Lumora::GameFramework {

void RegisterSceneComponents();

}  // namespace Lumora::GameFramework
