// What the developer tools add to the process when the client registers its
// layers: the reset of the snapshot uploads.
#pragma once

namespace Lumora::GameFramework {

void RegisterDevtoolsLayer();

}  // namespace Lumora::GameFramework
