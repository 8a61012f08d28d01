// What the effects and animation layer adds to the process when the client
// registers its layers: the avatar rigs' share of the tuning asset, the
// effect components by name, and the resets of the effect statics.
#pragma once

namespace Lumora::GameFramework {

void RegisterFxLayer();

}  // namespace Lumora::GameFramework
