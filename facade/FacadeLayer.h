// What the scripts' facade adds to the process when the client registers its
// layers: the Lua host binds the exported API through it (the host's
// bindExports seam), and the extension helpers' state is reset with the rest.
#pragma once

namespace Lumora::GameFramework {

void RegisterFacadeLayer();

}  // namespace Lumora::GameFramework
